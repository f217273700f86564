// The preference keys of the saved progress and the operations the screens share on them.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/level/saved_progress.h"

namespace {

using engine::PreferenceStore;

TEST(SavedProgress, CoinsAddUpAndStopAtTheLargestInt) {
  struct Case {
    int balance;
    int coins;
    int expected;
  };
  // The sum is held at both ends of int. INT_MAX - 600 plus 600 just fits, while INT_MAX - 599
  // plus 600 would be one too many and stays at the maximum; INT_MIN plus -1 stays at the minimum.
  // A negative balance is simply added to: -500 + 600 = 100.
  const Case cases[] = {
      {0, 600, 600},
      {1000, 600, 1600},
      {INT_MAX - 600, 600, INT_MAX},
      {INT_MAX - 599, 600, INT_MAX},
      {INT_MAX - 1, 600, INT_MAX},
      {INT_MAX, 600, INT_MAX},
      {-500, 600, 100},
      {INT_MIN, -1, INT_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game::AddCoins(c.balance, c.coins), c.expected) << c.balance << " + " << c.coins;
  }
}

TEST(SavedProgress, LevelToPlayOutsideZeroToNineReadsAsZero) {
  auto prefs = PreferenceStore::OpenInMemory();
  EXPECT_EQ(game::ReadLevelToPlay(*prefs), 0);  // never written
  for (int level = 0; level <= 9; ++level) {
    prefs->SetInt("Level", level);
    EXPECT_EQ(game::ReadLevelToPlay(*prefs), level);
  }
  // Anything outside the range reads as level 0, but the stored number stays as it was, so a
  // caller looking at the raw key can still see the bad value.
  for (int bad : {-1, 10, 99, INT_MAX, INT_MIN}) {
    prefs->SetInt("Level", bad);
    EXPECT_EQ(game::ReadLevelToPlay(*prefs), 0) << bad;
    EXPECT_EQ(prefs->GetInt("Level"), bad) << "reading does not rewrite the key";
  }
}

TEST(SavedProgress, AdvanceMovesTheLevelOnAndRaisesTheUnlockedLevel) {
  struct Case {
    int level_no;
    int saved_before;  // -1: never written
    int level_after;   // -1: never written
    int saved_after;
  };
  // SavedLevel ends as the larger of its old value and the level returned: 3 with 7 saved keeps 7,
  // while 9 with 3 saved rises to 9 although "Level" is not written.
  const Case cases[] = {
      {3, -1, 4, 4},                               // fresh store
      {3, 2, 4, 4},                                // raised
      {3, 7, 4, 7},                                // a higher unlocked level is kept
      {8, 8, 9, 9},  {0, 0, 1, 1}, {9, 9, -1, 9},  // after level 9 "Level" keeps its value
      {9, 3, -1, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level_no);
    auto prefs = PreferenceStore::OpenInMemory();
    // "Level" is deliberately not set up here, so HasKey below tells whether AdvanceLevel wrote
    // it.
    if (c.saved_before >= 0) prefs->SetInt("SavedLevel", c.saved_before);
    const int next = game::AdvanceLevel(*prefs, c.level_no);
    // Levels 0 to 8 return the next number; level 9 is the last one and returns itself.
    EXPECT_EQ(next, c.level_no <= 8 ? c.level_no + 1 : c.level_no);
    EXPECT_EQ(prefs->HasKey("Level"), c.level_after >= 0);
    if (c.level_after >= 0) {
      EXPECT_EQ(prefs->GetInt("Level"), c.level_after);
    }
    EXPECT_EQ(prefs->GetInt("SavedLevel"), c.saved_after);
  }
}

TEST(SavedProgress, ResetClearsTheLevelsAndKeepsCoinsAndCharacters) {
  auto prefs = PreferenceStore::OpenInMemory();
  // Both levels start above zero because a key that was never written also reads as 0.
  prefs->SetInt("Level", 6);
  prefs->SetInt("SavedLevel", 8);
  prefs->SetInt("TotalScore", 4321);
  // The keys are written through CarKey but read back by their literal names, so a change of the
  // key format fails here too.
  for (int c = 0; c < 4; ++c) prefs->SetInt(game::CarKey(c), 1);
  game::ResetProgress(*prefs);
  EXPECT_EQ(prefs->GetInt("Level"), 0);
  EXPECT_EQ(prefs->GetInt("SavedLevel"), 0);
  EXPECT_EQ(prefs->GetInt("TotalScore"), 4321);
  for (const char* key : {"car1", "car2", "car3", "car4"}) EXPECT_EQ(prefs->GetInt(key), 1) << key;
}

// The index counts from zero and the key from one. These names are what an existing store holds,
// so renumbering them would detach characters already unlocked.
TEST(SavedProgress, CarKeysNumberTheCharactersFromOne) {
  EXPECT_EQ(game::CarKey(0), "car1");
  EXPECT_EQ(game::CarKey(3), "car4");
}

TEST(SavedProgress, RelockingLeavesTheFirstButtonPlayable) {
  engine::Engine e;
  e.registry().Register("T", [](engine::Scene& s) {
    engine::SceneObject& container = s.Create("Container");
    for (int i = 0; i < 10; ++i) {
      engine::SceneObject& b = container.AddChild("Level" + std::to_string(i));
      // Every button starts out unlocked, so a lock sprite or a disabled button found later can
      // only come from LockLevelButtons.
      b.Add<engine::Image>().sprite = {"unlocked"};
      b.Add<engine::Button>().sprite = {"unlocked"};
    }
  });
  ASSERT_TRUE(e.LoadNow("T"));
  engine::SceneObject& container = *e.scene()->Find("Container");
  game::LockLevelButtons(container, 10, engine::Sprite{"levellock"});
  for (size_t i = 0; i < 10; ++i) {
    // Buttons are reached by their position in the container, not by name, so the order in which
    // they were added decides which one stays playable.
    engine::SceneObject& b = *container.child(i);
    const bool locked = i >= 1;
    EXPECT_EQ(b.Get<engine::Image>()->sprite.name, locked ? "levellock" : "unlocked") << i;
    EXPECT_EQ(b.Get<engine::Button>()->interactable, !locked) << i;
  }
  // A count larger than the container stops at its last child.
  game::LockLevelButtons(container, 50, engine::Sprite{"levellock"});
}

}  // namespace
