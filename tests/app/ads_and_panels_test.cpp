// Ads and panels that never trap the player, through the real binary: the medium rectangle
// goes with the screen that showed it and leaves every control it could cover free; a
// full-screen ad gives way to the back key; an ended level cannot be paused; the skip offer's
// No leads back to the fail panel; a rewarded video pays once, and only once it has shown.
//
// The dump's "covered" list names the controls a player can see and use but not wholly reach
// (an ad over them, or a panel over part of them); every case here expects it empty.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

using testing_support::GameRun;
using testing_support::JsonValue;

GameRun Play(const std::vector<std::string>& args, const std::string& script) {
  return testing_support::RunHeadless(args, script);
}

using testing_support::HasActive;
// The dump's "covered" list; a dump without one (a game that cannot tell) reads as covered.
std::vector<std::string> Covered(const JsonValue& dump) {
  if (!dump.has("covered")) return {"(the dump does not tell what is covered)"};
  std::vector<std::string> names;
  for (const JsonValue& v : dump["covered"].array) names.push_back(v.str());
  return names;
}

// The medium rectangle's operations in order ("show", "hide"), creation ("load") left out.
std::vector<std::string> MrecOps(const GameRun& run) {
  std::vector<std::string> ops;
  for (const JsonValue& e : run.Events("ad")) {
    const std::string op = e["op"].str();
    if (e["format"].str() == "mrec" && (op == "show" || op == "hide")) ops.push_back(op);
  }
  return ops;
}

// Whether the medium rectangle is on screen when the trace reaches the event for which `at`
// holds: its last show or hide (or creation, which leaves it hidden) before that event.
template <class Pred>
bool MrecShownWhen(const GameRun& run, Pred at) {
  bool shown = false;
  int dumps = 0;
  for (const JsonValue& e : run.events) {
    if (at(e, dumps)) return shown;
    if (e["ev"].str() == "dump") ++dumps;
    if (e["ev"].str() != "ad" || e["format"].str() != "mrec") continue;
    if (e["op"].str() == "show") shown = true;
    if (e["op"].str() == "hide" || e["op"].str() == "load") shown = false;
  }
  return shown;
}
// ... at the `n`-th dump (from 0).
bool MrecShownAtDump(const GameRun& run, int n) {
  return MrecShownWhen(
      run, [n](const JsonValue& e, int dumps) { return e["ev"].str() == "dump" && dumps == n; });
}
// ... when scene `name` has loaded.
bool MrecShownAtScene(const GameRun& run, const std::string& name) {
  return MrecShownWhen(run, [&name](const JsonValue& e, int) {
    return e["ev"].str() == "scene" && e["name"].str() == name;
  });
}

int SceneFrame(const GameRun& run, const std::string& name) {
  const JsonValue* e = run.First("scene", "name", name);
  return e != nullptr ? e->operator[]("frame").integer() : -1;
}

int Balance(const JsonValue& dump) {
  return dump["prefs"]["TotalScore"].integer();
}

// --- The medium rectangle goes with its screen ---------------------------------------------------

TEST(AdsAndPanels, TheShopsMrecGoesWhenTheShopIsLeftAndTheNextScreensStayFree) {
  const std::string script =
      "until-scene InAppurchase 5\n"
      "wait 1.2\n"
      "click NextPlayer\n"
      "click UnLock\n"  // an interstitial first, then the buy dialog with the MREC
      "wait 0.1\n"
      "ad close\n"
      "wait 0.2\n"
      "click UnLockCars\n"
      "dump\n"
      "click Play\n"
      "until-scene LevelSelection 5\n"
      "wait 1.5\n"
      "dump\n"
      "click PlayLevel 3\n"
      "wait 0.1\n"
      "ad close\n"
      "until-scene Loading 5\n"
      "wait 2\n"
      "dump\n"
      "until-active Instruction 20\n"
      "dump\n"
      "quit\n";
  const GameRun run = Play(
      {"--scene", "InAppurchase", "--pref", "TotalScore=5000", "--pref", "SavedLevel=9"}, script);
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 4u);
  // The MREC came up with the dialog and went with it at the purchase, over the shop only.
  EXPECT_EQ(MrecOps(run), (std::vector<std::string>{"show", "hide"}));
  EXPECT_FALSE(HasActive(dumps[0], "MrecPanel"));
  EXPECT_FALSE(MrecShownAtDump(run, 0));
  for (const char* screen : {"LevelSelection", "Loading", "MainScene"}) {
    SCOPED_TRACE(screen);
    ASSERT_GE(SceneFrame(run, screen), 0);
    EXPECT_FALSE(MrecShownAtScene(run, screen));
  }
  for (const JsonValue& d : dumps) EXPECT_EQ(Covered(d), std::vector<std::string>{});
}

