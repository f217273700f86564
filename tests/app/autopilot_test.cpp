// The built-in player wins level 0 through the same controls a person uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/autopilot.h"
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

// Scripts that end a run of one level: at its end panel (online, where the panel's medium
// rectangle comes with a won and a lost level alike), or at the success panel.
const std::string kUntilTheEndPanel = "until-active MrecPanel 300\nwait 1\nquit\n";
const std::string kUntilWon = "until-active Success 300\nwait 1\nquit\n";

TEST(Autopilot, WinsLevelZeroForNineOfTenSeedsAndBanksExactly600) {
  int wins = 0;
  for (int seed = 1; seed <= 10; ++seed) {
    TempDir data;
    // The script ends the run once the end panel (with its ad) is up, won or lost: alone, the
    // autopilot would go on to the next level.
    const GameRun run = RunGame({"--headless", "--scene", "MainScene", "--autopilot", "--seed",
                                 std::to_string(seed), "--pref", "TotalScore=1000"},
                                kUntilTheEndPanel, data.str());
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
                                kUntilWon, data.str());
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
  // Seed 2: the careful player wins nine seeds in ten of the later levels (tools/hunt_balance.py
  // prints the table); seed 1 is one it loses in level 9.
  const GameRun run =
      RunGame({"--headless", "--scene", "MainScene", "--autopilot", "--ads", "offline", "--seed",
               "2", "--pref", "Level=" + std::to_string(GetParam())},
              kUntilWon, data.str());
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  EXPECT_EQ(LastTotalScore(run), 600);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, AutopilotLevels, ::testing::Range(1, 10),
                         [](const ::testing::TestParamInfo<int>& case_info) {
                           return "Level" + std::to_string(case_info.param);
                         });

// The reckless player runs straight at the targets, attacking, and never backs off: it wins the
// first hunt, which has no guards.
TEST(Autopilot, TheRecklessPlayerWinsTheFirstHuntStraightAway) {
  TempDir data;
  const GameRun run = RunGame({"--headless", "--scene", "MainScene", "--autopilot", "reckless",
                               "--ads", "offline", "--seed", "2"},
                              "", data.str());
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  // With no script it goes on from level to level: the first win banks 600 at least.
  EXPECT_GE(LastTotalScore(run), 600);
}

namespace {

// Where the level's targets stood in a dump: tag to position.
std::map<std::string, std::vector<double>> TargetPlaces(const testing_support::JsonValue& dump) {
  std::map<std::string, std::vector<double>> places;
  for (const auto& o : dump["tagged"].array) {
    const std::string tag = o["tag"].str();
    if (tag.rfind("Enemy", 0) != 0) continue;
    places[tag] = {o["pos"][size_t{0}].number, o["pos"][size_t{2}].number};
  }
  return places;
}

TEST(Autopilot, OneSeedIsTheSameHuntEveryTimeAndAnotherSeedAnotherHunt) {
  // The positions at the start, then everything that happens in 40 s of the hunt.
  const std::string script = "until-active Instruction 5\ndump\nwait 40\ndump\nquit\n";
  auto hunt = [&](int seed) {
    TempDir data;
    GameRun run = RunGame({"--headless", "--scene", "MainScene", "--autopilot", "--ads", "offline",
                           "--pref", "Level=4", "--seed", std::to_string(seed)},
                          script, data.str());
    EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
    return run;
  };
  const GameRun first = hunt(11);
  const GameRun again = hunt(11);
  const GameRun other = hunt(12);
  EXPECT_EQ(first.trace_text, again.trace_text);
  ASSERT_EQ(first.Events("dump").size(), 2u);
  ASSERT_EQ(other.Events("dump").size(), 2u);
  const auto here = TargetPlaces(first.Events("dump")[0]);
  const auto there = TargetPlaces(other.Events("dump")[0]);
  ASSERT_EQ(here.size(), 4u);
  ASSERT_EQ(there.size(), 4u);
  for (const auto& [tag, at] : here) {
    const std::vector<double>& moved = there.at(tag);
    EXPECT_GT(std::hypot(at[0] - moved[0], at[1] - moved[1]), 1.0) << tag;
  }
}

}  // namespace

namespace {

using KeepOff = app::Autopilot::KeepOff;

// Where a way leads: the closest it passes to a place (its centre), going on for `length`.
float ClosestPass(glm::vec2 from, glm::vec2 way, glm::vec2 centre) {
  const float along = std::max(0.0f, glm::dot(centre - from, way));
  return glm::length(from + way * along - centre);
}

TEST(AutopilotWay, GoesRoundWhatIsInTheWayAndStraightOtherwise) {
  const glm::vec2 north{0.0f, 1.0f};
  const std::vector<KeepOff> lake{{{0.0f, 50.0f}, 20.0f}};
  struct Case {
    const char* what;
    glm::vec2 from;
    float distance;
    std::vector<KeepOff> keep_off;
    bool straight;
  };
  const Case cases[] = {
      {"nothing in the way", {0, 0}, 100, {}, true},
      {"a lake ahead", {0, 0}, 100, lake, false},
      {"a lake beyond the goal", {0, 0}, 20, lake, true},
      {"a lake off to the side", {30, 0}, 100, lake, true},
      {"a lake behind", {0, 90}, 100, lake, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const glm::vec2 way = app::Autopilot::WayAround(c.from, north, c.distance, c.keep_off);
    EXPECT_NEAR(glm::length(way), 1.0f, 1e-4f);
    if (c.straight) {
      EXPECT_GT(glm::dot(way, north), 0.9999f);
    } else {
      EXPECT_LT(glm::dot(way, north), 0.99f);
      EXPECT_GT(glm::dot(way, north), 0.0f);  // still on towards the goal
      EXPECT_GE(ClosestPass(c.from, way, c.keep_off[0].centre), c.keep_off[0].radius - 0.01f);
    }
  }
  // Inside a place, it heads out while making way towards the goal.
  const glm::vec2 out = app::Autopilot::WayAround({5.0f, 45.0f}, north, 100.0f, lake);
  EXPECT_GT(glm::dot(out, glm::normalize(glm::vec2(5.0f, -5.0f))), 0.0f);
  EXPECT_GT(out.y, -0.01f);
}

}  // namespace
