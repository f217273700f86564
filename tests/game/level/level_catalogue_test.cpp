// The ten-level catalogue and the kill record it is read with.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "game/level/level_catalogue.h"
#include "game/player/player_state.h"

namespace {

using game::LevelOf;

// The numbers an objective states ("the 2 Anky and 1 Comps" -> 3); 0 when it says "All".
int StatedCount(std::string_view objective) {
  int total = 0;
  for (size_t i = 0; i < objective.size(); ++i) {
    // The cast matters because isdigit is undefined for negative values, which a plain char can
    // hold.
    if (std::isdigit(static_cast<unsigned char>(objective[i])) == 0) continue;
    int n = 0;
    // Consumes a whole run of digits as one number and stops on the character after it. The outer
    // loop then skips that character, which is no digit, so nothing is lost: "2 Anky and 1 Comps"
    // adds 2, then 1.
    for (; i < objective.size() && std::isdigit(static_cast<unsigned char>(objective[i])) != 0;
         ++i) {
      n = n * 10 + (objective[i] - '0');
    }
    total += n;
  }
  return total;
}

TEST(LevelCatalogue, EachNumberFindsItsOwnRowOfTheTable) {
  ASSERT_EQ(game::Levels().size(), static_cast<size_t>(game::kLevelCount));
  for (int level = 0; level < game::kLevelCount; ++level) {
    // Addresses are compared, so LevelOf must return a reference into the table and not a copy,
    // and rows with equal contents cannot be mistaken for each other.
    EXPECT_EQ(&LevelOf(level), &game::Levels()[static_cast<size_t>(level)]) << level;
  }
  // The first level as the player meets it.
  EXPECT_EQ(LevelOf(0).objective, "Attack the 2 Anky and Kill them");
  EXPECT_EQ(LevelOf(0).time_limit, 180.0f);
}

TEST(LevelCatalogue, AnObjectiveThatCountsItsTargetsCountsTheLevelsSlots) {
  // Without this tally, a row that lost its number but said "All" would pass unnoticed through the
  // other branch.
  int counted = 0;
  for (int level = 0; level < game::kLevelCount; ++level) {
    const game::LevelInfo& info = LevelOf(level);
    SCOPED_TRACE("level " + std::to_string(level) + ": " + std::string(info.objective));
    EXPECT_EQ(info.objective.rfind("Attack the ", 0), 0u);
    const int stated = StatedCount(info.objective);
    if (stated == 0) {
      EXPECT_NE(info.objective.find("All"), std::string_view::npos);  // "the All Dimes"
    } else {
      EXPECT_EQ(stated, info.target_count);
      ++counted;
    }
  }
  EXPECT_EQ(counted, 3);  // levels 0, 1 and 5 say how many
}

TEST(LevelCatalogue, OnlyLevelZeroKeepsTheCharacterWhereTheScenePlacedIt) {
  for (int level = 0; level < game::kLevelCount; ++level) {
    EXPECT_EQ(LevelOf(level).moves_to_start_point, level != 0) << level;
  }
}

TEST(LevelCatalogue, MoreTargetsNeverMeanLessTimeAndPreyResumeAtARun) {
  for (const game::LevelInfo& a : game::Levels()) {
    EXPECT_GE(a.time_limit, 180.0f) << a.objective;
    EXPECT_GT(a.prey_speed, 0.0f) << a.objective;
    // Every pair comes up in both orders, so checking one direction is enough. Levels with equal
    // target counts may differ in time.
    for (const game::LevelInfo& b : game::Levels()) {
      if (a.target_count > b.target_count) {
        EXPECT_GE(a.time_limit, b.time_limit) << a.objective << " / " << b.objective;
      }
    }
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
  // Position i must hold slot i, so a gap, a repeat or two levels with swapped slots all fail
  // here.
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i], static_cast<int>(i));
}

TEST(LevelCatalogue, OnlyLevelNineHasFiveTargetsAndThreeHundredSeconds) {
  for (int level = 0; level < game::kLevelCount; ++level) {
    const bool nine = level == 9;
    // Comparing two booleans checks both directions at once: level 9 has five targets and no other
    // level does.
    EXPECT_EQ(LevelOf(level).target_count == 5, nine) << level;
    EXPECT_EQ(LevelOf(level).time_limit == 300.0f, nine) << level;
  }
  // Levels 2 and 6 share their objective but not their time, start point or targets.
  EXPECT_EQ(LevelOf(2).objective, LevelOf(6).objective);
  EXPECT_NE(LevelOf(2).time_limit, LevelOf(6).time_limit);
  EXPECT_NE(LevelOf(2).slots()[0], LevelOf(6).slots()[0]);
}

TEST(LevelCatalogue, NumbersOutsideTheTableGiveLevelZero) {
  // The list takes both neighbours of the valid range 0 to 9 and both ends of int. LevelOf falls
  // back instead of failing, so only IsLevelNumber can tell a real level 0 from a bad number.
  for (int bad : {-1, 10, 11, 42, INT_MAX, INT_MIN}) {
    EXPECT_FALSE(game::IsLevelNumber(bad)) << bad;
    EXPECT_EQ(&LevelOf(bad), &LevelOf(0)) << bad;
  }
  for (int good = 0; good < 10; ++good) EXPECT_TRUE(game::IsLevelNumber(good));
}

// --- Kill record ------------------------------------------------------------------------------

TEST(KillRecord, StartsAtOneZeroOneZeroOneWithEveryTargetOpen) {
  // The fields alternate in meaning: eat, eat2 and eat4 are open at 1, while eat1 and eat3 are
  // open at 0. A zero therefore does not mean "done" by itself, and code should ask IsTargetOpen.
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
  // Each done value is the opposite of the start value. CloseTarget writes it rather than
  // toggling, so a second kill report for the same target cannot reopen it.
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
  // An index outside the record reads as not open, the same answer a closed target gives.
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
  // With four targets eat3 counts too, and its start value 0 means open. The second argument thus
  // decides how many fields, taken from eat onwards, must be done.
  EXPECT_FALSE(game::AllTargetsDown(button, 4));
  // Level 0 uses eat and eat1 only.
  game::PlayerButton level0;
  level0.eat = 0;
  level0.eat1 = 1;
  EXPECT_TRUE(game::AllTargetsDown(level0, LevelOf(0).target_count));
}

// Tags match by exact case. An unknown tag gives -1, an index that CloseTarget ignores, so passing
// it on changes no field.
TEST(KillRecord, TagsMapToTheirFields) {
  EXPECT_EQ(game::KillRecordIndex("Enemy"), 0);
  EXPECT_EQ(game::KillRecordIndex("Enemy1"), 1);
  EXPECT_EQ(game::KillRecordIndex("Enemy4"), 4);
  EXPECT_EQ(game::KillRecordIndex("enemy"), -1);
  EXPECT_EQ(game::KillRecordIndex("Player"), -1);
}

}  // namespace