TEST(AdsAndPanels, AnMrecShownOnThePausePanelIsGoneInTheNextLevel) {
  const std::string script =
      "until-active Instruction 5\n"
      "click StartOk\n"
      "wait 0.1\n"
      "ad close\n"
      "wait 1.5\n"
      "key P tap\n"
      "wait 0.3\n"
      "dump\n"
      "click Restart\n"
      "wait 0.1\n"
      "ad close\n"
      "until-scene Loading 5\n"
      "until-scene MainScene 10\n"
      "until-active Instruction 5\n"
      "dump\n"
      "quit\n";
  const GameRun run = Play({"--scene", "MainScene"}, script);
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_TRUE(HasActive(dumps[0], "Pause"));
  EXPECT_TRUE(MrecShownAtDump(run, 0));
  EXPECT_FALSE(MrecShownAtDump(run, 1));
  EXPECT_FALSE(HasActive(dumps[1], "MrecPanel"));
  for (const JsonValue& d : dumps) EXPECT_EQ(Covered(d), std::vector<std::string>{});
}

// The pause panel shows the MREC; play resumes without it, whether Resume showed an
// interstitial first (online) or went straight back to the hunt (no fill).
TEST(AdsAndPanels, AnMrecShownOnThePausePanelGoesWhenPlayResumes) {
  for (const bool online : {true, false}) {
    SCOPED_TRACE(online ? "online" : "nofill");
    // Online, StartOk and Resume each show an interstitial first.
    const std::string ad_close = online ? "ad close\n" : "";
    const std::string script = "until-active Instruction 5\nclick StartOk\nwait 0.1\n" + ad_close +
                               "wait 1.5\nkey P tap\nwait 0.3\ndump\nclick Resume\n" +
                               "wait 0.1\n" + ad_close + "wait 1.0\ndump\nquit\n";
    const GameRun run =
        Play({"--scene", "MainScene", "--ads", online ? "online" : "nofill"}, script);
    ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
    const auto dumps = run.Events("dump");
    ASSERT_EQ(dumps.size(), 2u);
    if (online) {
      EXPECT_TRUE(HasActive(dumps[0], "MrecPanel"));
    }
    EXPECT_TRUE(HasActive(dumps[1], "PlayerControl"));
    EXPECT_FALSE(HasActive(dumps[1], "MrecPanel"));
    EXPECT_FALSE(MrecShownAtDump(run, 1));
    for (const JsonValue& d : dumps) EXPECT_EQ(Covered(d), std::vector<std::string>{});
  }
}

// --- Every screen and panel with its MREC shown: no control is covered --------------------------

struct MrecScreen {
  const char* name;
  std::vector<std::string> args;
  std::string script;  // ends on the screen with its MREC shown
  const char* panel;   // an object that must be active there
  // The MREC is still up there; false where it went with the dialog that closed.
  bool ad_stays = true;
};

const std::string kToLevel =
    "until-active Instruction 5\n"
    "click StartOk\n"
    "wait 0.1\n"
    "ad close\n"
    "wait 0.5\n";
const std::string kToShopDialog =
    "until-scene InAppurchase 5\n"
    "wait 1.2\n"
    "click NextPlayer\n"
    "click UnLock\n"
    "wait 0.1\n"
    "ad close\n"
    "wait 0.2\n";

std::vector<MrecScreen> MrecScreens() {
  return {
      {"MenuRateUs",
       {"--scene", "Mainmenu"},
       "until-scene Mainmenu 5\nwait 2.2\nkey Escape tap\nwait 0.1\nad close\nwait 0.3\n",
       "RateUs"},
      {"MenuAfterTheExitDialog",
       {"--scene", "Mainmenu"},
       "until-scene Mainmenu 5\nwait 2.2\nkey Escape tap\nwait 0.1\nad close\nwait 0.3\n"
       "click RateusNo\nclick No\nwait 0.6\n",
       "PlayButton",
       false},
      {"ShopBuyDialog",
       {"--scene", "InAppurchase", "--pref", "TotalScore=5000"},
       kToShopDialog,
       "Unlock"},
      {"ShopAfterAPurchase",
       {"--scene", "InAppurchase", "--pref", "TotalScore=5000"},
       kToShopDialog + "click UnLockCars\nwait 0.2\n",
       "Playbutton",
       false},
      {"ShopVideoDialog", {"--scene", "InAppurchase"}, kToShopDialog, "Watchvideo"},
      {"ShopAfterTheVideoDialog",
       {"--scene", "InAppurchase"},
       kToShopDialog + "click NoWatchVideo\nwait 0.2\n",
       "Unlockbutton",
       false},
      {"ShopNoVideoDialog",
       {"--scene", "InAppurchase"},
       kToShopDialog +
           "click WatchVideo\nwait 0.1\nad close\nwait 2.2\nclick UnLock\nclick WatchVideo\n"
           "wait 0.2\n",
       "Notenoughcoins"},
      {"LevelPause", {"--scene", "MainScene"}, kToLevel + "key P tap\nwait 0.3\n", "Pause"},
      {"LevelFail",
       {"--scene", "MainScene", "--step", "0.05"},
       kToLevel + "until-active Fail 200\nwait 0.2\n",
       "Fail"},
      {"LevelSuccess",
       {"--scene", "MainScene", "--autopilot"},
       "until-active Success 120\nwait 0.2\n",
       "Success"},
  };
}

