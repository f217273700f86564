// The whole way through the game as a new player goes, through the real binary, with every
// kind of ad network: the splash, the menu, the shop (a purchase and a video), the level
// selection, loading, the level with its pause and fail panels, a restart, and back to the
// menu by Home and on to the exit dialog. Every screen is reached, every control the journey
// presses can be pressed (the script refuses a covered one), no control on show is covered,
// and a medium rectangle is never up on a screen that did not show it.
//
// Ads differ by mode (a flaky network decides by the seed), so the journey is written once and
// fitted to each run: where a full-screen ad turns out to cover the screen, the player closes
// it ("ad close" is put in before that line), and a line marked "# if-shown" is dropped when
// its button is not there in this run (a video dialog that only comes when no video is ready).
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

using testing_support::GameRun;
using testing_support::JsonValue;
using testing_support::RunGame;
using testing_support::TempDir;

const char* const kJourney[] = {
    "wait 5.2",  // the splash, and its interstitial when one is ready
    "until-scene Mainmenu 40",
    "wait 2.2",
    "dump",
    "click Play",
    "until-scene InAppurchase 10",
    "wait 1.5",
    "click NextPlayer",
    "click UnLock",
    "wait 0.3",
    "dump",
    "click UnLockCars",  // 2000 coins buy the rex (1800)
    "wait 0.2",
    "dump",
    "click NextPlayer",
    "click UnLock",  // the spinosaur costs 3000: a video is offered
    "wait 0.3",
    "click WatchVideo",
    "wait 2.5",
    "click Ok  # if-shown",  // no video was ready: the no-video dialog
    "wait 0.2",
    "dump",
    "click BackPlayer",
    "click Play",
    "until-scene LevelSelection 10",
    "wait 1.5",
    "dump",
    "click PlayLevel 0",
    "until-scene Loading 10",
    "wait 1",
    "dump",
    "until-scene MainScene 10",
    "until-active Instruction 10",
    "dump",
    "click StartOk",
    "wait 1.5",
    "key P tap",
    "wait 0.3",
    "dump",
    "click Resume",
    "until-active Fail 400",
    "wait 0.3",
    "dump",
    "click Restart",
    "until-scene Loading 10",
    "until-scene MainScene 10",
    "until-active Instruction 10",
    "click StartOk",
    "until-active Fail 400",
    "wait 0.3",
    "dump",
    "click Home",
    "until-scene Mainmenu 10",
    "wait 2.2",
    "key Escape tap",
    "wait 0.3",
    "dump",
    "click RateusNo",
    "dump",
    "click No",
    "wait 0.3",
    "dump",
    "quit",
};

const std::string kAfterTheAd = "wait 0.1  # after the ad";

// Runs the journey, fitting it to this run's ads; fails the test when it cannot.
GameRun RunJourney(const std::vector<std::string>& args) {
  std::vector<std::string> lines(std::begin(kJourney), std::end(kJourney));
  for (int attempt = 0; attempt < 30; ++attempt) {
    std::string script;
    for (const std::string& l : lines) script += l + "\n";
    TempDir data;
    GameRun run = RunGame(args, script, data.str());
    const JsonValue* error = run.First("error");
    if (error == nullptr) return run;
    const std::string text = (*error)["text"].str();
    // "script line N: ..."
    const size_t at = text.find("line ");
    const size_t n = at == std::string::npos ? 0 : std::stoul(text.substr(at + 5));
    if (n == 0 || n > lines.size()) {
      ADD_FAILURE() << text;
      return run;
    }
    const std::string& line = lines[n - 1];
    const bool after_close = n >= 2 && lines[n - 2] == kAfterTheAd;
    const bool waited_in_vain = text.find("not loaded after") != std::string::npos ||
                                text.find("no active ") == 0 ||
                                text.find(": no active ") != std::string::npos;
    if ((text.find("an ad covers the screen") != std::string::npos && line != "ad close") ||
        (waited_in_vain && line.rfind("until-", 0) == 0 && !after_close)) {
      // An ad came up before this line (and, for an until-, kept it waiting): close it first,
      // and give its closing a frame to act.
      lines.insert(lines.begin() + static_cast<long>(n - 1), {"ad close", kAfterTheAd});
    } else if (text.find("no active, interactable button") != std::string::npos &&
               line.find("# if-shown") != std::string::npos) {
      lines.erase(lines.begin() + static_cast<long>(n - 1));
    } else {
      ADD_FAILURE() << text;
      return run;
    }
  }
  ADD_FAILURE() << "the journey could not be fitted to this run";
  return {};
}

struct Mode {
  const char* name;
  std::vector<std::string> args;
};

class Journey : public ::testing::TestWithParam<Mode> {};

TEST_P(Journey, EveryScreenIsReachedNothingIsCoveredAndNoMrecLingers) {
  std::vector<std::string> args = {"--headless", "--step", "0.05", "--pref", "TotalScore=2000"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const GameRun run = RunJourney(args);
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;

  std::set<std::string> reached;
  for (const JsonValue& e : run.Events("scene")) reached.insert(e["name"].str());
  for (const char* screen :
       {"Splash", "Mainmenu", "InAppurchase", "LevelSelection", "Loading", "MainScene"}) {
    EXPECT_TRUE(reached.count(screen)) << screen;
  }

  // The purchase went through, and the video paid only if it was shown.
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 13u);
  EXPECT_EQ(dumps[2]["prefs"]["car2"].integer(), 1);
  bool video_shown = false;
  for (const JsonValue& e : run.Events("ad")) {
    if (e["format"].str() == "rewarded" && e["op"].str() == "displayed") video_shown = true;
  }
  EXPECT_EQ(dumps[3]["prefs"]["TotalScore"].integer(), video_shown ? 1700 : 200);

  // Nothing a player can use is ever covered (while a full-screen ad is up, it covers all).
  bool fullscreen = false;
  int dump_index = 0;
  for (const JsonValue& e : run.events) {
    if (e["ev"].str() == "ad" && e["format"].str() != "banner" && e["format"].str() != "mrec") {
      if (e["op"].str() == "displayed") fullscreen = true;
      if (e["op"].str() == "hidden") fullscreen = false;
    }
    if (e["ev"].str() != "dump") continue;
    SCOPED_TRACE("dump " + std::to_string(dump_index++));
    ASSERT_TRUE(e.has("covered"));
    if (!fullscreen) {
      EXPECT_EQ(e["covered"].array.size(), 0u) << e["covered"].array[0].str();
    }
  }

  // A medium rectangle is up only on a screen that showed it: it is down whenever a scene loads.
  bool shown = false;
  for (const JsonValue& e : run.events) {
    if (e["ev"].str() == "scene") {
      EXPECT_FALSE(shown) << "on entering " << e["name"].str();
    }
    if (e["ev"].str() != "ad" || e["format"].str() != "mrec") continue;
    if (e["op"].str() == "show") shown = true;
    if (e["op"].str() == "hide" || e["op"].str() == "load") shown = false;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ads, Journey,
    ::testing::Values(Mode{"Online", {"--ads", "online"}}, Mode{"Offline", {"--ads", "offline"}},
                      Mode{"Flaky", {"--ads", "flaky", "--seed", "7"}},
                      Mode{"NoFill", {"--ads", "nofill"}},
                      Mode{"Latency30", {"--ads", "online", "--ad-latency", "30"}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
