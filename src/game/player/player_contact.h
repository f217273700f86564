// The player's side of combat, as data read from the level records: for each level and each
// target tag, which creature the tag stands for and its slot in PlayerCollision::Animals, the
// share of a creature's life bar one hit removes in that level, and how many kill record fields
// the level uses.
//
// PlayerCollision's contact handling (player_contact.cpp) reads this table: a tagged bump while
// the attack button is held lowers that creature's life; at zero it is killed and frozen, its
// carcass stops blocking a second later, its record field closes, and when every record field
// of the level is closed the level is won. Its minimap marker goes three seconds after that.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "game/creatures/creature_members.h"
#include "game/level/level_catalogue.h"

namespace engine {
class SceneObject;
}

namespace game {

class HuntedCreature;
class PlayerCollision;

struct TagSlot {
  HuntedField field = HuntedField::kNone;  // kNone: the tag has no creature in the level
  int slot = -1;                           // entry of PlayerCollision::Animals
  bool empty() const { return field == HuntedField::kNone; }
};

inline constexpr int kContactTags = 5;
// The target tags, "Enemy" first: tag k closes kill record field k (player_state.h).
inline constexpr std::array<std::string_view, kContactTags> kContactTagNames = {
    "Enemy", "Enemy1", "Enemy2", "Enemy3", "Enemy4"};

struct LevelSlots {
  std::array<TagSlot, kContactTags> tags;
  float life_per_hit;  // share of a creature's life bar one hit removes
  int record_fields;   // the level is won when the first this many record fields are done
};

// The contact handling's table by level, read from the level records (level_catalogue.h).
inline constexpr auto kSlotTable = [] {
  std::array<LevelSlots, kLevels.size()> table{};
  for (size_t l = 0; l < kLevels.size(); ++l) {
    const LevelInfo& level = kLevels[l];
    for (size_t k = 0; k < kContactTags; ++k) {
      table[l].tags[k] = {level.targets[k].creature, level.targets[k].slot};
    }
    table[l].life_per_hit = level.life_per_hit;
    table[l].record_fields = level.target_count;
  }
  return table;
}();
static_assert(kContactTags == kMaxTargets, "one contact tag for each target of a level");

// The level's row, or nullptr for a number outside the level table.
constexpr const LevelSlots* SlotsOf(int level_no) {
  return (level_no >= 0 && level_no < static_cast<int>(kSlotTable.size()))
             ? &kSlotTable[static_cast<size_t>(level_no)]
             : nullptr;
}

// The cell for (level, tag k), or nullptr when the level or k is out of range or the tag has
// no creature there.
constexpr const TagSlot* SlotOf(int level_no, int k) {
  const LevelSlots* level = SlotsOf(level_no);
  if (level == nullptr || k < 0 || k >= kContactTags) return nullptr;
  const TagSlot& cell = level->tags[static_cast<size_t>(k)];
  return cell.empty() ? nullptr : &cell;
}

// The tag index of a touched object's tag, testing "Enemy4" down to "Enemy" (exact strings);
// -1 for any other tag.
constexpr int ContactTagIndex(std::string_view tag) {
  for (int k = kContactTags - 1; k >= 0; --k) {
    if (kContactTagNames[static_cast<size_t>(k)] == tag) return k;
  }
  return -1;
}

// The class name behind a field ("AnkyCollision" for kAnky), empty for kNone.
std::string_view HuntedFieldClass(HuntedField field);

// The creature PlayerCollision's field holds, or nullptr.
HuntedCreature* CreatureInField(const PlayerCollision& player, HuntedField field);

// Takes a creature object's markers off every minimap overlay of its scene (hidden ones
// too). Nothing happens when it has none any more.
void RemoveMinimapMarker(engine::SceneObject& creature);

}  // namespace game
