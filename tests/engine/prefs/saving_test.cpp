// How the store saves: one transaction per batch, one game per folder, nothing stale written
// back, and writes that could not be committed (a lock held elsewhere, a file-size limit) kept
// and saved later, with the trace telling the two apart.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/trace.h"
#include "engine/prefs/preference_store.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using testing::HasSubstr;
using testing_support::TempDir;

// A second connection to the store's file, as another process (an older build, a tool) has.
class OtherConnection {
 public:
  explicit OtherConnection(const fs::path& file) {
    sqlite3_open(file.c_str(), &db_);
    sqlite3_busy_timeout(db_, 2000);
  }
  ~OtherConnection() { sqlite3_close(db_); }
  OtherConnection(const OtherConnection&) = delete;
  OtherConnection& operator=(const OtherConnection&) = delete;

  bool Exec(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  std::map<std::string, int> Values() {
    std::map<std::string, int> values;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
      values[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] = sqlite3_column_int(s, 1);
    }
    sqlite3_finalize(s);
    return values;
  }

 private:
  sqlite3* db_ = nullptr;
};

// The trace's lines, read back from its file.
std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int CountWith(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const std::string& l : lines) n += l.find(text) != std::string::npos ? 1 : 0;
  return n;
}

TEST(PreferenceSaving, ABatchIsCommittedWholeWhenItEnds) {
  TempDir dir;
  auto store = PreferenceStore::Open(dir.path(), nullptr);
  store->SetInt("TotalScore", 5000);
  OtherConnection other(store->path());
  {
    const PreferenceStore::Batch purchase(*store);
    store->SetInt("car2", 1);
    store->SetInt("TotalScore", 3200);
    // Read back at once, but nothing is in the file before the batch ends.
    EXPECT_EQ(store->GetInt("car2"), 1);
    EXPECT_EQ(other.Values(), (std::map<std::string, int>{{"TotalScore", 5000}}));
    {
      const PreferenceStore::Batch nested(*store);
      store->SetInt("Eating", 2);
    }
    EXPECT_EQ(other.Values().count("Eating"), 0u);
  }
  EXPECT_EQ(other.Values(),
            (std::map<std::string, int>{{"TotalScore", 3200}, {"car2", 1}, {"Eating", 2}}));
  EXPECT_FALSE(store->unsaved());
}

TEST(PreferenceSaving, ASecondCopyOnTheFolderNeverOverwritesTheFirst) {
  TempDir dir;
  auto first = PreferenceStore::Open(dir.path(), nullptr);
  first->SetInt("TotalScore", 5000);
  testing::internal::CaptureStderr();
  auto second = PreferenceStore::Open(dir.path(), nullptr);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_THAT(said, HasSubstr("another copy of the game is using the data folder"));
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  // It shows the saved progress and keeps its own changes to itself.
  EXPECT_EQ(second->GetInt("TotalScore"), 5000);
  EXPECT_TRUE(second->read_only());
  second->SetInt("TotalScore", 1);
  EXPECT_EQ(second->GetInt("TotalScore"), 1);
  first->SetInt("TotalScore", 5600);
  second.reset();
  first.reset();
  EXPECT_EQ(PreferenceStore::Open(dir.path(), nullptr)->GetInt("TotalScore"), 5600);
}

TEST(PreferenceSaving, ValuesAnotherProcessChangedAreReadAgainNotWrittenBack) {
  TempDir dir;
  auto store = PreferenceStore::Open(dir.path(), nullptr);
  store->SetInt("TotalScore", 5000);
  store->SetInt("Level", 0);
  OtherConnection other(store->path());
  ASSERT_TRUE(other.Exec("UPDATE prefs SET value = 5600 WHERE key = 'TotalScore'"));
  // A scene load reads the file again...
  store->Refresh();
  EXPECT_EQ(store->GetInt("TotalScore"), 5600);
  // ... and so does every commit, before it writes its own keys.
  ASSERT_TRUE(other.Exec("UPDATE prefs SET value = 6200 WHERE key = 'TotalScore'"));
  store->SetInt("Level", 1);
  EXPECT_EQ(store->GetInt("TotalScore"), 6200);
  EXPECT_EQ(other.Values(), (std::map<std::string, int>{{"TotalScore", 6200}, {"Level", 1}}));
}

