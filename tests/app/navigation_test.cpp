// Ways back and the keyboard through the real binary: the back key (Escape, gamepad B) goes
// back one screen from the shop and the level selection and resumes from the pause panel, the
// first arrow on the menu focuses Play, the exit dialog's back key does not bring the rate-us
// dialog back, the loading screen takes about 4 s at any frame rate, and the level's HUD starts
// with its own time and the success panel tells the coins won.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

using testing_support::GameRun;
using testing_support::JsonValue;

// Puts "--ads offline" ahead of the test's own arguments and runs the script headless. The
// returned GameRun carries the exit status, the stderr text and the traced events that the checks
// below read.
GameRun Play(const std::vector<std::string>& args, const std::string& script) {
  std::vector<std::string> all = {"--ads", "offline"};
  all.insert(all.end(), args.begin(), args.end());
  return testing_support::RunHeadless(all, script);
}

using testing_support::HasActive;
// Keeps the names in trace order, repeats included, so comparing the whole list also fails on an
// extra scene or one entered twice.
std::vector<std::string> Scenes(const GameRun& run) {
  std::vector<std::string> names;
  for (const JsonValue& e : run.Events("scene")) names.push_back(e["name"].str());
  return names;
}

// Gives -1.0 when the scene was not traced, which is far outside the range its caller accepts, so
// a missing scene fails the check instead of dereferencing null.
double SceneTime(const GameRun& run, const std::string& name) {
  const JsonValue* e = run.First("scene", "name", name);
  return e != nullptr ? e->operator[]("t").number : -1.0;
}

TEST(Navigation, TheBackKeyGoesBackFromTheShopAndTheLevelSelection) {
  for (const char* back : {"Escape", "GamepadB"}) {
    SCOPED_TRACE(back);
    const std::string key = std::string("key ") + back + " tap\n";
    // The second press waits until the shop is reached. Sent earlier, it could still land on the
    // level selection and the run would not test two separate steps back.
    const GameRun run = Play({"--scene", "LevelSelection"},
                             "wait 0.5\n" + key + "until-scene InAppurchase 2\nwait 0.5\n" + key +
                                 "until-scene Mainmenu 2\nquit\n");
    ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
    EXPECT_EQ(Scenes(run),
              (std::vector<std::string>{"LevelSelection", "InAppurchase", "Mainmenu"}));
  }
}

TEST(Navigation, InTheShopTheBackKeyClosesTheOpenDialogFirst) {
  const GameRun run = Play({"--scene", "InAppurchase"},
                           "wait 0.5\nclick NextPlayer\nclick UnLock\nwait 0.1\ndump\n"
                           "key Escape tap\nwait 0.1\ndump\nquit\n");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto dumps = run.Events("dump");
  // The dumps are indexed below, so a wrong count has to stop the test here.
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_TRUE(HasActive(dumps[0], "Watchvideo"));
  EXPECT_FALSE(HasActive(dumps[1], "Watchvideo"));
  EXPECT_TRUE(HasActive(dumps[1], "MainCanvas"));
  // The shop is still the only scene traced: the press was used up by the dialog and did not also
  // leave the screen.
  EXPECT_EQ(Scenes(run), (std::vector<std::string>{"InAppurchase"}));
}

TEST(Navigation, OnThePausePanelTheBackKeyResumes) {
  for (const char* back : {"Escape", "GamepadB"}) {
    SCOPED_TRACE(back);
    // The second dump comes 1.5 s after the back key because the timer text counts in whole
    // seconds. A wait shorter than one second could show the same text although the countdown was
    // running.
    const GameRun run =
        Play({"--scene", "MainScene"},
             "until-active Instruction 5\nclick StartOk\nwait 0.5\nkey P tap\nwait 0.2\ndump\n"
             "key " +
                 std::string(back) + " tap\nwait 1.5\ndump\nquit\n");
    ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
    const auto dumps = run.Events("dump");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_TRUE(HasActive(dumps[0], "Pause"));
    EXPECT_FALSE(HasActive(dumps[1], "Pause"));
    EXPECT_TRUE(HasActive(dumps[1], "PlayerControl"));
    // The countdown runs again.
    EXPECT_NE(dumps[0]["texts"]["Timer"].str(), dumps[1]["texts"]["Timer"].str());
  }
}

