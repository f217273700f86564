// The 41 hunted creature classes. Each is the hunted-creature behaviour (hunted_creature.h)
// built from its row of the member table (creature_members.h), with its life image under the
// species' own field name (`ankyLife` in AnkyCollision, `dimeLife` in DimeCollision2, ...).
// They are separate classes so that each scene object has its own and a lookup by class finds
// one creature: `scene.FindFirst<DimeCollision1>()`.
//
// The three hyena classes also name their two siblings (HyenaCollision: Hyena1, Hyena2;
// HyenaCollision1: Hyena, Hyena2; HyenaCollision2: Hyena, Hyena1).
#pragma once

#include <string_view>

#include "game/creatures/hunted_creature.h"

namespace game {

// X(Class, lifeField) for every class that is not a hyena, in the table's order.
#define SCARNFOLD_HUNTED_PLAIN_CLASSES(X) \
  X(AnkyCollision, ankyLife)              \
  X(AnkyCollision1, ankyLife)             \
  X(BearCollision, bearLife)              \
  X(BuffaloCollision1, buffaloLife)       \
  X(BullCollision, bullLife)              \
  X(CheetahCollision, cheetahLife)        \
  X(CompCollision, compLife)              \
  X(CompCollision1, compLife)             \
  X(CompCollision2, compLife)             \
  X(CrocodileCollision1, crocodileLife)   \
  X(CrocodileCollision2, crocodileLife)   \
  X(DiloCollision, diloLife)              \
  X(DiloCollision1, diloLife)             \
  X(DiloCollision2, diloLife)             \
  X(DimeCollision, dimeLife)              \
  X(DimeCollision1, dimeLife)             \
  X(DimeCollision2, dimeLife)             \
  X(ElephantCollision, elephantLife)      \
  X(GiraffeCollision1, giraffeLife)       \
  X(GiraffeCollision2, giraffeLife)       \
  X(GorillaCollision, gorillaLife)        \
  X(HippoCollision, hippoLife)            \
  X(LionCollision, lionLife)              \
  X(LionessCollision, lionessLife)        \
  X(LionessCollision1, lionessLife)       \
  X(OviCollision, oviLife)                \
  X(OviCollision1, oviLife)               \
  X(PteraCollision, pteraLife)            \
  X(PteraCollision1, pteraLife)           \
  X(RaptorCollision, raptorLife)          \
  X(RaptorCollision1, raptorLife)         \
  X(RhinoCollision, rhinoLife)            \
  X(StegCollision, stegLife)              \
  X(StegCollision1, stegLife)             \
  X(StegCollision2, stegLife)             \
  X(TigerCollision, tigerLife)            \
  X(TricCollision, tricLife)              \
  X(TricCollision1, tricLife)

// X(Class, firstSibling, secondSibling) for the hyenas.
#define SCARNFOLD_HUNTED_PACK_CLASSES(X) \
  X(HyenaCollision, Hyena1, Hyena2)      \
  X(HyenaCollision1, Hyena, Hyena2)      \
  X(HyenaCollision2, Hyena, Hyena1)

#define SCARNFOLD_DECLARE_HUNTED(Class, lifeField)                                              \
  class Class : public HuntedCreature {                                                         \
   public:                                                                                      \
    static constexpr const CreatureMember& kMember = kHuntedMembers[HuntedMemberIndex(#Class)]; \
    static_assert(kMember.life_field == #lifeField, "life field differs from the table");       \
    Class() : HuntedCreature(kMember) {}                                                        \
    engine::Ref<engine::Image>& lifeField = life_;                                              \
  };

SCARNFOLD_HUNTED_PLAIN_CLASSES(SCARNFOLD_DECLARE_HUNTED)

#define SCARNFOLD_DECLARE_HYENA(Class, first, second)                                           \
  class Class : public HuntedCreature {                                                         \
   public:                                                                                      \
    static constexpr const CreatureMember& kMember = kHuntedMembers[HuntedMemberIndex(#Class)]; \
    static_assert(kMember.addition == MemberAddition::kPack, "a hyena runs in a pack");         \
    Class() : HuntedCreature(kMember) {}                                                        \
    engine::Ref<engine::Image>& hyenaLife = life_;                                              \
    engine::Ref<HuntedCreature>& first = pack_[0];                                              \
    engine::Ref<HuntedCreature>& second = pack_[1];                                             \
  };

SCARNFOLD_HUNTED_PACK_CLASSES(SCARNFOLD_DECLARE_HYENA)

#undef SCARNFOLD_DECLARE_HUNTED
#undef SCARNFOLD_DECLARE_HYENA

#define SCARNFOLD_COUNT_HUNTED(...) +1
static_assert(0 SCARNFOLD_HUNTED_PLAIN_CLASSES(SCARNFOLD_COUNT_HUNTED)
                      SCARNFOLD_HUNTED_PACK_CLASSES(SCARNFOLD_COUNT_HUNTED) == kHuntedMemberCount,
              "every row of the member table has its class");
#undef SCARNFOLD_COUNT_HUNTED

// Adds the hunted-creature class called `class_name` to `object`; nullptr (and nothing added)
// for a name that is not one of the 41.
HuntedCreature* AddHuntedCreature(engine::SceneObject& object, std::string_view class_name);

}  // namespace game
