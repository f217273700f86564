// The hunted creature classes, one for each row of the member table (creature_members.h). Each
// is the hunted-creature behaviour (hunted_creature.h) built from its row, with its life image
// under its kind's own field name (`ankyLife` in AnkyCollision, `dimeLife` in DimeCollision2,
// ...). They are separate classes so that each scene object has its own and a lookup by class
// finds one creature: `scene.FindFirst<DimeCollision1>()`.
//
// The three hyena classes also name their two siblings (HyenaCollision: Hyena1, Hyena2;
// HyenaCollision1: Hyena, Hyena2; HyenaCollision2: Hyena, Hyena1).
#pragma once

#include <string_view>

#include "game/creatures/creature_members.h"
#include "game/creatures/hunted_creature.h"

namespace game {

// What a row's addition adds to its class: the pack's sibling fields, or nothing.
#define SCARNFOLD_SIBLING_FIELD(field, index) engine::Ref<HuntedCreature>& field = pack_[index];
#define SCARNFOLD_ADDITION_None(Class)
#define SCARNFOLD_ADDITION_Bites(Class)
#define SCARNFOLD_ADDITION_Pack(Class) SCARNFOLD_PACK_SIBLINGS_##Class(SCARNFOLD_SIBLING_FIELD)

#define SCARNFOLD_DECLARE_HUNTED(Class, species, lifeField, pose, bite, idle, end, addition)    \
  class Class : public HuntedCreature {                                                         \
   public:                                                                                      \
    static constexpr const CreatureMember& kMember = kHuntedMembers[HuntedMemberIndex(#Class)]; \
    Class() : HuntedCreature(kMember) {}                                                        \
    engine::Ref<engine::Image>& lifeField = life_;                                              \
    SCARNFOLD_ADDITION_##addition(Class)                                                        \
  };

SCARNFOLD_HUNTED_MEMBERS(SCARNFOLD_DECLARE_HUNTED)

#undef SCARNFOLD_DECLARE_HUNTED
#undef SCARNFOLD_ADDITION_None
#undef SCARNFOLD_ADDITION_Bites
#undef SCARNFOLD_ADDITION_Pack
#undef SCARNFOLD_SIBLING_FIELD

// Adds the hunted-creature class called `class_name` to `object`; nullptr (and nothing added)
// for a name that is not one of the table's.
HuntedCreature* AddHuntedCreature(engine::SceneObject& object, std::string_view class_name);

}  // namespace game
