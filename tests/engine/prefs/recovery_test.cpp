// A store that cannot be used must never stop the game: bad files are moved aside (and kept),
// unusable folders fall back to memory, and standard error says which.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/prefs/preference_store.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using testing::HasSubstr;
using testing_support::TempDir;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Fills the string from a linear congruential generator, so a seed gives the same bytes on each
// run and a failure can be repeated. Unsigned arithmetic wraps, and the byte comes from bits 16 to
// 23, as the low bits of such a generator follow short cycles. With a 32-bit unsigned, seed 3
// becomes 3310558080, which gives 50515 after the shift and 83 as the first byte.
std::string Garbage(size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) {
    seed = seed * 1103515245u + 12345u;
    bytes[i] = static_cast<char>(seed >> 16);
  }
  return bytes;
}

// A real store of several pages, with one b-tree page in the middle overwritten.
std::string MakeDamagedStore(const fs::path& folder) {
  {
    auto store = PreferenceStore::Open(folder, nullptr);
    for (int i = 0; i < 400; ++i) store->SetInt("a-long-key-to-fill-pages-" + std::to_string(i), i);
  }
  const fs::path file = folder / PreferenceStore::kFileName;
  std::string bytes = ReadBytes(file);
  // With a log left over, SQLite could read good pages from it and the damage done below would go
  // unseen.
  EXPECT_FALSE(fs::exists(folder / "prefs.db-wal"));  // Checkpointed on close.
  EXPECT_GE(bytes.size(), 5u * 4096u);
  // Overwrites bytes 12288 to 16383, the fourth block of 4096. The start of the file with the
  // database header stays whole, so it still looks like SQLite, and the length does not change.
  bytes.replace(3 * 4096, 4096, Garbage(4096, 7));
  WriteBytes(file, bytes);
  return bytes;
}

struct Opened {
  std::unique_ptr<PreferenceStore> store;
  std::string stderr_text;
};

// Captures standard error only while the store opens. Taking the text ends the capture, so a test
// may call this again; GoogleTest allows one capture of standard error at a time.
Opened OpenCapturing(const fs::path& folder) {
  testing::internal::CaptureStderr();
  auto store = PreferenceStore::Open(folder, nullptr);
  return {std::move(store), testing::internal::GetCapturedStderr()};
}

// The store works at its normal path and keeps what is written there (for the next run: the
// store is closed first).
void ExpectFreshWorkingStore(const fs::path& folder, std::unique_ptr<PreferenceStore> store) {
  EXPECT_TRUE(store->persistent());
  EXPECT_EQ(store->path(), folder / PreferenceStore::kFileName);
  EXPECT_TRUE(store->All().empty());
  store->SetInt("TotalScore", 600);
  store.reset();
  auto again = PreferenceStore::Open(folder, nullptr);
  EXPECT_TRUE(again->open_message().empty()) << again->open_message();
  EXPECT_EQ(again->GetInt("TotalScore"), 600);
}

TEST(PreferenceStoreRecovery, DamagedPageIsMovedAsideAndKept) {
  TempDir dir;
  const std::string damaged = MakeDamagedStore(dir.path());
  Opened opened = OpenCapturing(dir.path());
  const fs::path file = dir.path() / "prefs.db";
  const fs::path aside = dir.path() / "prefs.db.corrupt-1";

  // One line, naming the problem, the file and where it went.
  EXPECT_EQ(opened.stderr_text, opened.store->open_message() + "\n");
  EXPECT_EQ(std::count(opened.stderr_text.begin(), opened.stderr_text.end(), '\n'), 1);
  EXPECT_THAT(opened.stderr_text, HasSubstr(file.string() + " is damaged"));
  EXPECT_THAT(opened.stderr_text, HasSubstr("moved it to " + aside.string()));
  EXPECT_TRUE(ReadBytes(aside) == damaged);
  ExpectFreshWorkingStore(dir.path(), std::move(opened.store));
}

TEST(PreferenceStoreRecovery, GarbageIsMovedAsideWithItsSideFiles) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* problem;
  } cases[] = {
      {"random bytes", Garbage(10000, 3), "is not a database"},
      // Past the header check, SQLite itself finds nothing it can read.
      {"a database header and then garbage",
       std::string("SQLite format 3\0", 16) + Garbage(8000, 5), "is not a database"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    WriteBytes(file, c.bytes);
    WriteBytes(dir.path() / "prefs.db-wal", "old wal");
    WriteBytes(dir.path() / "prefs.db-shm", "old shm");

    Opened opened = OpenCapturing(dir.path());
    EXPECT_THAT(opened.stderr_text, HasSubstr(file.string() + " " + c.problem));
    EXPECT_THAT(opened.stderr_text, HasSubstr("prefs.db.corrupt-1"));
    EXPECT_TRUE(ReadBytes(dir.path() / "prefs.db.corrupt-1") == c.bytes);
    EXPECT_EQ(ReadBytes(dir.path() / "prefs.db.corrupt-1-wal"), "old wal");
    // The old -wal went with its file; the fresh store's own is empty.
    EXPECT_NE(ReadBytes(dir.path() / "prefs.db-wal"), "old wal");
    ExpectFreshWorkingStore(dir.path(), std::move(opened.store));
  }
}

