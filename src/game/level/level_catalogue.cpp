/*
 * Keeps the level data in one constant table and hands out read-only references to it, so callers
 * never copy or own a row. A row's position is its level number, so inserting or moving a row
 * renumbers the levels after it.
 */
#include "game/level/level_catalogue.h"

namespace game {

namespace {

// Each count must match the slots listed beside it, since the unused tail is zero-filled: {0, 1}
// is held as {0, 1, 0, 0, 0}, and a count of 3 would name slot 0 twice.
constexpr std::array<LevelInfo, kLevelCount> kLevels{{
    {180.0f, false, "Attack the 2 Anky and Kill them", {0, 1}, 2, 10.0f},
    {180.0f,
     true,
     "Attack the 3 Comps that are visible on the map and Kill them All",
     {2, 3, 4},
     3,
     10.0f},
    {180.0f,
     true,
     "Attack the All Dimes that are visible on the map and Kill them All",
     {5, 6, 7},
     3,
     10.0f},
    {180.0f,
     true,
     "Attack the All Dile that are visible on the map and Kill them All",
     {8, 9, 10},
     3,
     12.0f},
    {240.0f,
     true,
     "Attack the All Raptors and Pterous that are visible on the map and Kill them All",
     {11, 12, 13, 14},
     4,
     12.0f},
    {180.0f,
     true,
     "Attack the 2 Anky and 1 Comps that are visible on the map and Kill them All",
     {15, 16, 17},
     3,
     10.0f},
    {210.0f,
     true,
     "Attack the All Dimes that are visible on the map and Kill them All",
     {18, 19, 20},
     3,
     10.0f},
    {240.0f,
     true,
     "Attack the All Ovik and Pterous that are visible on the map and Kill them All",
     {21, 22, 23, 24},
     4,
     12.0f},
    {240.0f,
     true,
     "Attack the All Raptors and Trics that are visible on the map and Kill them All",
     {25, 26, 27, 28},
     4,
     12.0f},
    {300.0f,
     true,
     "Attack the All Dimes and Pterous that are visible on the map and Kill them All",
     {29, 30, 31, 32, 33},
     5,
     12.0f},
}};

}  // namespace

const LevelInfo& LevelOf(int level_no) {
  // The test runs before the cast, which would turn -1 into a huge index.
  return kLevels[IsLevelNumber(level_no) ? static_cast<size_t>(level_no) : 0];
}

std::span<const LevelInfo, kLevelCount> Levels() {
  return kLevels;
}

}  // namespace game
