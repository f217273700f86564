// The built-in player wins level 0 through the same controls a person uses.
#include <gtest/gtest.h>

#include <string>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

using testing_support::GameRun;
using testing_support::RunGame;
using testing_support::TempDir;

// The balance the run stored last, or -1 if it stored none.
int LastTotalScore(const GameRun& run) {
  int value = -1;
  for (const auto& e : run.Events("pref")) {
    if (e["key"].str() == "TotalScore") value = e["value"].integer();
  }
  return value;
}

TEST(Autopilot, WinsLevelZeroForNineOfTenSeedsAndBanksExactly600) {
  int wins = 0;
  for (int seed = 1; seed <= 10; ++seed) {
    TempDir data;
    const GameRun run = RunGame({"--headless", "--scene", "MainScene", "--autopilot", "--seed",
                                 std::to_string(seed), "--pref", "TotalScore=1000"},
                                "", data.str());
    ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
    // The success panel opens one second after the win; the run ends a little later.
    const bool won = LastTotalScore(run) == 1600;
    EXPECT_NE(LastTotalScore(run), 1000 + 1200) << "coins banked twice, seed " << seed;
    wins += won ? 1 : 0;
  }
  EXPECT_GE(wins, 9);
}

TEST(Autopilot, PlaysThroughAnInterstitialAndWithAdsOffline) {
  for (const char* ads : {"online", "offline"}) {
    TempDir data;
    const GameRun run = RunGame({"--headless", "--scene", "MainScene", "--autopilot", "--ads", ads},
                                "", data.str());
    ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
    EXPECT_EQ(LastTotalScore(run), 600) << ads;
    bool interstitial_shown = false;
    for (const auto& e : run.Events("ad")) {
      if (e["format"].str() == "interstitial" && e["op"].str() == "hidden")
        interstitial_shown = true;
    }
    EXPECT_EQ(interstitial_shown, std::string(ads) == "online") << ads;
  }
}

}  // namespace

// Every level has its targets, tagged and in their slots: the autopilot can win each of them.
class AutopilotLevels : public ::testing::TestWithParam<int> {};

TEST_P(AutopilotLevels, WinsTheLevelAndBanks600) {
  TempDir data;
  const GameRun run = RunGame({"--headless", "--scene", "MainScene", "--autopilot", "--ads",
                               "offline", "--pref", "Level=" + std::to_string(GetParam())},
                              "", data.str());
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  EXPECT_EQ(LastTotalScore(run), 600);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, AutopilotLevels, ::testing::Range(1, 10));
