// The automation interface of the real binary: options, script, trace and exit status.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "support/run_game.h"
#include "support/temp_dir.h"
#include "support/test_names.h"

namespace {

using testing_support::RunGame;
using testing_support::TempDir;

// Runs the built game as a child process and judges it from outside, by exit status, output and
// trace events. Capture goes through a shell, for tests that read standard output or need a raw
// command line; RunGame takes an argument list, a script and a data folder and hands back the
// trace as events that can be searched. Tests that store preferences or compare runs use a fresh
// TempDir, so nothing saved earlier reaches them. When the pipe can't be opened, Capture leaves
// the status as it was, which is why callers set it to -1 first.
std::string Capture(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  std::array<char, 4096> buf{};
  size_t n = 0;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
  // The output is read to its end before this, since closing the pipe early could stop a child
  // that is still writing. pclose waits for the child and returns a wait status, not an exit code,
  // so it has to be unpacked; an end by signal becomes -1.
  const int raw = pclose(pipe);
  *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

TEST(Automation, HeadlessRunTracesTheSceneToStandardOutput) {
  TempDir data;
  int status = -1;
  // A trace path of "-" sends the trace to standard output, and standard error is dropped so that
  // only the former is captured.
  const std::string out =
      Capture(std::string(SCARNFOLD_BINARY) +
                  " --headless --scene MainScene --seconds 2 --trace - --data-dir " + data.str() +
                  " 2>/dev/null",
              &status);
  EXPECT_EQ(status, 0);
  // This is a plain text search, so it also pins the key order and the absence of spaces in the
  // event.
  EXPECT_NE(out.find(R"("ev":"scene","name":"MainScene")"), std::string::npos) << out;
}

TEST(Automation, HelpListsEveryOption) {
  int status = -1;
  const std::string help = Capture(std::string(SCARNFOLD_BINARY) + " --help", &status);
  EXPECT_EQ(status, 0);
  for (const char* option :
       {"--headless", "--offscreen", "--data-dir", "--pref", "--scene", "--script", "--trace",
        "--seconds", "--step", "--ads", "--ad-latency", "--seed", "--autopilot", "--quality",
        "--window", "--fullscreen", "--help"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

TEST(Automation, SameScriptAndSeedGiveByteIdenticalTraces) {
  // One dump comes before the scene change and one after, so the comparison covers state on both
  // sides of a load.
  const std::string script =
      "wait 2.5\n"
      "dump\n"
      "load Mainmenu\n"
      "until-scene Mainmenu\n"
      "wait 1\n"
      "dump\n"
      "quit\n";
  // Separate folders keep the second run from starting with what the first one stored.
  TempDir a;
  TempDir b;
  const auto first =
      RunGame({"--headless", "--scene", "MainScene", "--seed", "7"}, script, a.str());
  const auto second =
      RunGame({"--headless", "--scene", "MainScene", "--seed", "7"}, script, b.str());
  EXPECT_EQ(first.exit_status, 0) << first.stderr_text;
  // Two empty traces would compare equal, so an empty one has to fail first.
  ASSERT_FALSE(first.trace_text.empty());
  EXPECT_EQ(first.trace_text, second.trace_text);
  EXPECT_NE(first.First("quit"), nullptr);
}

TEST(Automation, PrefOptionIsStoredBeforeTheFirstSceneAndDumped) {
  TempDir data;
  const auto run = RunGame({"--headless", "--scene", "Mainmenu", "--pref", "TotalScore=1234"},
                           "dump\nquit\n", data.str());
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto* pref = run.First("pref", "key", "TotalScore");
  ASSERT_NE(pref, nullptr);
  EXPECT_EQ((*pref)["value"].integer(), 1234);
  const auto* dump = run.First("dump");
  ASSERT_NE(dump, nullptr);
  EXPECT_EQ((*dump)["prefs"]["TotalScore"].integer(), 1234);
  EXPECT_EQ((*dump)["scene"].str(), "Mainmenu");
}

struct ScriptErrorCase {
  const char* name;
  const char* script;
  const char* message_part;
  int line;
};

class ScriptErrors : public ::testing::TestWithParam<ScriptErrorCase> {};

TEST_P(ScriptErrors, NameTheLineAndExitWithStatusTwo) {
  const ScriptErrorCase& c = GetParam();
  TempDir data;
  const auto run = RunGame({"--headless", "--scene", "Mainmenu"}, c.script, data.str());
  EXPECT_EQ(run.exit_status, 2);
  const auto* error = run.First("error");
  ASSERT_NE(error, nullptr) << run.trace_text;
  const std::string text = (*error)["text"].str();
  EXPECT_NE(text.find("line " + std::to_string(c.line)), std::string::npos) << text;
  EXPECT_NE(text.find(c.message_part), std::string::npos) << text;
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptErrors,
    ::testing::Values(
        ScriptErrorCase{"unknown", "wait 1\nfly away\n", "unknown command", 2},
        ScriptErrorCase{"bad_wait", "wait soon\n", "seconds", 1},
        ScriptErrorCase{"no_button", "# comment\nclick NoSuchHandler\n", "NoSuchHandler", 2},
        ScriptErrorCase{"scene_timeout", "until-scene LevelSelection 0.5\n", "LevelSelection", 1},
        ScriptErrorCase{"active_timeout", "until-active Nothing 0.2\n", "Nothing", 1},
        ScriptErrorCase{"no_ad", "ad close\n", "no ad", 1},
        ScriptErrorCase{"unknown_scene", "load Atlantis\n", "Atlantis", 1},
        ScriptErrorCase{"no_stick", "stick 1 0\n", "joystick", 1}),
    [](const ::testing::TestParamInfo<ScriptErrorCase>& param_info) {
      return param_info.param.name;
    });

// Every scene, the screens and the test scenes alike, is reachable with --scene and runs.
class EveryScene : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryScene, LoadsAndRunsHeadless) {
  TempDir data;
  // With an empty script, the three-second limit is what ends the run.
  const auto run = RunGame({"--headless", "--scene", GetParam(), "--seconds", "3"}, "", data.str());
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto* scene = run.First("scene");
  ASSERT_NE(scene, nullptr);
  // Only the first scene event is checked, so a scene may move on to another within the three
  // seconds.
  EXPECT_EQ((*scene)["name"].str(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scenes, EveryScene,
                         ::testing::Values("Splash", "Mainmenu", "InAppurchase", "LevelSelection",
                                           "Loading", "MainScene", "PhysicsTest", "CreatureTest",
                                           "GrazerTest", "Showcase"),
                         testing_support::ValueName());

TEST(Automation, UsageErrorsExitWithStatusTwo) {
  int status = -1;
  // Covers an unknown option, missing values, malformed or out-of-range values and unknown names.
  // The last two carry a one-second limit, which keeps the run short if the bad name were
  // accepted.
  for (const char* args :
       {" --bogus", " --seconds", " --ads sometimes", " --pref X=y", " --quality ultra",
        " --quality", " --window", " --window 1280", " --window 12x3", " --window 1280x720x3",
        " --window 99999x720", " --headless --scene Nowhere --seconds 1",
        " --headless --autopilot sideways --seconds 1"}) {
    Capture(std::string(SCARNFOLD_BINARY) + args + " 2>/dev/null", &status);
    EXPECT_EQ(status, 2) << args;
  }
}

TEST(Automation, SecondsStopsTheRunAtTheGivenGameTime) {
  TempDir data;
  // The dump would come at 10 s, well past the 1.5 s limit, so a dump event would mean the limit
  // was ignored. Cutting a script short this way still counts as success.
  const auto run = RunGame({"--headless", "--scene", "Mainmenu", "--seconds", "1.5"},
                           "wait 10\ndump\n", data.str());
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.First("dump"), nullptr);  // the run ended during the wait
}

}  // namespace
