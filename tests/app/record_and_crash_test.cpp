// A run's input written down (--record) replays to the same trace, and a run that dies of a
// signal leaves a crash note in the data folder with what is needed to replay it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/invariant.h"
#include "engine/prefs/preference_store.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameRun;
using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::TempDir;

// The way from the menu into level 0 with ads on, then a little hunting: clicks, an ad closed,
// the stick, hold buttons and keys.
const char* kPlayerRun =
    "wait 2.2\n"
    "click Play\n"
    "wait 0.5\n"
    "ad close\n"
    "until-scene InAppurchase 3\n"
    "wait 0.3\n"
    "click NextPlayer\n"
    "click BackPlayer\n"
    "click Play\n"
    "until-scene LevelSelection 3\n"
    "wait 1.5\n"
    "click PlayLevel 0\n"
    "wait 0.1\n"
    "ad close\n"
    "until-scene MainScene 20\n"
    "until-active Instruction 10\n"
    "click StartOk\n"
    "wait 0.3\n"
    "ad close\n"
    "wait 0.2\n"
    "stick 0.3 1\n"
    "down Start_Attack\n"
    "key W down\n"
    "wait 1.5\n"
    "key W up\n"
    "up Stop_Attack\n"
    "stick -1 0.25\n"
    "wait 0.5\n"
    "stick 0 0\n"
    "dump\n"
    "key Escape tap\n"
    "wait 0.5\n"
    "quit\n";

TEST(Record, ARecordedOffscreenRunReplaysHeadlessToAByteIdenticalTrace) {
  TempDir work;
  TempDir first_data;
  TempDir replay_data;
  const fs::path recording = work.path() / "recording.txt";
  const GameRun original = RunGame(
      {"--offscreen", "--seed", "11", "--scene", "Mainmenu", "--record", recording.string()},
      kPlayerRun, first_data.str(), "SDL_VIDEODRIVER=offscreen");
  ASSERT_EQ(original.exit_status, 0) << original.stderr_text;
  ASSERT_NE(original.First("scene", "name", "MainScene"), nullptr) << original.trace_text;
  ASSERT_NE(original.First("ad", "op", "hidden"), nullptr) << "the run closed an ad";

  const std::string script = ReadFile(recording);
  // Nothing of the original script's own waiting is left: the input and frame counts only.
  EXPECT_EQ(script.find("until-"), std::string::npos) << script;
  EXPECT_NE(script.find("--headless --seed 11"), std::string::npos) << script;
  const GameRun replay =
      RunGame({"--headless", "--seed", "11", "--scene", "Mainmenu"}, script, replay_data.str());
  ASSERT_EQ(replay.exit_status, 0) << replay.stderr_text;
  EXPECT_EQ(replay.trace_text, original.trace_text);
}

// A run that ends by its time limit, not by a quit, replays to the same last frame.
// Plausible play, recorded once and replayed: each input is written once, as the key or
// button pressed (a shortcut key, a remapped key, a name with a blank), so the replay gives
// the very same trace.
struct Session {
  const char* name;
  std::vector<std::string> args;
  std::string script;
  // What the store holds when the run starts (in the replay's data folder too).
  std::map<std::string, int> store = {};
};

const std::string kIntoTheLevel = "until-active Instruction 10\nclick StartOk\nwait 0.3\n";
const std::vector<std::string> kLevel = {"--scene", "MainScene", "--ads",
                                         "offline", "--pref",    "settings.controls_seen=1"};

