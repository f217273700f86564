// The character is never held by a crowd of creatures, and no creature's body passes into the
// character's: a fixed try per level here; the whole sweep with tools/crowd_sweep.sh.
#include <gtest/gtest.h>

#include <cstdio>

#include "crowd_sweep.h"

namespace {

using crowd_sweep::Describe;
using crowd_sweep::kGapTolerance;
using crowd_sweep::Try;

TEST(CrowdSweep, InEveryLevelTheCharacterWalksAwayFromTheCreaturesAndNoBodyPassesIntoIt) {
  for (int level = 1; level <= 9; ++level) {
    Try t;
    t.level = level;
    t.creature = level % 3;
    t.stop_seconds = 5.0f;
    t.away_degrees = level % 2 == 0 ? 30.0f : -30.0f;
    const crowd_sweep::Outcome o = crowd_sweep::Run(t);
    SCOPED_TRACE(Describe(t, o));
    EXPECT_FALSE(o.pinned());
    EXPECT_GE(o.smallest_gap, -kGapTolerance);
  }
}

// The whole sweep, 324 tries: run it with tools/crowd_sweep.sh.
TEST(CrowdSweep, DISABLED_FullSweep) {
  int pinned = 0;
  int overlapping = 0;
  int crowded = 0;
  int touching = 0;
  float smallest = 1e9f;
  float least_moved = 1e9f;
  const auto tries = crowd_sweep::FullSweep();
  for (const Try& t : tries) {
    const crowd_sweep::Outcome o = crowd_sweep::Run(t);
    pinned += o.pinned() ? 1 : 0;
    overlapping += o.smallest_gap < -kGapTolerance ? 1 : 0;
    crowded += o.creatures_near >= 2 ? 1 : 0;
    touching += o.creatures_near >= 1 ? 1 : 0;
    smallest = std::min(smallest, o.smallest_gap);
    least_moved = std::min(least_moved, o.moved_away);
    if (o.pinned() || o.smallest_gap < -kGapTolerance) ADD_FAILURE() << Describe(t, o);
  }
  std::printf(
      "crowd sweep: %zu tries, %d pinned, %d with bodies closer than the radii less %.2f, "
      "%d with a creature and %d with two or more within 4 units at the turn; smallest gap "
      "%+.3f, least distance walked away %.1f units\n",
      tries.size(), pinned, overlapping, kGapTolerance, touching, crowded, smallest, least_moved);
}

}  // namespace
