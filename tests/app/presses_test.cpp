// Every press acts once, through the real binary: each button that writes the store or loads a
// scene, pressed twice in one frame, is taken once; the menu's Reset asks first and says it is
// done; on the keys page the back key cancels a waiting row and is never given to its action.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/json_value.h"
#include "support/run_game.h"

namespace {

using testing_support::GameRun;
using testing_support::HasActive;
using testing_support::JsonValue;
using testing_support::RunHeadless;

std::vector<int> Writes(const GameRun& run, const std::string& key) {
  std::vector<int> values;
  for (const JsonValue& e : run.Events("pref")) {
    if (e["key"].str() == key) values.push_back(e["value"].integer());
  }
  return values;
}

std::vector<std::string> Scenes(const GameRun& run) {
  std::vector<std::string> names;
  for (const JsonValue& e : run.Events("scene")) names.push_back(e["name"].str());
  return names;
}

// A button that writes the store or loads a scene: the run up to it, its click, and what the
// run writes and loads in all when it is clicked twice in one frame.
struct OnceCase {
  const char* name;
  std::vector<std::string> args;
  std::string before;  // the script up to the press
  std::string click;   // the click command's arguments
  std::string key;     // a key it writes, and every value written there in the run
  std::vector<int> writes;
  std::vector<std::string> scenes;  // every scene loaded in the run
};

class TwiceInOneFrame : public ::testing::TestWithParam<OnceCase> {};

TEST_P(TwiceInOneFrame, ActsOnce) {
  const OnceCase& c = GetParam();
  const std::string press = "click " + c.click + "\n";
  std::vector<std::string> args = c.args;
  args.push_back("--keep-going");
  const GameRun run = RunHeadless(args, c.before + press + press + "wait 0.5\nquit\n");
  // A press that closes its dialog leaves nothing for the second click to reach: that one
  // is a script error, and the only one.
  for (const JsonValue& e : run.Events("error")) {
    EXPECT_NE(e["text"].str().find("no active, interactable button bound to"), std::string::npos)
        << e["text"].str();
  }
  EXPECT_EQ(run.exit_status, run.Events("error").empty() ? 0 : 2) << run.stderr_text;
  EXPECT_EQ(Writes(run, c.key), c.writes);
  EXPECT_EQ(Scenes(run), c.scenes);
}

std::vector<std::string> Args(const std::string& scene, std::vector<std::string> more = {}) {
  std::vector<std::string> args = {"--scene", scene, "--ads", "offline"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, TwiceInOneFrame,
    ::testing::Values(
        OnceCase{"MenuPlay",
                 Args("Mainmenu"),
                 "wait 2.2\n",
                 "Play",
                 "Level",
                 {},
                 {"Mainmenu", "InAppurchase"}},
        OnceCase{"MenuReset",
                 Args("Mainmenu", {"--pref", "SavedLevel=4"}),
                 "wait 2.2\nclick AskReset\n",
                 "Reset",
                 "SavedLevel",
                 {4, 0},
                 {"Mainmenu"}},
        OnceCase{"ShopPlay",
                 Args("InAppurchase"),
                 "wait 0.2\n",
                 "Play",
                 "Level",
                 {},
                 {"InAppurchase", "LevelSelection"}},
        OnceCase{"ShopBuy",
                 Args("InAppurchase", {"--pref", "TotalScore=5000"}),
                 "wait 0.2\nclick NextPlayer\nwait 0.05\nclick UnLock\nwait 0.05\n",
                 "UnLockCars",
                 "car2",
                 {1},
                 {"InAppurchase"}},
        OnceCase{"LevelButton",
                 Args("LevelSelection", {"--pref", "SavedLevel=3"}),
                 "wait 0.5\n",
                 "PlayLevel 2",
                 "Level",
                 {2},
                 {"LevelSelection", "Loading"}},
        OnceCase{"LevelSelectionReset",
                 Args("LevelSelection", {"--pref", "SavedLevel=3"}),
                 "wait 0.5\n",
                 "Reset",
                 "SavedLevel",
                 {3, 0},
                 {"LevelSelection"}},
        // The win: the built-in player hunts until the success panel, then the script presses.
        OnceCase{"Next",
                 Args("MainScene", {"--autopilot", "--pref", "SavedLevel=0"}),
                 "until-active Success 200\nwait 0.5\n",
                 "Nextlevel",
                 "Level",
                 {1},
                 {"MainScene", "LevelSelection"}},
        OnceCase{"Home",
                 Args("MainScene", {"--autopilot"}),
                 "until-active Success 200\nwait 0.5\n",
                 "Home",
                 "Level",
                 {},
                 {"MainScene", "Mainmenu"}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(MenuReset, AsksFirstAndSaysItIsDone) {
  const GameRun run = RunHeadless(Args("Mainmenu", {"--pref", "SavedLevel=4", "--pref", "Level=4"}),
                                  "wait 2.2\nclick AskReset\ndump\n"
                                  "key Escape tap\nwait 0.1\ndump\n"
                                  "click AskReset\nclick NoReset\nwait 0.1\ndump\n"
                                  "click AskReset\nclick Reset\nwait 0.1\ndump\n"
                                  "wait 3\ndump\nquit\n");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto d = run.Events("dump");
  ASSERT_EQ(d.size(), 5u);
  // The question, with the menu waiting behind it; nothing is written yet.
  EXPECT_TRUE(HasActive(d[0], "ResetDialog"));
  EXPECT_EQ(d[0]["prefs"]["SavedLevel"].integer(), 4);
  // The back key and Keep both leave the progress as it was.
  EXPECT_FALSE(HasActive(d[1], "ResetDialog"));
  EXPECT_FALSE(HasActive(d[1], "RateUs")) << "the back key closed the question, nothing more";
  EXPECT_FALSE(HasActive(d[2], "ResetDialog"));
  EXPECT_EQ(d[2]["prefs"]["SavedLevel"].integer(), 4);
  // Reset: done, and said so for a moment.
  EXPECT_EQ(d[3]["prefs"]["SavedLevel"].integer(), 0);
  EXPECT_EQ(d[3]["prefs"]["Level"].integer(), 0);
  EXPECT_TRUE(HasActive(d[3], "ResetNotice"));
  EXPECT_FALSE(HasActive(d[4], "ResetNotice"));
  EXPECT_EQ(Writes(run, "SavedLevel"), (std::vector<int>{4, 0}));
}

TEST(KeysPage, TheBackKeyCancelsAWaitingRowAndIsNeverItsNewKey) {
  // Row 4 is the attack (J by default).
  const GameRun run = RunHeadless(Args("Mainmenu"),
                                  "wait 2.5\nclick OpenSettings\nclick ShowKeys\n"
                                  "click RemapKey 4\nkey Escape tap\nwait 0.1\ndump\n"
                                  "click RemapKey 4\nkey GamepadB tap\nwait 0.1\ndump\n"
                                  "key Escape tap\nwait 0.1\ndump\nquit\n");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto d = run.Events("dump");
  ASSERT_EQ(d.size(), 3u);
  EXPECT_TRUE(Writes(run, "settings.key.attack").empty()) << "the attack kept its key";
  EXPECT_TRUE(Writes(run, "settings.key.back").empty()) << "Back kept Escape";
  // The cancels left the page open; the next back key leaves it.
  EXPECT_TRUE(HasActive(d[0], "SettingsKeys"));
  EXPECT_TRUE(HasActive(d[1], "SettingsKeys"));
  EXPECT_FALSE(HasActive(d[2], "SettingsKeys"));
}

}  // namespace
