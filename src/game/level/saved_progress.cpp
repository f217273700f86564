/*
 * Reads, advances and resets the stored level progress, and adds coins without overflow. Stored
 * progress and the buttons are separate: a full reset takes ResetProgress for the store and
 * LockLevelButtons for the screen.
 */
#include "game/level/saved_progress.h"

#include <climits>

#include "engine/core/scene_object.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/level/level_catalogue.h"

namespace game {

std::string CarKey(int character_index) {
  return "car" + std::to_string(character_index + 1);
}

int ReadLevelToPlay(const engine::PreferenceStore& prefs) {
  const int stored = prefs.GetInt(kLevelKey);
  return IsLevelNumber(stored) ? stored : 0;
}

int AddCoins(int balance, int coins) {
  // Widened before adding, since int overflow is undefined: INT_MAX + 600 is held exactly here,
  // then cut back to INT_MAX.
  const long long sum = static_cast<long long>(balance) + coins;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

int AdvanceLevel(engine::PreferenceStore& prefs, int level_no) {
  // The level to play and the highest unlocked level move on together.
  const engine::PreferenceStore::Batch advance(prefs);
  if (level_no <= kLevelCount - 2) {
    level_no = level_no + 1;
    prefs.SetInt(kLevelKey, level_no);
  }
  // Replaying level 2 with 6 unlocked stores 3 as the level to play and leaves 6 alone.
  if (prefs.GetInt(kSavedLevelKey) < level_no) prefs.SetInt(kSavedLevelKey, level_no);
  return level_no;
}

void ResetProgress(engine::PreferenceStore& prefs) {
  const engine::PreferenceStore::Batch reset(prefs);
  prefs.SetInt(kLevelKey, 0);
  prefs.SetInt(kSavedLevelKey, 0);
}

void LockLevelButtons(engine::SceneObject& container, int totallevel,
                      const engine::Sprite& levellock) {
  // The child count also bounds the loop: with totallevel 10 and four children, only children 1 to
  // 3 are locked.
  for (int i = 1; i < totallevel && static_cast<size_t>(i) < container.child_count(); ++i) {
    engine::SceneObject& child = *container.child(static_cast<size_t>(i));
    if (auto* image = child.Get<engine::Image>()) image->sprite = levellock;
    if (auto* button = child.Get<engine::Button>()) {
      button->sprite = levellock;
      button->interactable = false;
    }
  }
}

}  // namespace game
