// The preference store: what a durable write, a read and an open cost.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/preference_store.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder for one benchmark run, removed afterwards. $TMPDIR picks the disk measured.
class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "scarnfold-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// One durable upsert (WAL, synchronous=FULL): the cost of every SetInt the game makes.
void BM_SetIntFile(benchmark::State& state) {
  Folder folder;
  auto store = engine::PreferenceStore::Open(folder.path(), nullptr);
  int value = 0;
  for (auto _ : state) store->SetInt("TotalScore", ++value);
}
BENCHMARK(BM_SetIntFile)->Unit(benchmark::kMicrosecond);

void BM_SetIntMemory(benchmark::State& state) {
  auto store = engine::PreferenceStore::OpenInMemory();
  int value = 0;
  for (auto _ : state) store->SetInt("TotalScore", ++value);
}
BENCHMARK(BM_SetIntMemory);

// Reads come from memory, whatever the store's kind.
void BM_GetInt(benchmark::State& state) {
  Folder folder;
  auto store = engine::PreferenceStore::Open(folder.path(), nullptr);
  for (const char* key : {"TotalScore", "SavedLevel", "Level", "car1", "car2", "car3", "car4"}) {
    store->SetInt(key, 1);
  }
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("SavedLevel"));
}
BENCHMARK(BM_GetInt);

// Opening a store of the game's size: quick_check, schema check, loading every row.
void BM_Open(benchmark::State& state) {
  Folder folder;
  {
    auto store = engine::PreferenceStore::Open(folder.path(), nullptr);
    for (int i = 0; i < state.range(0); ++i) store->SetInt("key" + std::to_string(i), i);
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(engine::PreferenceStore::Open(folder.path(), nullptr));
}
BENCHMARK(BM_Open)->Arg(8)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
