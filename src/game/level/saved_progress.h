// The progress the game keeps in the preference store, and the operations on it that several
// screens share. Every value is an int; a key never written reads 0.
//
//   "TotalScore"      the coin balance
//   "SavedLevel"      the highest unlocked level (0 to 9; never lowered except by a reset)
//   "Level"           the level the level scene will play (0 to 9)
//   "car1".."car4"    unlock state of shop characters 0 to 3 (the shop's marker once unlocked)
//
// The short-lived state passed between screens lives in static fields of the screen classes
// (game_statics.h lists them).
#pragma once

#include <string>

namespace engine {
class PreferenceStore;
class SceneObject;
struct Sprite;
}  // namespace engine

namespace game {

inline constexpr const char* kTotalScoreKey = "TotalScore";
inline constexpr const char* kSavedLevelKey = "SavedLevel";
inline constexpr const char* kLevelKey = "Level";

// Coins a won level banks.
inline constexpr int kLevelScore = 600;

// "car" followed by the digit character_index + 1: "car1" for character 0.
std::string CarKey(int character_index);

// The level to play as stored under "Level". A value outside 0 to 9 (left by an older or
// damaged build) reads as level 0.
int ReadLevelToPlay(const engine::PreferenceStore& prefs);

// balance + coins, stopping at the largest int instead of overflowing (and at the smallest for
// a negative sum).
int AddCoins(int balance, int coins);

// The advance after a won or skipped level: a level number of 8 or less moves on by one and is
// stored under "Level" (after level 9 the key keeps its value); "SavedLevel" is then raised to
// the new number if it was lower. Returns the new level number.
int AdvanceLevel(engine::PreferenceStore& prefs, int level_no);

// The reset offered by the main menu and the level selection: "Level" and "SavedLevel" become
// 0; coins and unlocked characters are kept.
void ResetProgress(engine::PreferenceStore& prefs);

// The relocking that goes with a reset: children 1 to `totallevel` - 1 of `container` show
// `levellock` and their push buttons are disabled; child 0 stays playable.
void LockLevelButtons(engine::SceneObject& container, int totallevel,
                      const engine::Sprite& levellock);

}  // namespace game
