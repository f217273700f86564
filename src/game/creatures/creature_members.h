// The hunted creature classes as one table, one row a class: its species, the name of its life
// image field, its pose set, its bite damage, whether it shows "isIdle" from its creation, which
// end-of-level routine it runs, and what it adds to the common behaviour (the hyena pack, the
// crocodiles' bite counter). Everything else (the radii 24, 6 and 4, the 0.5 s check, the 0.5 s
// cool-down and end-of-level wait) is the same for every class.
//
// Each row gives its class too (hunted_creatures.h declares them all from this table), and the
// creatures the player's contact handling can address by a field (PlayerCollision::Anky, ...)
// are listed once below it. A new hunted kind is its rows here, its look
// (scenes/models/hunted_looks.cpp) and, if it moves in a new way, its pose set (pose_sets.h).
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

// X(Class, species, lifeField, pose set, bite damage, idle at creation, end routine, addition)
// clang-format off
#define SCARNFOLD_HUNTED_MEMBERS(X) \
  X(AnkyCollision,       Anky,      ankyLife,       kAnky,      0.04f,  false, A, None) \
  X(AnkyCollision1,      Anky,      ankyLife,       kAnky,      0.04f,  false, A, None) \
  X(BearCollision,       Bear,      bearLife,       kBear,      0.1f,   false, A, None) \
  X(BuffaloCollision1,   Buffalo,   buffaloLife,    kBuffalo,   0.06f,  false, B, None) \
  X(BullCollision,       Bull,      bullLife,       kBuffalo,   0.06f,  false, A, None) \
  X(CheetahCollision,    Cheetah,   cheetahLife,    kCheetah,   0.05f,  true,  B, None) \
  X(CompCollision,       Comp,      compLife,       kComp,      0.04f,  true,  A, None) \
  X(CompCollision1,      Comp,      compLife,       kComp,      0.04f,  true,  A, None) \
  X(CompCollision2,      Comp,      compLife,       kComp,      0.04f,  true,  A, None) \
  X(CrocodileCollision1, Crocodile, crocodileLife,  kCrocodile, 0.07f,  false, B, Bites) \
  X(CrocodileCollision2, Crocodile, crocodileLife,  kCrocodile, 0.07f,  false, B, Bites) \
  X(DiloCollision,       Dilo,      diloLife,       kDilo,      0.025f, true,  A, None) \
  X(DiloCollision1,      Dilo,      diloLife,       kDilo,      0.025f, true,  A, None) \
  X(DiloCollision2,      Dilo,      diloLife,       kDilo,      0.025f, true,  A, None) \
  X(DimeCollision,       Dime,      dimeLife,       kDime,      0.02f,  true,  A, None) \
  X(DimeCollision1,      Dime,      dimeLife,       kDime,      0.02f,  true,  A, None) \
  X(DimeCollision2,      Dime,      dimeLife,       kDime,      0.02f,  true,  A, None) \
  X(ElephantCollision,   Elephant,  elephantLife,   kElephant,  0.05f,  false, A, None) \
  X(GiraffeCollision1,   Giraffe,   giraffeLife,    kGiraffe,   0.05f,  false, A, None) \
  X(GiraffeCollision2,   Giraffe,   giraffeLife,    kGiraffe,   0.05f,  false, A, None) \
  X(GorillaCollision,    Gorilla,   gorillaLife,    kGorilla,   0.05f,  true,  B, None) \
  X(HippoCollision,      Hippo,     hippoLife,      kBear,      0.05f,  false, A, None) \
  X(HyenaCollision,      Hyena,     hyenaLife,      kCheetah,   0.04f,  false, B, Pack) \
  X(HyenaCollision1,     Hyena,     hyenaLife,      kCheetah,   0.04f,  false, B, Pack) \
  X(HyenaCollision2,     Hyena,     hyenaLife,      kCheetah,   0.04f,  false, B, Pack) \
  X(LionCollision,       Lion,      lionLife,       kLion,      0.06f,  false, B, None) \
  X(LionessCollision,    Lioness,   lionessLife,    kLion,      0.05f,  false, B, None) \
  X(LionessCollision1,   Lioness,   lionessLife,    kLion,      0.05f,  false, B, None) \
  X(OviCollision,        Ovi,       oviLife,        kComp,      0.02f,  true,  A, None) \
  X(OviCollision1,       Ovi,       oviLife,        kComp,      0.02f,  true,  A, None) \
  X(PteraCollision,      Ptera,     pteraLife,      kPtera,     0.02f,  true,  A, None) \
  X(PteraCollision1,     Ptera,     pteraLife,      kPtera,     0.02f,  true,  A, None) \
  X(RaptorCollision,     Raptor,    raptorLife,     kComp,      0.02f,  true,  A, None) \
  X(RaptorCollision1,    Raptor,    raptorLife,     kComp,      0.02f,  true,  A, None) \
  X(RhinoCollision,      Rhino,     rhinoLife,      kBear,      0.08f,  false, A, None) \
  X(StegCollision,       Steg,      stegLife,       kDime,      0.02f,  true,  A, None) \
  X(StegCollision1,      Steg,      stegLife,       kDime,      0.02f,  true,  A, None) \
  X(StegCollision2,      Steg,      stegLife,       kDime,      0.02f,  true,  A, None) \
  X(TigerCollision,      Tiger,     tigerLife,      kCheetah,   0.05f,  false, B, None) \
  X(TricCollision,       Tric,      tricLife,       kComp,      0.02f,  true,  A, None) \
  X(TricCollision1,      Tric,      tricLife,       kComp,      0.02f,  true,  A, None)
