// The player's side of combat, as data: for each level and each target tag, which creature the
// tag stands for and its slot in PlayerCollision::Animals, the share of a creature's life bar
// one hit removes in that level, and how many kill record fields the level uses.
//
// PlayerCollision's contact handling (player_contact.cpp) reads this table: a tagged bump while
// the attack button is held lowers that creature's life; at zero it is killed and frozen, its
// carcass stops blocking a second later, its record field closes, and when every record field
// of the level is closed the level is won. Its minimap marker goes three seconds after that.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {
class SceneObject;
}

namespace game {

class HuntedCreature;
class PlayerCollision;

// PlayerCollision's creature fields, one per addressable creature class.
enum class HuntedField : uint8_t {
  kNone,
  kAnky,
  kAnky1,
  kComp,
  kComp1,
  kComp2,
  kDime,
  kDime1,
  kDime2,
  kDilo,
  kDilo1,
  kDilo2,
  kRaptor,
  kRaptor1,
  kPtera,
  kPtera1,
  kOvi,
  kOvi1,
  kTric,
  kTric1,
};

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

namespace contact_detail {
using F = HuntedField;
constexpr TagSlot _{};
}  // namespace contact_detail

// clang-format off
inline constexpr std::array<LevelSlots, 10> kSlotTable = [] {
  using namespace contact_detail;
  return std::array<LevelSlots, 10>{{
    //  "Enemy"          "Enemy1"         "Enemy2"          "Enemy3"          "Enemy4"        share  fields
    {{{{F::kAnky, 0},    {F::kAnky1, 1},  _,                _,                _}},            0.2f,  2},
    {{{{F::kComp, 2},    {F::kComp1, 3},  {F::kComp2, 4},   _,                _}},            0.25f, 3},
    {{{{F::kDime, 5},    {F::kDime1, 6},  {F::kDime2, 7},   _,                _}},            0.2f,  3},
    {{{{F::kDilo, 8},    {F::kDilo1, 9},  {F::kDilo2, 10},  _,                _}},            0.2f,  3},
    {{{{F::kRaptor, 11}, {F::kPtera, 12}, {F::kRaptor1, 13}, {F::kPtera1, 14}, _}},           0.2f,  4},
    {{{{F::kAnky, 15},   {F::kAnky1, 16}, {F::kComp2, 17},  _,                _}},            0.25f, 3},
    {{{{F::kDime, 18},   {F::kDime1, 19}, {F::kDime2, 20},  _,                _}},            0.2f,  3},
    {{{{F::kOvi, 21},    {F::kPtera, 22}, {F::kOvi1, 23},   {F::kPtera1, 24}, _}},            0.2f,  4},
    {{{{F::kRaptor, 25}, {F::kTric, 26},  {F::kRaptor1, 27}, {F::kTric1, 28}, _}},            0.2f,  4},
    // Level 9: "Enemy2" is the second dimetrodon, "Enemy4" the third.
    {{{{F::kDime, 29},   {F::kPtera, 30}, {F::kDime1, 31},  {F::kPtera1, 32}, {F::kDime2, 33}}}, 0.25f, 5},
  }};
}();
// clang-format on

// The level's row, or nullptr for a number outside 0 to 9.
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