class MrecOnEveryScreen : public ::testing::TestWithParam<std::string> {};

TEST_P(MrecOnEveryScreen, NoControlIsCoveredAndTheCloseControlCanBePressed) {
  for (const char* size : {"1280x720", "720x1280", "1920x800"}) {
    SCOPED_TRACE(size);
    setenv("SCARNFOLD_WINDOW_SIZE", size, 1);
    for (const MrecScreen& s : MrecScreens()) {
      if (s.name != GetParam()) continue;
      if (!s.ad_stays) {
        // The dialog took its MREC with it: the screen is free.
        const GameRun run = Play(s.args, s.script + "dump\nquit\n");
        ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
        const auto dumps = run.Events("dump");
        ASSERT_EQ(dumps.size(), 1u);
        EXPECT_TRUE(HasActive(dumps[0], s.panel));
        EXPECT_FALSE(HasActive(dumps[0], "MrecPanel"));
        EXPECT_FALSE(MrecShownAtDump(run, 0));
        EXPECT_EQ(Covered(dumps[0]), std::vector<std::string>{});
        continue;
      }
      // The picture as the player sees it, then the close control, which must be reachable.
      const GameRun run =
          Play(s.args, s.script + "dump\nclick HideMrecAds\nwait 0.1\ndump\nquit\n");
      ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
      const auto dumps = run.Events("dump");
      ASSERT_EQ(dumps.size(), 2u);
      EXPECT_TRUE(HasActive(dumps[0], s.panel));
      EXPECT_TRUE(HasActive(dumps[0], "MrecPanel"));
      EXPECT_TRUE(MrecShownAtDump(run, 0));
      EXPECT_EQ(Covered(dumps[0]), std::vector<std::string>{});
      EXPECT_FALSE(HasActive(dumps[1], "MrecPanel"));
      EXPECT_FALSE(MrecShownAtDump(run, 1));
      EXPECT_EQ(Covered(dumps[1]), std::vector<std::string>{});
    }
  }
  unsetenv("SCARNFOLD_WINDOW_SIZE");
}

INSTANTIATE_TEST_SUITE_P(Screens, MrecOnEveryScreen,
                         ::testing::Values("MenuRateUs", "MenuAfterTheExitDialog", "ShopBuyDialog",
                                           "ShopAfterAPurchase", "ShopVideoDialog",
                                           "ShopAfterTheVideoDialog", "ShopNoVideoDialog",
                                           "LevelPause", "LevelFail", "LevelSuccess"),
                         [](const auto& param_info) { return param_info.param; });

// --- A full-screen ad gives way to the back key
// ------------------------------------------------------

TEST(AdsAndPanels, TheBackKeyAndGamepadBCloseAFullScreenAdAndNothingElseGetsThrough) {
  for (const char* back : {"Escape", "GamepadB"}) {
    SCOPED_TRACE(back);
    const GameRun run = Play({"--scene", "Mainmenu"},
                             "until-scene Mainmenu 5\nwait 2.2\nclick Play\nwait 0.1\n"
                             "key " +
                                 std::string(back) + " tap\nuntil-scene InAppurchase 2\nquit\n");
    ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
    ASSERT_NE(run.First("ad", "op", "hidden"), nullptr);
    EXPECT_GE(SceneFrame(run, "InAppurchase"), 0);
  }
  // While the ad is up, a click or another key is refused as a person's would be.
  for (const char* other : {"click Play", "key P tap"}) {
    SCOPED_TRACE(other);
    const GameRun run =
        Play({"--scene", "Mainmenu"}, "until-scene Mainmenu 5\nwait 2.2\nclick Play\nwait 0.1\n" +
                                          std::string(other) + "\n");
    EXPECT_EQ(run.exit_status, 2);
  }
}

// --- An ended level cannot be paused
// ---------------------------------------------------------------

