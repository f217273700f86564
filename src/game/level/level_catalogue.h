// The ten levels of the level scene, as a fixed table: time limit, start point, objective text,
// target slots (entries of PlayerCollision::Animals) and the prey speed given back on resume.
//
// Every level's content is child number `level_no` of GameManager::Levels; its start point is
// GameManager::PlayerCols[level_no], except level 0, which keeps the character where the scene
// placed it. The k-th target slot of a level is the creature tagged with the k-th tag of the
// kill record (player_state.h).
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace game {

inline constexpr int kLevelCount = 10;
inline constexpr int kMaxTargets = 5;

struct LevelInfo {
  float time_limit;            // seconds
  bool moves_to_start_point;   // false: the character keeps its scene position
  std::string_view objective;  // shown on the instruction panel
  std::array<int, kMaxTargets> slot_table;
  int target_count;  // how many entries of slot_table are used
  float prey_speed;  // agent speed of the targets on resume

  std::span<const int> slots() const {
    return std::span<const int>(slot_table.data(), static_cast<size_t>(target_count));
  }
};

// True for 0 to 9.
constexpr bool IsLevelNumber(int level_no) {
  return level_no >= 0 && level_no < kLevelCount;
}

// The level of that number. A number outside 0 to 9 (an older or damaged store) gives level 0,
// so nothing ever indexes past the tables.
const LevelInfo& LevelOf(int level_no);

// The whole table, by level number.
std::span<const LevelInfo, kLevelCount> Levels();

}  // namespace game
