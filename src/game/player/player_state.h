// The player state shared by the components of a level: the two state components, the kill
// record that decides when a level's targets are all down, and the character the player plays.
//
// The k-th target of a level (k = 0 to 4) is the creature tagged "Enemy", "Enemy1", "Enemy2",
// "Enemy3" or "Enemy4" in that level; its state is the matching field of PlayerButton's kill
// record. A target is open while its field holds its start value and closed once it holds its
// done value:
//
//   tag      field  start  done
//   Enemy    eat    1      0
//   Enemy1   eat1   0      1
//   Enemy2   eat2   1      0
//   Enemy3   eat3   0      1
//   Enemy4   eat4   1      0
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "game/player/player_button.h"
#include "game/player/player_collision.h"

namespace game {

struct KillRecordEntry {
  std::string_view tag;
  int PlayerButton::*field;
  int start;
  int done;
};

inline constexpr int kKillRecordSize = 5;

inline constexpr std::array<KillRecordEntry, kKillRecordSize> kKillRecord{{
    {"Enemy", &PlayerButton::eat, 1, 0},
    {"Enemy1", &PlayerButton::eat1, 0, 1},
    {"Enemy2", &PlayerButton::eat2, 1, 0},
    {"Enemy3", &PlayerButton::eat3, 0, 1},
    {"Enemy4", &PlayerButton::eat4, 1, 0},
}};

// The index in the kill record of a target tag, or -1 for any other tag.
int KillRecordIndex(std::string_view tag);

// True while target `k` (0 to 4) still holds its start value. Any other `k` reads as closed.
bool IsTargetOpen(const PlayerButton& button, int k);

// Writes the done value of target `k` (0 to 4); writing it again changes nothing, and any
// other `k` is ignored.
void CloseTarget(PlayerButton& button, int k);

// True when the first `count` targets (the ones a level uses) all hold their done values.
// Targets beyond `count` are not looked at.
bool AllTargetsDown(const PlayerButton& button, int count);

// The character the player plays, as an index into a scene's list of `characters` (one per
// shop index): the shop's stored selection, InAppurchase::count, which outlives scenes. Empty
// when that number names none of them (a damaged store, or a scene with fewer characters).
// Components reach the selection here rather than through the shop.
std::optional<size_t> SelectedCharacter(size_t characters);

// The shop index of the character the player plays, as stored (InAppurchase::count).
int SelectedCharacterNumber();

// A life bar that reads empty is empty. Hits and bites are taken off in single precision, so
// shares that do not divide 1 exactly leave a crumb: five hits of 0.2 leave about 3e-8, fifty
// bites of 0.02 about 4e-7. A bar drawn as empty must mean a kill, so anything below this
// (far less than a pixel of any bar) counts as none left.
inline constexpr float kEmptyBar = 1e-4f;
inline bool IsBarEmpty(float fill) {
  return fill < kEmptyBar;
}

}  // namespace game
