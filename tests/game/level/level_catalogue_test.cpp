// The ten-level catalogue and the kill record it is read with.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "game/level/level_catalogue.h"
#include "game/player/player_state.h"

namespace {

using game::LevelOf;

struct LevelRow {
  int level;
  float time_limit;
  bool moves;
  std::string objective;
  std::vector<int> slots;
  float prey_speed;
};

const std::vector<LevelRow>& Expected() {
  static const std::vector<LevelRow> rows = {
      {0, 180, false, "Attack the 2 Anky and Kill them", {0, 1}, 10},
      {1,
       180,
       true,
       "Attack the 3 Comps that are visible on the map and Kill them All",
       {2, 3, 4},
       10},
      {2,
       180,
       true,
       "Attack the All Dimes that are visible on the map and Kill them All",
       {5, 6, 7},
       10},
      {3,
       180,
       true,
       "Attack the All Dile that are visible on the map and Kill them All",
       {8, 9, 10},
       12},
      {4,
       240,
       true,
       "Attack the All Raptors and Pterous that are visible on the map and Kill them All",
       {11, 12, 13, 14},
       12},
      {5,
       180,
       true,
       "Attack the 2 Anky and 1 Comps that are visible on the map and Kill them All",
       {15, 16, 17},
       10},
      {6,
       210,
       true,
       "Attack the All Dimes that are visible on the map and Kill them All",
       {18, 19, 20},
       10},
      {7,
       240,
       true,
       "Attack the All Ovik and Pterous that are visible on the map and Kill them All",
       {21, 22, 23, 24},
       12},
      {8,
       240,
       true,
       "Attack the All Raptors and Trics that are visible on the map and Kill them All",
       {25, 26, 27, 28},
       12},
      {9,
       300,
       true,
       "Attack the All Dimes and Pterous that are visible on the map and Kill them All",
       {29, 30, 31, 32, 33},
       12},
  };
  return rows;
}

TEST(LevelCatalogue, EveryLevelHasItsTimeStartObjectiveSlotsAndPreySpeed) {
  ASSERT_EQ(game::Levels().size(), 10u);
  for (const LevelRow& row : Expected()) {
    SCOPED_TRACE("level " + std::to_string(row.level));
    const game::LevelInfo& info = LevelOf(row.level);
    EXPECT_EQ(&info, &game::Levels()[static_cast<size_t>(row.level)]);
    EXPECT_EQ(info.time_limit, row.time_limit);
    EXPECT_EQ(info.moves_to_start_point, row.moves);
    EXPECT_EQ(std::string(info.objective), row.objective);
    EXPECT_EQ(std::vector<int>(info.slots().begin(), info.slots().end()), row.slots);
    EXPECT_EQ(info.prey_speed, row.prey_speed);
  }
}

TEST(LevelCatalogue, SlotsCoverTheThirtyFourAnimalsOnceInOrder) {
  std::vector<int> all;
  for (const game::LevelInfo& info : game::Levels()) {
    EXPECT_GE(info.target_count, 2);
    EXPECT_LE(info.target_count, game::kMaxTargets);
    all.insert(all.end(), info.slots().begin(), info.slots().end());
  }
  ASSERT_EQ(all.size(), static_cast<size_t>(game::PlayerCollision::kAnimalSlots));
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i], static_cast<int>(i));
}

TEST(LevelCatalogue, OnlyLevelNineHasFiveTargetsAndThreeHundredSeconds) {
  for (int level = 0; level < game::kLevelCount; ++level) {
    const bool nine = level == 9;
    EXPECT_EQ(LevelOf(level).target_count == 5, nine) << level;
    EXPECT_EQ(LevelOf(level).time_limit == 300.0f, nine) << level;
  }
  // Levels 2 and 6 share their objective but not their time, start point or targets.
  EXPECT_EQ(LevelOf(2).objective, LevelOf(6).objective);
  EXPECT_NE(LevelOf(2).time_limit, LevelOf(6).time_limit);
  EXPECT_NE(LevelOf(2).slots()[0], LevelOf(6).slots()[0]);
}

TEST(LevelCatalogue, NumbersOutsideTheTableGiveLevelZero) {
  for (int bad : {-1, 10, 11, 42, INT_MAX, INT_MIN}) {
    EXPECT_FALSE(game::IsLevelNumber(bad)) << bad;
    EXPECT_EQ(&LevelOf(bad), &LevelOf(0)) << bad;
  }
  for (int good = 0; good < 10; ++good) EXPECT_TRUE(game::IsLevelNumber(good));
}

// --- Kill record ------------------------------------------------------------------------------

TEST(KillRecord, StartsAtOneZeroOneZeroOneWithEveryTargetOpen) {
  game::PlayerButton button;
  EXPECT_EQ(button.eat, 1);
  EXPECT_EQ(button.eat1, 0);
  EXPECT_EQ(button.eat2, 1);
  EXPECT_EQ(button.eat3, 0);
  EXPECT_EQ(button.eat4, 1);
  for (int k = 0; k < game::kKillRecordSize; ++k) EXPECT_TRUE(game::IsTargetOpen(button, k)) << k;
  EXPECT_FALSE(button.isAttack || button.isSwimWalk || button.isCreeping || button.isWalk ||
               button.isEating);
}

TEST(KillRecord, ClosingFlipsToTheDoneValueOnceAndOutOfRangeIsIgnored) {
  game::PlayerButton button;
  const int done[] = {0, 1, 0, 1, 0};
  for (int k = 0; k < game::kKillRecordSize; ++k) {
    game::CloseTarget(button, k);
    game::CloseTarget(button, k);  // writing the done value again changes nothing
    EXPECT_EQ(button.*game::kKillRecord[static_cast<size_t>(k)].field, done[k]) << k;
    EXPECT_FALSE(game::IsTargetOpen(button, k)) << k;
  }
  game::PlayerButton fresh;
  game::CloseTarget(fresh, -1);
  game::CloseTarget(fresh, 5);
  EXPECT_EQ(std::vector<int>({fresh.eat, fresh.eat1, fresh.eat2, fresh.eat3, fresh.eat4}),
            std::vector<int>({1, 0, 1, 0, 1}));
  EXPECT_FALSE(game::IsTargetOpen(fresh, 5));
}

TEST(KillRecord, ALevelOfThreeTagsIsWonOnItsThreeFieldsAlone) {
  game::PlayerButton button;
  EXPECT_FALSE(game::AllTargetsDown(button, 3));
  button.eat = 0;
  button.eat1 = 1;
  EXPECT_FALSE(game::AllTargetsDown(button, 3));
  button.eat2 = 0;
  EXPECT_TRUE(game::AllTargetsDown(button, 3));  // eat3 and eat4 still at their start values
  EXPECT_FALSE(game::AllTargetsDown(button, 4));
  // Level 0 uses eat and eat1 only.
  game::PlayerButton level0;
  level0.eat = 0;
  level0.eat1 = 1;
  EXPECT_TRUE(game::AllTargetsDown(level0, LevelOf(0).target_count));
}

TEST(KillRecord, TagsMapToTheirFields) {
  EXPECT_EQ(game::KillRecordIndex("Enemy"), 0);
  EXPECT_EQ(game::KillRecordIndex("Enemy1"), 1);
  EXPECT_EQ(game::KillRecordIndex("Enemy4"), 4);
  EXPECT_EQ(game::KillRecordIndex("enemy"), -1);
  EXPECT_EQ(game::KillRecordIndex("Player"), -1);
}

}  // namespace
