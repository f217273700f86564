// The preference store: what a durable write, a read and an open cost, each write against bare
// SQLite doing the same work: the same table, the same settings (WAL, synchronous=FULL, no
// checkpoint on close) and the same statements in the same transaction (BEGIN IMMEDIATE, the
// data_version check, the upsert, COMMIT). After the runs the program prints the store's cost
// over SQLite's, from the medians of five runs each. $TMPDIR picks the disk measured.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "bench_support.h"
#include "engine/prefs/preference_store.h"

namespace {

// One durable upsert: the cost of every SetInt the game makes.
void BM_SetIntFile(benchmark::State& state) {
  bench::TempFolder folder("scarnfold-bench-prefs");
  auto store = engine::PreferenceStore::Open(folder.path(), nullptr);
  int value = 0;
  for (auto _ : state) store->SetInt("TotalScore", ++value);
}
BENCHMARK(BM_SetIntFile)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// The same write with SQLite alone.
void BM_SetIntBareSqlite(benchmark::State& state) {
  bench::TempFolder folder("scarnfold-bench-sqlite");
  const std::string file = (folder.path() / "prefs.sqlite").string();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    state.SkipWithError("sqlite3_open_v2 failed");
    return;
  }
  auto exec = [db](const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); };
  exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID");
  exec("PRAGMA journal_mode = WAL");
  exec("PRAGMA synchronous = FULL");
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v3(db,
                     "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                     -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
  const std::string key = "TotalScore";
  int value = 0;
  for (auto _ : state) {
    exec("BEGIN IMMEDIATE");
    sqlite3_stmt* version = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &version, nullptr);
    sqlite3_step(version);
    benchmark::DoNotOptimize(sqlite3_column_int(version, 0));
    sqlite3_finalize(version);
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, ++value);
    sqlite3_step(upsert);
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
    exec("COMMIT");
  }
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}
BENCHMARK(BM_SetIntBareSqlite)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_SetIntMemory(benchmark::State& state) {
  auto store = engine::PreferenceStore::OpenInMemory();
  int value = 0;
  for (auto _ : state) store->SetInt("TotalScore", ++value);
}
BENCHMARK(BM_SetIntMemory)->Repetitions(5);

// Reads come from memory, whatever the store's kind.
void BM_GetInt(benchmark::State& state) {
  bench::TempFolder folder("scarnfold-bench-prefs");
  auto store = engine::PreferenceStore::Open(folder.path(), nullptr);
  for (const char* key : {"TotalScore", "SavedLevel", "Level", "car1", "car2", "car3", "car4"}) {
    store->SetInt(key, 1);
  }
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("SavedLevel"));
}
BENCHMARK(BM_GetInt)->Repetitions(5);

// Opening a store of the game's size: quick_check, schema check, loading every row.
void BM_Open(benchmark::State& state) {
  bench::TempFolder folder("scarnfold-bench-prefs");
  {
    auto store = engine::PreferenceStore::Open(folder.path(), nullptr);
    for (int i = 0; i < state.range(0); ++i) store->SetInt("key" + std::to_string(i), i);
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(engine::PreferenceStore::Open(folder.path(), nullptr));
}
BENCHMARK(BM_Open)->Arg(8)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  bench::MedianReporter medians;
  bench::RunAll(&argc, argv, medians);
  if (medians.Has("BM_SetIntFile") && medians.Has("BM_SetIntBareSqlite")) {
    const double store = medians.MedianNs("BM_SetIntFile");
    const double bare = medians.MedianNs("BM_SetIntBareSqlite");
    std::printf(
        "durable write: the store %.1f us, bare SQLite %.1f us, ratio %.2f (medians of %zu)\n",
        store / 1e3, bare / 1e3, store / bare, medians.Repetitions("BM_SetIntFile"));
  }
  return 0;
}