TEST(PreferenceStoreRecovery, EarlierBadFilesAreNeverOverwritten) {
  TempDir dir;
  const fs::path& folder = dir.path();
  WriteBytes(folder / "prefs.db.corrupt-1", "first");
  WriteBytes(folder / "prefs.db.corrupt-2-wal", "a wal without its file still takes the name");
  // Numbers 1 and 2 are taken, so round 0 goes to corrupt-3 and round 1 to corrupt-4. Round 1 also
  // overwrites the fresh store that round 0 left, with different bytes because the seed has
  // changed.
  for (int round = 0; round < 2; ++round) {
    const std::string garbage = Garbage(5000, 11 + round);
    WriteBytes(folder / "prefs.db", garbage);
    Opened opened = OpenCapturing(folder);
    const fs::path expected = folder / ("prefs.db.corrupt-" + std::to_string(3 + round));
    EXPECT_THAT(opened.stderr_text, HasSubstr(expected.string()));
    EXPECT_TRUE(ReadBytes(expected) == garbage);
    EXPECT_TRUE(opened.store->persistent());
  }
  EXPECT_EQ(ReadBytes(folder / "prefs.db.corrupt-1"), "first");
  // Number 2 was passed over because of its log alone; using it would have paired that log with an
  // unrelated database.
  EXPECT_FALSE(fs::exists(folder / "prefs.db.corrupt-2"));
}

// Valid databases that are not a store of ours are kept aside too.
TEST(PreferenceStoreRecovery, ForeignDatabasesAreMovedAside) {
  const char* schemas[] = {
      "CREATE TABLE prefs(a INTEGER, b TEXT); INSERT INTO prefs VALUES(1, 'x');",
      "CREATE TABLE other(x); CREATE VIEW prefs AS SELECT x AS key, x AS value FROM other;",
      // The right columns but no unique key: there is nothing to upsert on.
      "CREATE TABLE prefs(key TEXT, value INTEGER); INSERT INTO prefs VALUES('Level', 1);",
  };
  for (const char* sql : schemas) {
    SCOPED_TRACE(sql);
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const std::string before = ReadBytes(file);

    Opened opened = OpenCapturing(dir.path());
    EXPECT_THAT(opened.stderr_text, HasSubstr(file.string() + " is not a preference store"));
    EXPECT_EQ(ReadBytes(dir.path() / "prefs.db.corrupt-1"), before);
    ExpectFreshWorkingStore(dir.path(), std::move(opened.store));
  }
}

TEST(PreferenceStoreRecovery, UnwritableFolderFallsBackToMemory) {
  TempDir dir;
  // Root may write anywhere, but nobody can make a folder under a regular file.
  WriteBytes(dir.path() / "file", "x");
  const fs::path folder = dir.path() / "file" / "sub";
  Opened opened = OpenCapturing(folder);
  EXPECT_FALSE(opened.store->persistent());
  // An in-memory store has no file, and its empty path says so.
  EXPECT_TRUE(opened.store->path().empty());
  EXPECT_THAT(opened.stderr_text, HasSubstr("cannot use the data folder " + folder.string()));
  EXPECT_THAT(opened.stderr_text, HasSubstr("kept in memory"));
  opened.store->SetInt("TotalScore", 1500);
  EXPECT_EQ(opened.store->GetInt("TotalScore"), 1500);

  // No folder at all (no home to put it in) is not the working directory.
  Opened none = OpenCapturing("");
  EXPECT_FALSE(none.store->persistent());
  EXPECT_THAT(none.stderr_text, HasSubstr("no data folder"));
}

TEST(PreferenceStoreRecovery, UnopenableFileFallsBackToMemoryAndIsLeftAlone) {
  TempDir dir;
  // A folder under the store's name cannot be opened as a database file. The one inside it lets
  // the test see afterwards that the contents were left alone.
  fs::create_directories(dir.path() / "prefs.db" / "inside");
  Opened opened = OpenCapturing(dir.path());
  EXPECT_FALSE(opened.store->persistent());
  EXPECT_THAT(opened.stderr_text,
              HasSubstr("cannot open the preference store " + (dir.path() / "prefs.db").string()));
  EXPECT_TRUE(fs::is_directory(dir.path() / "prefs.db" / "inside"));
  // Failing to open is no proof of damage, so nothing is moved aside.
  EXPECT_FALSE(fs::exists(dir.path() / "prefs.db.corrupt-1"));
  opened.store->SetInt("Level", 4);
  EXPECT_EQ(opened.store->GetInt("Level"), 4);
}

}  // namespace