std::vector<std::string> With(std::vector<std::string> base, const std::vector<std::string>& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

void PrintTo(const Session& session, std::ostream* out) {
  *out << session.name;
}

class RecordedSession : public ::testing::TestWithParam<Session> {};

TEST_P(RecordedSession, ReplaysToTheSameTrace) {
  const Session& session = GetParam();
  TempDir work;
  TempDir first_data;
  TempDir replay_data;
  const fs::path recording = work.path() / "recording.txt";
  const std::vector<std::string> args = With({"--headless", "--seed", "5"}, session.args);
  for (const TempDir* data : {&first_data, &replay_data}) {
    auto store = engine::PreferenceStore::Open(data->path(), nullptr);
    for (const auto& [key, value] : session.store) store->SetInt(key, value);
  }
  const GameRun original =
      RunGame(With(args, {"--record", recording.string()}), session.script, first_data.str());
  ASSERT_EQ(original.exit_status, 0) << original.stderr_text;
  const std::string script = ReadFile(recording);
  // Nothing but the header is a comment, and no header line holds a line of its own.
  std::istringstream lines(script);
  int comments = 0;
  for (std::string line; std::getline(lines, line);) {
    comments += line.rfind("#", 0) == 0 ? 1 : 0;
    EXPECT_NE(line.rfind("click Reset", 0), 0u) << script;
  }
  EXPECT_EQ(comments, 3) << script;
  const GameRun replay = RunGame(args, script, replay_data.str());
  ASSERT_EQ(replay.exit_status, 0) << replay.stderr_text << script;
  EXPECT_EQ(replay.trace_text, original.trace_text) << script;
}

INSTANTIATE_TEST_SUITE_P(
    Record, RecordedSession,
    ::testing::Values(
        Session{"clicks",
                {"--scene", "Mainmenu", "--ads", "offline"},
                "wait 2.2\nclick Play\nuntil-scene InAppurchase 3\nwait 0.3\nclick NextPlayer\n"
                "click BackPlayer\nclick Play\nuntil-scene LevelSelection 3\nwait 1\n"
                "click PlayLevel 0\nuntil-scene MainScene 20\nwait 0.3\ndump\n"},
        Session{"keys", kLevel,
                kIntoTheLevel + "key W down\nwait 0.6\nkey W up\nkey J down\nwait 0.4\nkey J up\n"
                                "key P tap\nwait 0.3\nkey Escape tap\nwait 0.3\ndump\n"},
        Session{"camera_key", kLevel,
                kIntoTheLevel + "key V tap\nwait 0.3\nkey V tap\nwait 0.3\nkey V down\nwait 0.2\n"
                                "key V up\nwait 0.3\ndump\n"},
        // The camera on B, and its old key V given to the pause.
        Session{
            "remapped_key",
            With(kLevel, {"--pref", "settings.key.camera=1", "--pref", "settings.key.pause=21"}),
            kIntoTheLevel + "key B tap\nwait 0.3\nkey B tap\nwait 0.3\nkey V tap\ndump\n"},
        Session{"key_with_a_blank", With(kLevel, {"--pref", "settings.key.camera=39"}),
                kIntoTheLevel + "key \"Left Shift\" tap\nwait 0.3\nkey \"Left Shift\" down\n"
                                "wait 0.2\nkey \"Left Shift\" up\ndump\n"},
        Session{"stick", kLevel,
                kIntoTheLevel +
                    "stick 0.7 0.3\nwait 0.6\nstick -0.5 1\nwait 0.4\nstick 0 0\nwait 0.2\ndump\n"},
        Session{"gamepad", kLevel,
                kIntoTheLevel + "key GamepadRightStick tap\nwait 0.3\nkey GamepadX down\nwait 0.4\n"
                                "key GamepadX up\nkey GamepadStart tap\nwait 0.3\ndump\n"},
        // A stored key (left by a damaged or hostile file) that would end the header's line.
        Session{"odd_store_key",
                {"--scene", "Mainmenu", "--ads", "offline"},
                "wait 2.2\nclick Play\nuntil-scene InAppurchase 3\nwait 0.3\ndump\n",
                {{"odd\nclick Reset\n#", 1}, {"TotalScore", 2000}}}),
    [](const ::testing::TestParamInfo<Session>& param_info) {
      return std::string(param_info.param.name);
    });

TEST(Record, ARunEndedByTheTimeLimitReplaysToTheSameLastFrame) {
  TempDir work;
  TempDir first_data;
  TempDir replay_data;
  const fs::path recording = work.path() / "recording.txt";
  const GameRun original = RunGame(
      {"--headless", "--scene", "Mainmenu", "--seconds", "3.5", "--record", recording.string()},
      "wait 2.2\nclick Play\n", first_data.str());
  ASSERT_EQ(original.exit_status, 0) << original.stderr_text;
  const GameRun replay =
      RunGame({"--headless", "--scene", "Mainmenu"}, ReadFile(recording), replay_data.str());
  ASSERT_EQ(replay.exit_status, 0) << replay.stderr_text;
  EXPECT_EQ(replay.trace_text, original.trace_text);
}

TEST(Record, ARecordingThatCannotBeWrittenIsAUsageError) {
  TempDir data;
  const GameRun run =
      RunGame({"--headless", "--record", "/no/such/folder/recording.txt"}, "quit\n", data.str());
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_NE(run.stderr_text.find("cannot write the recording"), std::string::npos);
}

struct CrashCase {
  const char* name;
  const char* how;
  const char* signal;
};

class CrashNoteTest : public ::testing::TestWithParam<CrashCase> {};

// The hidden test switch SCARNFOLD_TEST_CRASH makes the run die of a signal after a click.
TEST_P(CrashNoteTest, ADeadRunLeavesANoteWithTheSignalBacktraceEventsAndInput) {
  TempDir data;
  const GameRun run = RunGame({"--headless", "--scene", "Mainmenu", "--ads", "offline"},
                              "wait 2.2\nclick Play\nwait 3\n", data.str(),
                              std::string("SCARNFOLD_TEST_CRASH=") + GetParam().how);
  EXPECT_NE(run.exit_status, 0);
  EXPECT_NE(run.exit_status, 2);
  const fs::path folder = data.path() / "crashes";
  ASSERT_TRUE(fs::is_directory(folder)) << run.stderr_text;
  std::vector<fs::path> notes;
  for (const auto& entry : fs::directory_iterator(folder)) notes.push_back(entry.path());
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(run.stderr_text.find(notes[0].string()), std::string::npos) << run.stderr_text;

  const std::string note = ReadFile(notes[0]);
  EXPECT_NE(note.find(GetParam().signal), std::string::npos) << note;
  EXPECT_NE(note.find("backtrace:\n"), std::string::npos) << note;
  EXPECT_NE(note.find(R"("ev":"scene","name":"InAppurchase")"), std::string::npos) << note;
  EXPECT_NE(note.find("\nclick Play\n"), std::string::npos) << note;
}

INSTANTIATE_TEST_SUITE_P(Record, CrashNoteTest,
                         ::testing::Values(CrashCase{"Abort", "abort@3", "SIGABRT"},
                                           CrashCase{"Fault", "segv@3", "SIGSEGV"}),
                         [](const auto& p) { return std::string(p.param.name); });

// A broken invariant stops the run with a note that names it, where the build stops on one (the
// tests' builds); a release build writes the note and plays on.
TEST(CrashNote, ABrokenInvariantLeavesANoteThatNamesIt) {
  TempDir data;
  const GameRun run =
      RunGame({"--headless", "--scene", "Mainmenu", "--ads", "offline"},
              "wait 2.2\nclick Play\nwait 3\n", data.str(), "SCARNFOLD_TEST_CRASH=invariant@3");
  if (engine::kStopOnInvariant) {
    EXPECT_NE(run.exit_status, 0);
    EXPECT_NE(run.exit_status, 2);
  } else {
    EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  }
  std::vector<fs::path> notes;
  for (const auto& entry : fs::directory_iterator(data.path() / "crashes")) {
    notes.push_back(entry.path());
  }
  ASSERT_EQ(notes.size(), 1u) << run.stderr_text;
  const std::string note = ReadFile(notes[0]);
  EXPECT_NE(note.find("invariant broken: broken on purpose (SCARNFOLD_TEST_CRASH)"),
            std::string::npos)
      << note;
  EXPECT_NE(note.find("\nclick Play\n"), std::string::npos) << note;
  EXPECT_NE(run.stderr_text.find("invariant broken"), std::string::npos) << run.stderr_text;
}

}  // namespace