TEST(AdsAndPanels, AfterATimeOutPauseDoesNothingAndTheLossCountsOnce) {
  const std::string script =
      "until-active Instruction 5\n"
      "click StartOk\n"
      "until-active Fail 200\n"
      "key P tap\n"
      "wait 0.3\n"
      "key GamepadStart tap\n"
      "wait 2\n"
      "dump\n"
      "quit\n";
  const GameRun run = Play({"--scene", "MainScene", "--ads", "nofill", "--step", "0.05"}, script);
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_FALSE(HasActive(dumps[0], "Pause"));
  EXPECT_TRUE(HasActive(dumps[0], "Fail"));
  EXPECT_EQ(dumps[0]["texts"]["FailCause"].str(), "Time is up");
  EXPECT_EQ(dumps[0]["statics"]["GameManager.skip"].integer(), 1);
  // One loss, one MREC (the hide is the scene's end at the quit).
  EXPECT_EQ(MrecOps(run), (std::vector<std::string>{"show", "hide"}));
}

// --- The skip offer's No
// ---------------------------------------------------------------------------

TEST(AdsAndPanels, TheSkipOffersNoLeavesTheFailPanelWithHomeAndRestartUsable) {
  std::string script;
  for (int run = 0; run < 3; ++run) {
    script +=
        "until-active Instruction 5\nclick StartOk\nuntil-active RotateCamera0 250\nwait 1.1\n";
    if (run < 2) script += "load MainScene\n";
  }
  script +=
      "dump\n"
      "click No_Skip\n"
      "dump\n"
      "click Restart\n"
      "until-scene Loading 2\n"
      "quit\n";
  const GameRun run = Play({"--scene", "MainScene", "--ads", "nofill", "--step", "0.05"}, script);
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_TRUE(HasActive(dumps[0], "Skip"));
  EXPECT_EQ(dumps[0]["texts"]["SkipCause"].str(), "Time is up");
  EXPECT_FALSE(HasActive(dumps[1], "Skip"));
  EXPECT_TRUE(HasActive(dumps[1], "Fail"));
  EXPECT_EQ(Covered(dumps[1]), std::vector<std::string>{});
}

// --- Rewarded videos
// --------------------------------------------------------------------------------

TEST(AdsAndPanels, AShownVideoPaysOnceEvenWhenTheShopIsLeftBeforeTwoSeconds) {
  const std::string script = kToShopDialog +
                             "click WatchVideo\n"
                             "wait 0.1\n"
                             "ad close\n"
                             "click NoWatchVideo\n"
                             "click BackPlayer\n"
                             "click Play\n"
                             "until-scene LevelSelection 2\n"
                             "wait 3\n"
                             "dump\n"
                             "quit\n";
  const GameRun run = Play({"--scene", "InAppurchase"}, script);
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(Balance(dumps[0]), 1500);
  int paid = 0;
  for (const JsonValue& e : run.Events("pref")) {
    if (e["key"].str() == "TotalScore" && e["value"].integer() == 1500) ++paid;
  }
  EXPECT_EQ(paid, 1);
}

TEST(AdsAndPanels, AVideoThatFailsToDisplayPaysNothingAndSaysNoVideoIsReady) {
  // Flaky ads: with this seed no interstitial is ready at the Unlock button, and the shop's
  // video has loaded but fails to display.
  const std::string script =
      "until-scene InAppurchase 5\n"
      "wait 1.2\n"
      "click NextPlayer\n"
      "click UnLock\n"
      "wait 0.2\n"
      "click WatchVideo\n"
      "wait 2.5\n"
      "dump\n"
      "quit\n";
  const GameRun run = Play({"--scene", "InAppurchase", "--ads", "flaky", "--seed", "16"}, script);
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  ASSERT_NE(run.First("ad", "op", "display_failed"), nullptr);
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(Balance(dumps[0]), 0);
  EXPECT_TRUE(HasActive(dumps[0], "Notenoughcoins"));
  for (const JsonValue& e : run.Events("pref")) {
    if (e["key"].str() == "TotalScore") {
      EXPECT_EQ(e["value"].integer(), 0);
    }
  }
}

// A press whose interstitial cannot be shown acts at once, as if none had been ready: flaky
// ads with seeds whose menu interstitial loads and then fails to display.
TEST(AdsAndPanels, APressWhoseAdFailsToDisplayStillActs) {
  for (const char* seed : {"4", "5", "6"}) {
    SCOPED_TRACE(seed);
    const GameRun run = Play({"--scene", "Mainmenu", "--ads", "flaky", "--seed", seed},
                             "wait 2.2\nclick Play\nwait 1\ndump\nquit\n");
    ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
    ASSERT_NE(run.First("ad", "op", "display_failed"), nullptr);
    const auto dumps = run.Events("dump");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["scene"].str(), "InAppurchase");
  }
}

}  // namespace
