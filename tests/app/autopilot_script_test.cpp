// The autopilot with a script: the script leads it from level to level (Restart, then Next
// through the level selection) and a fresh player wins each one; the script ends the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

namespace {

std::vector<std::string> SceneNames(const GameRun& run) {
  std::vector<std::string> names;
  for (const auto& e : run.Events("scene")) names.push_back(e["name"].str());
  return names;
}

// With no script, from the menu: the shop, the level selection, every level in turn, and the
// run ends once the last is won.
TEST(AutopilotWholeGame, FromTheMenuPlaysEveryLevelAndEndsAfterTheLast) {
  TempDir data;
  const GameRun run = RunGame({"--headless", "--scene", "Mainmenu", "--autopilot", "--ads",
                               "offline", "--pref", "TotalScore=0"},
                              "", data.str());
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const std::vector<std::string> scenes = SceneNames(run);
  ASSERT_GE(scenes.size(), 4u);
  EXPECT_EQ(scenes[1], "InAppurchase");
  EXPECT_EQ(scenes[2], "LevelSelection");
  int levels = 0;
  for (const std::string& s : scenes) levels += s == "MainScene" ? 1 : 0;
  EXPECT_GE(levels, 10);
  std::vector<int> advanced;
  int coins = 0;
  for (const auto& e : run.Events("pref")) {
    if (e["key"].str() == "SavedLevel") advanced.push_back(e["value"].integer());
    if (e["key"].str() == "TotalScore") coins = e["value"].integer();
  }
  EXPECT_EQ(advanced, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(coins, 10 * 600) << "every level won once";
  EXPECT_LT(run.events.back()["t"].number, 1800.0) << "it ended the run itself";
}

TEST(AutopilotWholeGame, StopsWhenTheSecondsAreUp) {
  TempDir data;
  const GameRun run = RunGame({"--headless", "--scene", "LevelSelection", "--autopilot", "--ads",
                               "offline", "--seconds", "20"},
                              "", data.str());
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  EXPECT_EQ(SceneNames(run), (std::vector<std::string>{"LevelSelection", "Loading", "MainScene"}));
  EXPECT_LE(run.events.back()["t"].number, 20.0 + 1e-6);
}

// The script presses the mission card's OK itself: the autopilot plays on from there.
TEST(AutopilotWholeGame, PlaysOnWhenAScriptConfirmsTheMissionCard) {
  TempDir data;
  const GameRun run =
      RunGame({"--headless", "--scene", "MainScene", "--autopilot", "--ads", "offline"},
              "until-active Instruction 10\nclick StartOk\n"
              "until-active Success 200\nquit\n",
              data.str());
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
}

// Offscreen it takes its pictures on the way: the menu, the shop, the level selection and the
// hunt.
TEST(AutopilotWholeGame, OffscreenTakesItsPicturesOnTheWay) {
  TempDir data;
  const GameRun run =
      RunGame({"--offscreen", "--scene", "Mainmenu", "--autopilot", "--ads", "offline", "--window",
               "320x180", "--quality", "low", "--shots", "4", "--seconds", "20"},
              "", data.str());
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  std::vector<std::string> shots;
  for (const auto& e : run.Events("screenshot")) shots.push_back(e["path"].str());
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_NE(shots[0].find("shot-menu"), std::string::npos) << shots[0];
  EXPECT_NE(shots[1].find("shot-shop"), std::string::npos) << shots[1];
  EXPECT_NE(shots[2].find("shot-levels"), std::string::npos) << shots[2];
}

}  // namespace
