// The real binary against what a hostile or unlucky user gives it: stored numbers at the ends
// of the int range, a store path that is a FIFO or a folder, a read-only folder or a full disk,
// command-line values out of bounds, scripts that are not files, bytes that are not UTF-8, a
// 10 MB name, and scripts saved by Windows editors.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameRun;
using testing_support::JsonValue;
using testing_support::RunGame;
using testing_support::TempDir;

// A store file written the way an older or damaged build may have left it: `sql_value` is put
// in as SQL text (an integer far beyond int, a float).
void WriteRawStore(const fs::path& folder, const std::string& key, const std::string& sql_value) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "prefs.db").c_str(), &db), SQLITE_OK);
  const std::string sql =
      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
      "INSERT INTO prefs VALUES('" +
      key + "', " + sql_value + ");";
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

int Lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// --- Stored numbers at the ends of the int range ------------------------------------------------

struct SavedLevelCase {
  const char* name;
  std::string pref;       // --pref value, or empty
  std::string raw_value;  // value put straight into the store file, or empty
  bool last_level_open;
};

class StoredLevelTest : public ::testing::TestWithParam<SavedLevelCase> {};

// "SavedLevel" above the last level opens every level; the sanitizer build sees no overflow on
// the way (a stored 99999999999 or 1e300 reads as the largest int).
TEST_P(StoredLevelTest, TheLevelSelectionOpensWhatTheStoredLevelSays) {
  const SavedLevelCase& c = GetParam();
  TempDir data;
  std::vector<std::string> args = {"--headless", "--scene", "LevelSelection", "--ads", "offline"};
  if (!c.pref.empty()) args.insert(args.end(), {"--pref", "SavedLevel=" + c.pref});
  if (!c.raw_value.empty()) WriteRawStore(data.path(), "SavedLevel", c.raw_value);
  const GameRun run =
      RunGame(args, "wait 0.1\nclick PlayLevel 9\nuntil-scene Loading 1\nquit\n", data.str());
  EXPECT_EQ(run.exit_status, c.last_level_open ? 0 : 2) << run.stderr_text;
  EXPECT_EQ(run.stderr_text.find("runtime error"), std::string::npos) << run.stderr_text;
}

INSTANTIATE_TEST_SUITE_P(
    HostileInput, StoredLevelTest,
    ::testing::Values(SavedLevelCase{"LargestIntByOption", "2147483647", "", true},
                      SavedLevelCase{"SmallestIntByOption", "-2147483648", "", false},
                      SavedLevelCase{"HugeIntegerInTheFile", "", "99999999999", true},
                      SavedLevelCase{"HugeFloatInTheFile", "", "1e300", true},
                      SavedLevelCase{"JustAboveTheLastLevel", "10", "", true},
                      SavedLevelCase{"TheLevelBelowTheLast", "8", "", false}),
    [](const auto& p) { return std::string(p.param.name); });

// The coin balance at the largest int: a win, a video and the shop never wrap it.
TEST(HostileInput, ABalanceAtTheLargestIntStaysThere) {
  TempDir data;
  const GameRun run = RunGame({"--headless", "--scene", "InAppurchase", "--ads", "offline",
                               "--pref", "TotalScore=2147483647"},
                              "wait 0.2\ndump\nquit\n", data.str());
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0]["prefs"]["TotalScore"].number, 2147483647.0);
}

// --- The store path is not a regular file
// ---------------------------------------------------------

enum class Odd { kFifo, kSocket, kFolder, kDevice };

class OddStorePathTest : public ::testing::TestWithParam<Odd> {};

