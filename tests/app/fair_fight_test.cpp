// The hunt as a fair fight, through the real binary: a crowd of creatures never holds the
// character still, and a creature that reaches the character keeps biting it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

using testing_support::GameRun;
using testing_support::JsonValue;
using testing_support::RunGame;
using testing_support::TempDir;

GameRun RunLevel(int level, const std::string& script) {
  TempDir data;
  return RunGame({"--headless", "--scene", "MainScene", "--ads", "offline", "--pref",
                  "Level=" + std::to_string(level)},
                 script, data.str());
}

// Where the object tagged `tag` stands in a dump (x, z), or nothing.
std::vector<double> Where(const JsonValue& dump, const std::string& tag) {
  for (const JsonValue& t : dump["tagged"].array) {
    if (t["tag"].str() == tag) return {t["pos"][0].number, t["pos"][2].number};
  }
  return {};
}

double Apart(const std::vector<double>& a, const std::vector<double>& b) {
  return std::hypot(a[0] - b[0], a[1] - b[1]);
}

TEST(FairFight, ACrowdThatGatheredRoundTheCharacterDoesNotHoldItWhenItWalksAway) {
  // Level 4: run north into the raptor pack's woods, stand among the raptors while they
  // gather, then pull back.
  const GameRun run = RunLevel(4,
                               "until-active Instruction 10\n"
                               "click StartOk\n"
                               "stick 0 1\n"
                               "wait 15.6\n"
                               "stick 0 0\n"
                               "wait 6\n"
                               "dump\n"
                               "stick 0 -1\n"
                               "wait 3\n"
                               "dump\n"
                               "quit\n");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 2u);
  const auto stood = Where(dumps[0], "Player");
  const auto after = Where(dumps[1], "Player");
  ASSERT_EQ(stood.size(), 2u);
  // The creatures had reached it ...
  int near = 0;
  for (const JsonValue& t : dumps[0]["tagged"].array) {
    if (t["tag"].str().rfind("Enemy", 0) != 0) continue;
    near += Apart(Where(dumps[0], t["tag"].str()), stood) < 3.0 ? 1 : 0;
  }
  EXPECT_GE(near, 2);
  // ... and it got away all the same.
  EXPECT_GE(Apart(stood, after), 10.0);
}

TEST(FairFight, AnAnkyThatReachesACharacterStandingStillKeepsBitingIt) {
  // Level 0: run up to the first ankylosaur (north-north-west of the start) and stand still.
  const GameRun run = RunLevel(0,
                               "until-active Instruction 10\n"
                               "click StartOk\n"
                               "stick -0.334 0.942\n"
                               "wait 2.3\n"
                               "stick 0 0\n"
                               "wait 0.5\n"
                               "dump\n"
                               "wait 10\n"
                               "dump\n"
                               "quit\n");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_LT(Apart(Where(dumps[0], "Enemy"), Where(dumps[0], "Player")), 6.0);
  const double before = dumps[0]["fills"]["playerLife"].number;
  const double after = dumps[1]["fills"]["playerLife"].number;
  // One bite of 0.04 a strike, a strike a second: a steady loss, not one bite and then none.
  EXPECT_GE(before - after, 0.2);
}

TEST(FairFight, APlayerWhoDoesNothingAmongAttackingCreaturesIsKilledBeforeTheCountdownEnds) {
  // Level 4 (240 s): run in among the raptors and pterosaurs and let them bite.
  const GameRun run = RunLevel(4,
                               "until-active Instruction 10\n"
                               "click StartOk\n"
                               "stick 0.174 0.985\n"
                               "wait 2.2\n"
                               "stick 0 0\n"
                               "until-active Fail 235\n"
                               "dump\n"
                               "quit\n");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text << run.trace_text.substr(0, 2000);
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0]["fills"]["playerLife"].number, 0.0);
  EXPECT_NE(dumps[0]["texts"]["Timer"].str(), " 00 : 00");
}

}  // namespace
