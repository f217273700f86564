/*
 * Lends out the constant level table without copying records.
 */
#include "game/level/level_catalogue.h"

namespace game {

const LevelInfo& LevelOf(int level_no) {
  // Tested while still signed; -1 cast to size_t would be huge.
  return kLevels[IsLevelNumber(level_no) ? static_cast<size_t>(level_no) : 0];
}

std::span<const LevelInfo, kLevelCount> Levels() {
  return kLevels;
}

}  // namespace game
