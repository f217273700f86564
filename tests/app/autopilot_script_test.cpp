// The autopilot with a script: the script leads it from level to level (Restart, then Next
// through the level selection) and a fresh player wins each one; the script ends the run.
#include <gtest/gtest.h>

#include <string>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

using testing_support::GameRun;
using testing_support::RunGame;
using testing_support::TempDir;

TEST(AutopilotWithAScript, PlaysEveryLevelTheScriptLeadsItTo) {
  TempDir data;
  const std::string script =
      "until-active Success 200\n"
      "wait 4\n"  // past the three seconds that end a run without a script
      "click Restart\n"
      "until-scene Loading 10\n"
      "until-scene MainScene 30\n"
      "until-active Success 200\n"
      "click Nextlevel\n"
      "until-scene LevelSelection 10\n"
      "wait 0.5\n"
      "click PlayLevel 1\n"
      "until-scene MainScene 30\n"
      "until-active Success 200\n"
      "dump\n"
      "quit\n";
  const GameRun run = RunGame({"--headless", "--scene", "MainScene", "--autopilot", "--ads",
                               "offline", "--pref", "SavedLevel=3", "--pref", "TotalScore=0"},
                              script, data.str());
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text << run.trace_text.substr(0, 2000);
  int wins = 0;
  for (const auto& e : run.Events("pref")) {
    if (e["key"].str() == "TotalScore" && e["value"].integer() > 0) ++wins;
  }
  EXPECT_EQ(wins, 3) << "level 0 twice, then level 1";
  const auto* dump = run.First("dump");
  ASSERT_NE(dump, nullptr);
  EXPECT_EQ((*dump)["prefs"]["Level"].integer(), 1);
}

}  // namespace