// Start-up never blocks on the data folder: the run gets a memory-only store, says so in one
// line, and still takes --pref values for the run.
TEST_P(OddStorePathTest, GivesAMemoryOnlyStoreWithOneLine) {
  TempDir data;
  const fs::path store = data.path() / "prefs.db";
  int keep_open = -1;
  switch (GetParam()) {
    case Odd::kFifo:
      ASSERT_EQ(::mkfifo(store.c_str(), 0600), 0);
      break;
    case Odd::kSocket: {
      keep_open = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      ASSERT_LT(store.string().size(), sizeof address.sun_path);
      std::snprintf(address.sun_path, sizeof address.sun_path, "%s", store.c_str());
      ASSERT_EQ(::bind(keep_open, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
      break;
    }
    case Odd::kFolder:
      fs::create_directory(store);
      break;
    case Odd::kDevice:
      fs::create_symlink("/dev/zero", store);
      break;
  }
  const GameRun run = RunGame({"--headless", "--scene", "Mainmenu", "--pref", "TotalScore=55"},
                              "dump\nquit\n", data.str(), "timeout 60");
  if (keep_open >= 0) ::close(keep_open);
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  EXPECT_EQ(Lines(run.stderr_text), 1) << run.stderr_text;
  EXPECT_NE(run.stderr_text.find("in memory"), std::string::npos) << run.stderr_text;
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0]["prefs"]["TotalScore"].integer(), 55);
}

std::string OddName(const ::testing::TestParamInfo<Odd>& info) {
  static const char* const kNames[] = {"Fifo", "Socket", "Folder", "Device"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(HostileInput, OddStorePathTest,
                         ::testing::Values(Odd::kFifo, Odd::kSocket, Odd::kFolder, Odd::kDevice),
                         OddName);

// --- A store that cannot be written -------------------------------------------------------------

// A store with progress in it, written by an earlier run.
void SaveProgress(const TempDir& data) {
  const GameRun first = RunGame(
      {"--headless", "--seconds", "0.05", "--pref", "TotalScore=4321", "--pref", "SavedLevel=4"},
      "", data.str());
  ASSERT_EQ(first.exit_status, 0) << first.stderr_text;
}

void ExpectProgressShownAndNotKept(const GameRun& run) {
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  EXPECT_EQ(Lines(run.stderr_text), 1) << run.stderr_text;
  EXPECT_NE(run.stderr_text.find("will not be kept"), std::string::npos) << run.stderr_text;
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0]["prefs"]["TotalScore"].integer(), 4321);
  EXPECT_EQ(dumps[0]["prefs"]["SavedLevel"].integer(), 4);
}