TEST(PreferenceSaving, ALockHeldElsewhereKeepsWritesPendingUntilItGoes) {
  TempDir dir;
  engine::Clock clock;
  auto trace = std::make_unique<engine::Trace>(clock);
  std::string error;
  const fs::path trace_file = dir.path() / "trace.jsonl";
  ASSERT_TRUE(trace->Open(trace_file.string(), &error)) << error;
  const fs::path folder = dir.path() / "data";
  auto store = PreferenceStore::Open(folder, trace.get());
  store->SetInt("settings.volume", 1);
  OtherConnection holder(store->path());
  ASSERT_TRUE(holder.Exec("BEGIN IMMEDIATE"));

  testing::internal::CaptureStderr();
  for (int i = 2; i <= 31; ++i) store->SetInt("settings.volume", i);
  store->Poll();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(store->unsaved());
  EXPECT_EQ(store->GetInt("settings.volume"), 31);
  // One line when saving stops working, not one a write.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_THAT(said, HasSubstr("could not save the preferences"));

  ASSERT_TRUE(holder.Exec("COMMIT"));
  testing::internal::CaptureStderr();
  for (int tries = 0; tries < 100 && store->unsaved(); ++tries) {
    std::this_thread::sleep_for(PreferenceStore::kFirstRetry);
    store->Poll();
  }
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("again"));
  EXPECT_FALSE(store->unsaved());
  EXPECT_EQ(holder.Values().at("settings.volume"), 31);

  // The trace: the first write confirmed, thirty unsaved, then the saved value confirmed once.
  store.reset();
  trace.reset();
  const auto lines = Lines(trace_file);
  EXPECT_EQ(CountWith(lines, "\"ev\":\"pref_unsaved\""), 30);
  EXPECT_EQ(CountWith(lines, "\"ev\":\"pref\""), 2);
  EXPECT_THAT(lines.back(), HasSubstr("\"ev\":\"pref\",\"key\":\"settings.volume\",\"value\":31"));
}

TEST(PreferenceSaving, AFileSizeLimitIsAnErrorAndTheValueIsSavedOnceThereIsRoom) {
  TempDir dir;
  auto store = PreferenceStore::Open(dir.path(), nullptr);
  store->SetInt("TotalScore", 600);
  ASSERT_FALSE(store->unsaved());
  // A limit below what the next commit needs: the write fails with EFBIG, no signal kills us.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit tight = saved;
  tight.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  testing::internal::CaptureStderr();
  {
    const PreferenceStore::Batch win(*store);
    store->SetInt("TotalScore", 1200);
    store->SetInt("Level", 1);
    store->SetInt("SavedLevel", 1);
  }
  const std::string said = testing::internal::GetCapturedStderr();
  const bool pending = store->unsaved();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  ASSERT_TRUE(pending) << said;
  EXPECT_THAT(said, HasSubstr("could not save the preferences"));
  {
    OtherConnection other(store->path());
    EXPECT_EQ(other.Values(), (std::map<std::string, int>{{"TotalScore", 600}}));
  }
  // Room again: the next attempt saves the whole win.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(store->Flush());
  testing::internal::GetCapturedStderr();
  store.reset();
  EXPECT_EQ(PreferenceStore::Open(dir.path(), nullptr)->All(),
            (std::map<std::string, int>{{"TotalScore", 1200}, {"Level", 1}, {"SavedLevel", 1}}));
}

TEST(PreferenceSaving, AStoreCutShortIsSaidAndSetAside) {
  TempDir dir;
  {
    auto store = PreferenceStore::Open(dir.path(), nullptr);
    for (int i = 0; i < 200; ++i) store->SetInt("key." + std::to_string(i), i);
  }
  const fs::path file = dir.path() / PreferenceStore::kFileName;
  ASSERT_FALSE(fs::exists(dir.path() / "prefs.db-wal"));  // checkpointed on close
  fs::resize_file(file, fs::file_size(file) - 1);
  testing::internal::CaptureStderr();
  auto store = PreferenceStore::Open(dir.path(), nullptr);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_THAT(said, HasSubstr("cut short"));
  EXPECT_THAT(said, HasSubstr("moved it to"));
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_TRUE(fs::exists(dir.path() / "prefs.db.corrupt-1"));
  EXPECT_TRUE(store->All().empty());
}

}  // namespace
