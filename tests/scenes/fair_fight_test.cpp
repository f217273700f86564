// A creature that reaches the character keeps biting it, played in the level scene as the game
// builds it: the character runs at a creature wherever the level puts it, then stands still.
#include <gtest/gtest.h>

#include "crowd_sweep.h"
#include "game/level/level_catalogue.h"

namespace {

using crowd_sweep::LevelRun;
using crowd_sweep::Outcome;

TEST(FairFight, AnAnkyThatReachesACharacterStandingStillKeepsBitingIt) {
  LevelRun level(0, /*keep_alive=*/false);
  ASSERT_TRUE(level.ready());
  Outcome o;
  ASSERT_TRUE(level.RunAt(*level.creatures().front(), 4.0f, 20.0f, o));
  const float before = level.life();
  for (int frame = 0; frame < 600; ++frame) level.Frame({0.0f, 0.0f}, o);
  // A strike a second and 0.04 a bite: a steady loss, not one bite and then no more.
  EXPECT_GE(before - level.life(), 0.2f);
  EXPECT_GE(o.smallest_gap, -crowd_sweep::kGapTolerance);
}

TEST(FairFight, APlayerWhoDoesNothingAmongAttackingCreaturesIsKilledBeforeTheCountdownEnds) {
  for (int n = 0; n < game::kLevelCount; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    LevelRun level(n, /*keep_alive=*/false);
    ASSERT_TRUE(level.ready());
    Outcome o;
    ASSERT_TRUE(level.RunAt(*level.creatures().front(), 4.0f, 30.0f, o));
    const float limit = game::LevelOf(n).time_limit;
    for (int frame = 0; frame < static_cast<int>(limit * 60.0f) && !level.game().fail_canvas;
         ++frame) {
      level.Frame({0.0f, 0.0f}, o);
    }
    EXPECT_TRUE(level.game().fail_canvas);
    EXPECT_EQ(level.life(), 0.0f);
    EXPECT_GT(level.game().timer, 1.0f) << "the countdown ran out first";
  }
}

}  // namespace