// clang-format on

// The hyenas' siblings, by class: the field names of the other two of the pack.
#define SCARNFOLD_PACK_SIBLINGS_HyenaCollision(X) X(Hyena1, 0) X(Hyena2, 1)
#define SCARNFOLD_PACK_SIBLINGS_HyenaCollision1(X) X(Hyena, 0) X(Hyena2, 1)
#define SCARNFOLD_PACK_SIBLINGS_HyenaCollision2(X) X(Hyena, 0) X(Hyena1, 1)

// The creatures the player's contact handling addresses by a field of PlayerCollision, the ones
// a level's targets are made of: X(Field, Class). The field is the creature object's name too.
// clang-format off
#define SCARNFOLD_TARGET_CREATURES(X) \
  X(Anky, AnkyCollision)       X(Anky1, AnkyCollision1) \
  X(Comp, CompCollision)       X(Comp1, CompCollision1)       X(Comp2, CompCollision2) \
  X(Dime, DimeCollision)       X(Dime1, DimeCollision1)       X(Dime2, DimeCollision2) \
  X(Dilo, DiloCollision)       X(Dilo1, DiloCollision1)       X(Dilo2, DiloCollision2) \
  X(Raptor, RaptorCollision)   X(Raptor1, RaptorCollision1) \
  X(Ptera, PteraCollision)     X(Ptera1, PteraCollision1) \
  X(Ovi, OviCollision)         X(Ovi1, OviCollision1) \
  X(Tric, TricCollision)       X(Tric1, TricCollision1)
// clang-format on

namespace member_detail {
using P = PoseSetId;
constexpr EndRoutine A = EndRoutine::kA;
constexpr EndRoutine B = EndRoutine::kB;
constexpr MemberAddition None = MemberAddition::kNone;
constexpr MemberAddition Pack = MemberAddition::kPack;
constexpr MemberAddition Bites = MemberAddition::kBiteCounter;
}  // namespace member_detail

#define SCARNFOLD_MEMBER_ROW(Class, species, lifeField, pose, bite, idle, end, addition) \
  {#Class, #species, #lifeField, P::pose, bite, idle, end, addition},
#define SCARNFOLD_COUNT_ROW(...) +1
inline constexpr int kHuntedMemberCount = 0 SCARNFOLD_HUNTED_MEMBERS(SCARNFOLD_COUNT_ROW);
inline constexpr std::array<CreatureMember, kHuntedMemberCount> kHuntedMembers = [] {
  using namespace member_detail;
  return std::array<CreatureMember, kHuntedMemberCount>{
      {SCARNFOLD_HUNTED_MEMBERS(SCARNFOLD_MEMBER_ROW)}};
}();
#undef SCARNFOLD_MEMBER_ROW

// PlayerCollision's creature fields, one per addressable creature class (kNone: no creature).
#define SCARNFOLD_FIELD_ENUMERATOR(Field, Class) k##Field,
enum class HuntedField : uint8_t { kNone, SCARNFOLD_TARGET_CREATURES(SCARNFOLD_FIELD_ENUMERATOR) };
#undef SCARNFOLD_FIELD_ENUMERATOR
inline constexpr int kHuntedFieldCount = 0 SCARNFOLD_TARGET_CREATURES(SCARNFOLD_COUNT_ROW);
#undef SCARNFOLD_COUNT_ROW

// The field's name and class, by HuntedField (entry 0: kNone, empty names).
struct HuntedFieldNames {
  std::string_view field;
  std::string_view class_name;
};
#define SCARNFOLD_FIELD_NAMES(Field, Class) HuntedFieldNames{#Field, #Class},
inline constexpr std::array<HuntedFieldNames, kHuntedFieldCount + 1> kHuntedFieldNames{
    {HuntedFieldNames{}, SCARNFOLD_TARGET_CREATURES(SCARNFOLD_FIELD_NAMES)}};
#undef SCARNFOLD_FIELD_NAMES

constexpr const HuntedFieldNames& NamesOf(HuntedField field) {
  return kHuntedFieldNames[static_cast<size_t>(field)];
}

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

// Every addressable field names a class of the table.
static_assert(
    [] {
      // By name, not through FindHuntedMember: GCC's sanitizers make a pointer compared
      // in a constant expression non-constant.
      for (size_t i = 1; i < kHuntedFieldNames.size(); ++i) {
        bool found = false;
        for (const CreatureMember& m : kHuntedMembers) {
          found = found || m.class_name == kHuntedFieldNames[i].class_name;
        }
        if (!found) return false;
      }
      return true;
    }(),
    "a target creature's class has no row in SCARNFOLD_HUNTED_MEMBERS");

}  // namespace game
