/*
 * Builds the on-screen action buttons from a fixed table, one group with one hold button per row.
 * When keys are given, each button gets its caption at once and is also registered with an
 * ActionKeyLabels on the canvas, which rewrites the captions later. The table order is the order
 * of the returned groups, so it must match the indices that callers use.
 */
#include "scenes/action_buttons.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "game/settings/action_table.h"
#include "game/settings/key_bindings.h"
#include "game/settings/key_labels.h"
#include "scenes/widgets.h"

namespace scenes {

namespace {

using engine::RectLayout;
using game::PlayerAction;

// One row of the table. Walk and Swim have the same action and position, so they show the same key
// and occupy the same spot; they differ in sprite and in the names they bind.
struct ActionButtonSlot {
  const char* group;
  const char* name;
  PlayerAction action;
  const char* sprite;
  const char* press;
  const char* release;
  glm::vec2 position;  // from the bottom right corner
};

// clang-format off
constexpr ActionButtonSlot kSlots[] = {
    {"Player_Buttons0", "Attack", PlayerAction::kAttack, "button_attack", "Start_Attack",   "Stop_Attack",   {-60, 60}},
    {"Player_Buttons1", "Walk",   PlayerAction::kWalk,   "button_walk",   "Start_Walk",     "Stop_Walk",     {-250, 60}},
    {"Player_Buttons2", "Swim",   PlayerAction::kWalk,   "button_swim",   "Start_SwimWalk", "Stop_SwimWalk", {-250, 60}},
    {"Player_Buttons3", "Creep",  PlayerAction::kCreep,  "button_creep",  "Start_Creeping", "Stop_Creeping", {-250, 210}},
    {"Player_Buttons4", "Eat",    PlayerAction::kEat,    "button_eat",    "Start_Eating",   "Stop_Eating",   {-60, 250}},
};
// clang-format on

std::string Label(const ActionButtonOptions& options, PlayerAction action) {
  if (options.keys == nullptr) return "";
  return game::KeyCaption(options.keys->key(action));
}

}  // namespace

std::vector<engine::SceneObject*> AddActionButtons(engine::SceneObject& canvas,
                                                   const ActionButtonOptions& options) {
  std::vector<engine::SceneObject*> groups;
  // The labels follow the bindings while the scene runs (the settings screen can change them).
  game::ActionKeyLabels* labels =
      options.keys != nullptr ? &canvas.Add<game::ActionKeyLabels>() : nullptr;
  for (const ActionButtonSlot& slot : kSlots) {
    engine::SceneObject& group = canvas.AddChild(slot.group);
    // The group carries the place and the 160 x 160 size, and the hold button stretches to fill
    // it.
    AddGroup(group, RectLayout::Anchored({1.0f, 0.0f}, slot.position, {160, 160}));
    engine::HoldButton& hold =
        AddHoldButton(group, slot.name, slot.sprite, Label(options, slot.action),
                      RectLayout::Stretch(), slot.press, slot.release);
    if (labels != nullptr) labels->labelled.push_back({&hold, nullptr, slot.action});
    groups.push_back(&group);
  }
  if (options.eat_action) {
    // Index 4 is the Eat row of kSlots, so moving that row or putting one before it would attach
    // this button to another group.
    auto& eat = groups[4]->AddChild("EatAction").Add<engine::Button>();
    eat.sprite = {"button_eat_action"};
    eat.label = Label(options, PlayerAction::kEat);
    // Anchored to the group's top left corner and shifted 20 left and 20 up, so it moves along
    // with the eat group.
    eat.rect = RectLayout::Anchored({0.0f, 1.0f}, {-20, 20}, {90, 90});
    eat.Bind("Eating", {});
    // The eat action now has two registered buttons, and a changed binding updates both.
    if (labels != nullptr) labels->labelled.push_back({nullptr, &eat, PlayerAction::kEat});
  }
  return groups;
}

}  // namespace scenes