TEST(HostileInput, AReadOnlyFolderShowsTheSavedProgress) {
  TempDir data;
  SaveProgress(data);
  fs::permissions(data.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(data.path() / "prefs.db",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Permissions do not stop root: run the game as nobody then.
  const std::string as =
      ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
  const GameRun run =
      RunGame({"--headless", "--scene", "Mainmenu"}, "dump\nquit\n", data.str(), as);
  ExpectProgressShownAndNotKept(run);
  fs::permissions(data.path(), fs::perms::owner_all);
}

// A disk with no room: no file may grow (a limit on file size stands in for a full disk).
TEST(HostileInput, AFullDiskShowsTheSavedProgress) {
  TempDir data;
  SaveProgress(data);
  for (const char* side : {"prefs.db-wal", "prefs.db-shm"}) fs::remove(data.path() / side);
  const GameRun run = RunGame({"--headless", "--scene", "Mainmenu"}, "dump\nquit\n", data.str(),
                              "trap '' XFSZ; ulimit -f 16;");
  ExpectProgressShownAndNotKept(run);
}

// --- Command-line values
// ----------------------------------------------------------------------------

struct BadOption {
  const char* name;
  std::vector<std::string> args;
};

class BadOptionTest : public ::testing::TestWithParam<BadOption> {};

// Out of bounds is a one-line usage error and exit 2, at once.
TEST_P(BadOptionTest, IsAOneLineErrorWithExitTwo) {
  TempDir data;
  std::vector<std::string> args = {"--headless"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const GameRun run = RunGame(args, "", data.str(), "timeout 60");
  EXPECT_EQ(run.exit_status, 2) << run.stderr_text;
  EXPECT_EQ(Lines(run.stderr_text), 1) << run.stderr_text;
  EXPECT_LT(run.stderr_text.size(), 400u);
}

INSTANTIATE_TEST_SUITE_P(
    HostileInput, BadOptionTest,
    ::testing::Values(BadOption{"TinyStep", {"--step", "1e-300", "--seconds", "1"}},
                      BadOption{"ZeroStep", {"--step", "0"}},
                      BadOption{"StepOverASecond", {"--step", "1.5"}},
                      BadOption{"NegativeSeconds", {"--seconds", "-1"}},
                      BadOption{"EndlessSeconds", {"--seconds", "1e12"}},
                      BadOption{"HugePrefKey", {"--pref", std::string(100000, 'k') + "=1"}},
                      BadOption{"HugeUnknownOption", {"--" + std::string(100000, 'x')}},
                      BadOption{"ScriptIsAFolder", {"--script", "/"}},
                      BadOption{"ScriptIsADevice", {"--script", "/dev/zero"}},
                      BadOption{"ScriptIsMissing", {"--script", "/no/such/script"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(HostileInput, AScriptThatIsAFifoIsAnErrorNotAWait) {
  TempDir data;
  const fs::path fifo = data.path() / "script.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const GameRun run =
      RunGame({"--headless", "--script", fifo.string()}, "", data.str(), "timeout 60");
  EXPECT_EQ(run.exit_status, 2) << run.stderr_text;
  EXPECT_NE(run.stderr_text.find("not a regular file"), std::string::npos) << run.stderr_text;
}

// --- Echoed input
// ---------------------------------------------------------------------------------

// Every trace line is JSON in valid UTF-8 (bad bytes become U+FFFD), and a 10 MB name comes back
// cut to a readable length.
TEST(HostileInput, EchoedInputIsValidUtf8AndShort) {
  TempDir data;
  const std::string bad = "\xff\xfe\xc3(\xed\xa0\x80";  // stray, truncated and surrogate bytes
  const GameRun invalid = RunGame({"--headless", "--scene", "Mainmenu"},
                                  "wait 0.1\nclick Play" + bad + "\n", data.str());
  EXPECT_EQ(invalid.exit_status, 2);
  ASSERT_EQ(invalid.Events("error").size(), 1u) << invalid.trace_text;
  EXPECT_EQ(invalid.trace_text.find('\xff'), std::string::npos);
  EXPECT_NE(invalid.Events("error")[0]["text"].str().find("\xEF\xBF\xBD"), std::string::npos);

  std::string name;
  name.resize(10'000'000, 'A');  // a ten-million-byte handler name, on purpose
  const GameRun huge =
      RunGame({"--headless", "--scene", "Mainmenu"}, "wait 0.1\ndown " + name + "\n", data.str());
  EXPECT_EQ(huge.exit_status, 2);
  EXPECT_LT(huge.stderr_text.size(), 1000u);
  EXPECT_LT(huge.trace_text.size(), 4000u);
  ASSERT_EQ(huge.Events("error").size(), 1u) << huge.trace_text.substr(0, 300);
  EXPECT_NE(huge.Events("error")[0]["text"].str().find("10000005 bytes"), std::string::npos);

  // Every line parses (ParseJson drops lines that do not).
  for (const GameRun* run : {&invalid, &huge}) {
    EXPECT_EQ(static_cast<int>(run->events.size()), Lines(run->trace_text));
  }
}

// --- Scripts from Windows editors
// -------------------------------------------------------------------

TEST(HostileInput, AScriptWithAByteOrderMarkAndCrlfLineEndsRuns) {
  TempDir data;
  const GameRun run =
      RunGame({"--headless", "--scene", "Mainmenu"},
              "\xEF\xBB\xBFwait 0.1\r\n# a comment\r\ndump\r\nquit\r\n", data.str());
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  EXPECT_EQ(run.Events("dump").size(), 1u);
  EXPECT_NE(run.First("quit"), nullptr);
}

}  // namespace

namespace {

// --keep-going: tools throw odd lines at the game; each is reported and the run goes on.
TEST(HostileInput, KeepGoingReportsEachBadLineAndRunsTheRest) {
  TempDir data;
  const GameRun run = RunGame({"--headless", "--scene", "Mainmenu", "--keep-going"},
                              "wait 0.1\nfrobnicate\nclick NoSuchHandler\nstick 1e308 -1e308\n"
                              "wait 0.1\ndump\nquit\n",
                              data.str());
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.Events("error").size(), 3u) << run.trace_text;
  EXPECT_EQ(run.Events("dump").size(), 1u);
  EXPECT_NE(run.First("quit"), nullptr);
}

}  // namespace
