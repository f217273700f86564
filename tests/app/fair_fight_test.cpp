// The hunt as a fair fight, through the real binary: a crowd of creatures never holds the
// character still. (That their bites keep coming is played in-process in
// tests/scenes/fair_fight_test.cpp, which steers at the creatures wherever a level puts them.)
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
  // Level 4 as the default seed lays it out: run west into the raptor pair's ground (the stick
  // held left runs west all the way while the camera swings round behind the run), stand among
  // the raptors while they gather (three seconds: with the pack that guards them, longer kills),
  // then pull back.
  const GameRun run = RunLevel(4,
                               "until-active Instruction 10\n"
                               "click StartOk\n"
                               "stick -1 0\n"
                               "wait 8.2\n"
                               "stick 0 0\n"
                               "wait 3\n"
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

}  // namespace
