/*
 * Exercises the integer preference store through its own calls and through the SQLite file beneath
 * it. One parameterised test runs the same sequence on a file-backed and an in-memory store. The
 * others open a store in a temporary folder, some after planting a file there with odd content,
 * and several close it and open it again to prove that values reached the disk. The order matters:
 * a store has to be closed before its folder is reopened, because a second one on the same folder
 * is read-only.
 */
#include "engine/prefs/preference_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/trace.h"
#include "support/temp_dir.h"

namespace {

using engine::PreferenceStore;
using testing_support::TempDir;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs SQL on a database file directly, the way an older or foreign build might have.
void RunSql(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT returns from this helper only; the calling test carries on.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // SQLite leaves the message null on success, and streaming a null char pointer is undefined. The
  // sqlite3_free below accepts null.
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Both kinds of store behave the same through the API.
class StoreKinds : public testing::TestWithParam<bool> {
 protected:
  // Each call opens another store. The file kind uses the same folder again and so sees earlier
  // values, while the memory kind starts empty.
  std::unique_ptr<PreferenceStore> Make() {
    return GetParam() ? PreferenceStore::Open(dir_.path(), nullptr)
                      : PreferenceStore::OpenInMemory();
  }
  // A fixture member outlives the locals of the test body, so the folder is still there when a
  // store closes.
  TempDir dir_;
};

TEST_P(StoreKinds, ReadsWritesAndDeletes) {
  auto store = Make();
  EXPECT_EQ(store->persistent(), GetParam());
  EXPECT_TRUE(store->open_message().empty());

  // A key never written reads 0, or the fallback given.
  EXPECT_EQ(store->GetInt("TotalScore"), 0);
  EXPECT_EQ(store->GetInt("TotalScore", 7), 7);
  EXPECT_FALSE(store->HasKey("TotalScore"));

  store->SetInt("TotalScore", 1800);
  store->SetInt("TotalScore", 2400);  // An upsert, not a second row.
  store->SetInt("Level", 0);          // Written zero is still a key.
  store->SetInt("car1", -5);
  store->SetInt("min", INT_MIN);
  store->SetInt("max", INT_MAX);
  EXPECT_EQ(store->GetInt("TotalScore", 7), 2400);
  EXPECT_TRUE(store->HasKey("Level"));
  // The fallback 7 would come back here if a stored zero were mistaken for a missing key.
  EXPECT_EQ(store->GetInt("Level", 7), 0);
  // Keys are case-sensitive.
  EXPECT_FALSE(store->HasKey("level"));

  std::map<std::string, int> expected = {
      {"Level", 0}, {"TotalScore", 2400}, {"car1", -5}, {"max", INT_MAX}, {"min", INT_MIN}};
  EXPECT_EQ(store->All(), expected);

  store->DeleteKey("car1");
  // Deleting an absent key must change nothing, which the comparison with expected below confirms.
  store->DeleteKey("never-there");
  EXPECT_FALSE(store->HasKey("car1"));
  EXPECT_EQ(store->GetInt("car1"), 0);
  expected.erase("car1");
  EXPECT_EQ(store->All(), expected);

  if (GetParam()) {
    // Needed before the assignment: Make() runs before the old pointer is released, so without
    // this the new store would open while the old one still held the folder.
    store.reset();
    store = Make();
    EXPECT_EQ(store->All(), expected);
  }
  store->DeleteAll();
  EXPECT_TRUE(store->All().empty());
  if (GetParam()) {
    store.reset();
    // Opens one more store just to see that the deletion reached the file, not only the values
    // held in memory.
    EXPECT_TRUE(Make()->All().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(FileAndMemory, StoreKinds, testing::Values(true, false),
                         [](const auto& param_info) {
                           return param_info.param ? "File" : "Memory";
                         });

TEST(PreferenceStore, KeysAreDataNeverSql) {
  TempDir dir;
  // The explicit length 10 covers "nul", the NUL byte and "inside" (3 + 1 + 6); without it the
  // string would end after three characters. The empty string is a valid key too.
  const std::vector<std::string> keys = {
      "'); DROP TABLE prefs; --",     "a\"b'c", "", "key with spaces", "Ünïcödé 鍵",
      std::string("nul\0inside", 10), "%_*?"};
  {
    auto store = PreferenceStore::Open(dir.path(), nullptr);
    // Values start at 1, because a missing key reads 0 and would otherwise look like a match for
    // the first key.
    for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i) + 1);
  }
  auto store = PreferenceStore::Open(dir.path(), nullptr);
  EXPECT_TRUE(store->open_message().empty()) << store->open_message();
  // Two keys folded into one would show up as a smaller count. The indexing below does not depend
  // on it.
  ASSERT_EQ(store->All().size(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(store->GetInt(keys[i]), static_cast<int>(i) + 1) << i;
  }
  // Keys differing only after an embedded NUL are different keys.
  EXPECT_FALSE(store->HasKey("nul"));
}

TEST(PreferenceStore, TracesEveryWrite) {
  TempDir dir;
  // Never advanced in this test, which is why t and frame are 0 in the expected lines.
  engine::Clock clock;
  engine::Trace trace(clock);
  std::string error;
  ASSERT_TRUE(trace.Open((dir.path() / "trace.jsonl").string(), &error)) << error;
  {
    auto store = PreferenceStore::Open(dir.path(), &trace);
    store->SetInt("TotalScore", 600);
    store->SetInt("TotalScore", 600);  // The same value again is still a write.
    store->SetInt("Level", -3);
    store->DeleteKey("Level");  // Deletes are not traced.
    // Both kinds of store write to the same trace, so this store's line follows those of the
    // file-backed one.
    auto memory = PreferenceStore::OpenInMemory(&trace);
    memory->SetInt("car\"1", 1);
    PreferenceStore::OpenInMemory(nullptr)->SetInt("untraced", 1);
  }
  // Five of the writes above would be five lines, but the store with a null trace adds none,
  // leaving four. The trace is still open here, so its lines must reach the file without waiting
  // for it to close.
  EXPECT_EQ(ReadText(dir.path() / "trace.jsonl"),
            "{\"t\":0,\"frame\":0,\"ev\":\"pref\",\"key\":\"TotalScore\",\"value\":600}\n"
            "{\"t\":0,\"frame\":0,\"ev\":\"pref\",\"key\":\"TotalScore\",\"value\":600}\n"
            "{\"t\":0,\"frame\":0,\"ev\":\"pref\",\"key\":\"Level\",\"value\":-3}\n"
            "{\"t\":0,\"frame\":0,\"ev\":\"pref\",\"key\":\"car\\\"1\",\"value\":1}\n");
}

// Whatever an older or damaged build left in the file reads by one rule and never crashes.
TEST(PreferenceStore, OddStoredValuesReadByOneRule) {
  TempDir dir;
  const auto file = dir.path() / PreferenceStore::kFileName;
  // A table without type affinity keeps every value exactly as it was written.
  RunSql(file,
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
         "INSERT INTO prefs VALUES"
         "('int', 42), ('neg', -42),"
         "('huge', 9223372036854775807), ('tiny', -9223372036854775808),"
         "('above', 2147483648), ('below', -2147483649),"
         "('float', 3.99), ('negfloat', -3.99), ('bigfloat', 1e300), ('smallfloat', -1e300),"
         "('text', 'hello'), ('numtext', '12'), ('blob', x'00ff'), ('null', NULL),"
         "(NULL, 5);");
  // Numbers lose their fraction towards zero and are then held to the range of int: 3.99 gives 3,
  // -3.99 gives -3, and 2147483648 gives INT_MAX. Text, blobs and NULL read as 0, even the text
  // '12', which is not parsed.
  struct Case {
    const char* key;
    int expected;
  } cases[] = {
      {"int", 42},           {"neg", -42},
      {"huge", INT_MAX},     {"tiny", INT_MIN},
      {"above", INT_MAX},    {"below", INT_MIN},
      {"float", 3},          {"negfloat", -3},
      {"bigfloat", INT_MAX}, {"smallfloat", INT_MIN},
      {"text", 0},           {"numtext", 0},
      {"blob", 0},           {"null", 0},
  };
  auto store = PreferenceStore::Open(dir.path(), nullptr);
  EXPECT_TRUE(store->persistent());
  EXPECT_TRUE(store->open_message().empty()) << store->open_message();
  for (const Case& c : cases) {
    EXPECT_TRUE(store->HasKey(c.key)) << c.key;
    // The fallback 99 must not appear: it stands in for a missing key, not for a value that is
    // present but not a number.
    EXPECT_EQ(store->GetInt(c.key, 99), c.expected) << c.key;
  }
  // Fifteen rows went in and fourteen are counted. SQLite allows NULL in a TEXT PRIMARY KEY, so
  // such a row can exist.
  EXPECT_EQ(store->All().size(), std::size(cases));  // The row with a NULL key is skipped.

  // Writes into such a table replace the odd value.
  store->SetInt("text", 5);
  store.reset();
  EXPECT_EQ(PreferenceStore::Open(dir.path(), nullptr)->GetInt("text"), 5);
}

TEST(PreferenceStore, EmptyFileIsAnEmptyStoreSaidInOneLine) {
  TempDir dir;
  { std::ofstream(dir.path() / PreferenceStore::kFileName); }
  // Captures only the opening, so the newline count below is about that message alone.
  testing::internal::CaptureStderr();
  auto store = PreferenceStore::Open(dir.path(), nullptr);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_THAT(said, testing::HasSubstr("was an empty file; started a fresh store"));
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_TRUE(store->persistent());
  EXPECT_EQ(store->path(), dir.path() / PreferenceStore::kFileName);
  EXPECT_TRUE(store->All().empty());
  store->SetInt("SavedLevel", 3);
  store.reset();
  EXPECT_EQ(PreferenceStore::Open(dir.path(), nullptr)->GetInt("SavedLevel"), 3);
  // An empty file is not treated as a damaged one, so no copy is set aside.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.db.corrupt-1"));
}

TEST(PreferenceStore, CreatesMissingFolders) {
  TempDir dir;
  const auto folder = dir.path() / "a" / "b";
  auto store = PreferenceStore::Open(folder, nullptr);
  EXPECT_TRUE(store->persistent());
  store->SetInt("Level", 2);
  EXPECT_TRUE(std::filesystem::exists(folder / PreferenceStore::kFileName));
  // The write check leaves nothing behind: only the store's files and its lock.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // rfind with position 0 can match only at the start, so this is a prefix test. The store is
    // still open, so its side files may be listed too.
    EXPECT_EQ(entry.path().filename().string().rfind("prefs.", 0), 0u) << entry.path();
  }
}

}  // namespace
