// The 41 hunted creature classes as one table: for each class its species, the name of its
// life image field, its pose set, its bite damage, whether it shows "isIdle" from its creation,
// which end-of-level routine it runs, and what it adds to the common behaviour (the hyena pack,
// the crocodiles' bite counter). Everything else (the radii 24, 6 and 4, the 0.5 s check, the
// 0.5 s cool-down and end-of-level wait) is the same for every class.
//
// The classes themselves are in hunted_creatures.h; each is built from its row here.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "game/creatures/pose_sets.h"

namespace game {

// Which buttons the end-of-level routine hides. A: action buttons 0, 1 and 2. B: button 4
// alone while the player may eat, otherwise 0 and 1 with 3 in water or 2 on land.
enum class EndRoutine : uint8_t { kA, kB };

enum class MemberAddition : uint8_t {
  kNone,
  kPack,         // the three hyenas: a kill freezes the two living siblings too
  kBiteCounter,  // the two crocodiles: count attacking bites and log "HitPlayer: <count>"
};

struct CreatureMember {
  std::string_view class_name;
  std::string_view species;
  std::string_view life_field;
  PoseSetId pose_set;
  float bite_damage;  // share of the player's life bar one hurting bite removes
  bool idle_at_creation;
  EndRoutine end_routine;
  MemberAddition addition;
};

inline constexpr int kHuntedMemberCount = 41;

namespace member_detail {
using P = PoseSetId;
constexpr EndRoutine A = EndRoutine::kA;
constexpr EndRoutine B = EndRoutine::kB;
constexpr MemberAddition None = MemberAddition::kNone;
constexpr MemberAddition Pack = MemberAddition::kPack;
constexpr MemberAddition Bites = MemberAddition::kBiteCounter;
}  // namespace member_detail

// clang-format off
inline constexpr std::array<CreatureMember, kHuntedMemberCount> kHuntedMembers = [] {
  using namespace member_detail;
  return std::array<CreatureMember, kHuntedMemberCount>{{
    // class                 species     life field        pose set        bite    idle   end add
    {"AnkyCollision",       "Anky",      "ankyLife",      P::kAnky,      0.04f,  false, A, None},
    {"AnkyCollision1",      "Anky",      "ankyLife",      P::kAnky,      0.04f,  false, A, None},
    {"BearCollision",       "Bear",      "bearLife",      P::kBear,      0.1f,   false, A, None},
    {"BuffaloCollision1",   "Buffalo",   "buffaloLife",   P::kBuffalo,   0.06f,  false, B, None},
    {"BullCollision",       "Bull",      "bullLife",      P::kBuffalo,   0.06f,  false, A, None},
    {"CheetahCollision",    "Cheetah",   "cheetahLife",   P::kCheetah,   0.05f,  true,  B, None},
    {"CompCollision",       "Comp",      "compLife",      P::kComp,      0.04f,  true,  A, None},
    {"CompCollision1",      "Comp",      "compLife",      P::kComp,      0.04f,  true,  A, None},
    {"CompCollision2",      "Comp",      "compLife",      P::kComp,      0.04f,  true,  A, None},
    {"CrocodileCollision1", "Crocodile", "crocodileLife", P::kCrocodile, 0.07f,  false, B, Bites},
    {"CrocodileCollision2", "Crocodile", "crocodileLife", P::kCrocodile, 0.07f,  false, B, Bites},
    {"DiloCollision",       "Dilo",      "diloLife",      P::kDilo,      0.025f, true,  A, None},
    {"DiloCollision1",      "Dilo",      "diloLife",      P::kDilo,      0.025f, true,  A, None},
    {"DiloCollision2",      "Dilo",      "diloLife",      P::kDilo,      0.025f, true,  A, None},
    {"DimeCollision",       "Dime",      "dimeLife",      P::kDime,      0.02f,  true,  A, None},
    {"DimeCollision1",      "Dime",      "dimeLife",      P::kDime,      0.02f,  true,  A, None},
    {"DimeCollision2",      "Dime",      "dimeLife",      P::kDime,      0.02f,  true,  A, None},
    {"ElephantCollision",   "Elephant",  "elephantLife",  P::kElephant,  0.05f,  false, A, None},
    {"GiraffeCollision1",   "Giraffe",   "giraffeLife",   P::kGiraffe,   0.05f,  false, A, None},
    {"GiraffeCollision2",   "Giraffe",   "giraffeLife",   P::kGiraffe,   0.05f,  false, A, None},
    {"GorillaCollision",    "Gorilla",   "gorillaLife",   P::kGorilla,   0.05f,  true,  B, None},
    {"HippoCollision",      "Hippo",     "hippoLife",     P::kBear,      0.05f,  false, A, None},
    {"HyenaCollision",      "Hyena",     "hyenaLife",     P::kCheetah,   0.04f,  false, B, Pack},
    {"HyenaCollision1",     "Hyena",     "hyenaLife",     P::kCheetah,   0.04f,  false, B, Pack},
    {"HyenaCollision2",     "Hyena",     "hyenaLife",     P::kCheetah,   0.04f,  false, B, Pack},
    {"LionCollision",       "Lion",      "lionLife",      P::kLion,      0.06f,  false, B, None},
    {"LionessCollision",    "Lioness",   "lionessLife",   P::kLion,      0.05f,  false, B, None},
    {"LionessCollision1",   "Lioness",   "lionessLife",   P::kLion,      0.05f,  false, B, None},
    {"OviCollision",        "Ovi",       "oviLife",       P::kComp,      0.02f,  true,  A, None},
    {"OviCollision1",       "Ovi",       "oviLife",       P::kComp,      0.02f,  true,  A, None},
    {"PteraCollision",      "Ptera",     "pteraLife",     P::kPtera,     0.02f,  true,  A, None},
    {"PteraCollision1",     "Ptera",     "pteraLife",     P::kPtera,     0.02f,  true,  A, None},
    {"RaptorCollision",     "Raptor",    "raptorLife",    P::kComp,      0.02f,  true,  A, None},
    {"RaptorCollision1",    "Raptor",    "raptorLife",    P::kComp,      0.02f,  true,  A, None},
    {"RhinoCollision",      "Rhino",     "rhinoLife",     P::kBear,      0.08f,  false, A, None},
    {"StegCollision",       "Steg",      "stegLife",      P::kDime,      0.02f,  true,  A, None},
    {"StegCollision1",      "Steg",      "stegLife",      P::kDime,      0.02f,  true,  A, None},
    {"StegCollision2",      "Steg",      "stegLife",      P::kDime,      0.02f,  true,  A, None},
    {"TigerCollision",      "Tiger",     "tigerLife",     P::kCheetah,   0.05f,  false, B, None},
    {"TricCollision",       "Tric",      "tricLife",      P::kComp,      0.02f,  true,  A, None},
    {"TricCollision1",      "Tric",      "tricLife",      P::kComp,      0.02f,  true,  A, None},
  }};
}();
// clang-format on

// The row of a class, found while compiling; a name that is not in the table does not compile.
consteval int HuntedMemberIndex(std::string_view class_name) {
  for (int i = 0; i < kHuntedMemberCount; ++i) {
    if (kHuntedMembers[static_cast<size_t>(i)].class_name == class_name) return i;
  }
  throw "not a hunted creature class";
}

// The row of a class by name at run time, or nullptr.
constexpr const CreatureMember* FindHuntedMember(std::string_view class_name) {
  for (const CreatureMember& m : kHuntedMembers) {
    if (m.class_name == class_name) return &m;
  }
  return nullptr;
}

}  // namespace game