TEST(Navigation, TheFirstArrowOnTheMenuFocusesPlay) {
  // Focus is not read directly. Return presses whatever the arrow focused, and arriving in the
  // shop shows that it was Play.
  const GameRun run = Play({"--scene", "Mainmenu"},
                           "wait 2.2\nkey Down tap\nkey Return tap\nuntil-scene InAppurchase 2\n"
                           "quit\n");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  EXPECT_EQ(Scenes(run), (std::vector<std::string>{"Mainmenu", "InAppurchase"}));
  EXPECT_EQ(run.First("url"), nullptr);
}

TEST(Navigation, TheExitDialogsBackKeyDoesNotBringTheRateUsDialogBack) {
  // One dump follows each of the three presses, so dumps[0] to dumps[2] show the rate-us dialog,
  // the exit dialog and then neither.
  const GameRun run = Play({"--scene", "Mainmenu"},
                           "wait 2.2\nkey Escape tap\nwait 0.1\ndump\n"  // rate us
                           "key Escape tap\nwait 0.1\ndump\n"            // on to the exit dialog
                           "key Escape tap\nwait 0.1\ndump\n"            // its No
                           "click Play\nuntil-scene InAppurchase 2\nquit\n");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_TRUE(HasActive(dumps[0], "RateUs"));
  EXPECT_FALSE(HasActive(dumps[1], "RateUs"));
  EXPECT_TRUE(HasActive(dumps[1], "Exit"));
  EXPECT_FALSE(HasActive(dumps[2], "RateUs"));
  EXPECT_FALSE(HasActive(dumps[2], "Exit"));
  EXPECT_EQ(dumps[2]["covered"].array.size(), 0u);
}

TEST(Navigation, LoadingTakesAboutFourSecondsAtAnyFrameRate) {
  for (const char* step : {"0.0166666667", "0.01", "0.05", "0.1"}) {
    SCOPED_TRACE(step);
    // The steps change the number of frames, not the expected time: 4 s is 400 frames at 0.01 but
    // 40 at 0.1. The 0.15 s tolerance below is one and a half frames of the coarsest step.
    const GameRun run = Play({"--scene", "Loading", "--step", step}, "until-scene MainScene 10\n");
    ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
    EXPECT_NEAR(SceneTime(run, "MainScene"), 4.0, 0.15);
  }
}

TEST(Navigation, TheHudStartsWithTheLevelsTimeAndTheSuccessPanelTellsTheCoins) {
  // Dumped 0.05 s in, before a whole second can be counted down, so the text is still the starting
  // value.
  const GameRun start = Play({"--scene", "MainScene"}, "wait 0.05\ndump\nquit\n");
  ASSERT_EQ(start.exit_status, 0) << start.stderr_text;
  ASSERT_EQ(start.Events("dump").size(), 1u);
  EXPECT_EQ(start.Events("dump")[0]["texts"]["Timer"].str(), " 03 : 00");

  // The preference sets the coins held before the level. With 1000 at the start and 600 won, the
  // panel has to show 1600, which checks both the gain and the new total.
  const GameRun won = Play({"--scene", "MainScene", "--autopilot", "--pref", "TotalScore=1000"},
                           "until-active Success 120\ndump\nquit\n");
  ASSERT_EQ(won.exit_status, 0) << won.stderr_text;
  ASSERT_EQ(won.Events("dump").size(), 1u);
  EXPECT_EQ(won.Events("dump")[0]["texts"]["SuccessCoins"].str(), "+600 coins: you have 1600");
}

}  // namespace
