// The on-screen action buttons of the level scene and the test scenes, from the action table:
// the five groups the level controller addresses by index ("Player_Buttons0" attack,
// "Player_Buttons1" walk on land, "Player_Buttons2" swim in water, "Player_Buttons3" creep,
// "Player_Buttons4" eat), each with its hold button labelled with the key that presses it,
// and the eat group's "EatAction" button. The hold buttons are bound by name only (the scene
// binds the actions, e.g. with game::BindActionButtons).
#pragma once

#include <vector>

namespace engine {
class SceneObject;
}

namespace game {
class KeyBindings;
}

namespace scenes {

struct ActionButtonOptions {
  bool eat_action = true;  // the "EatAction" button in the eat group
  // The player's keys, for the labels; null: no labels.
  const game::KeyBindings* keys = nullptr;
};

// Adds the groups under `canvas` in index order and returns them.
std::vector<engine::SceneObject*> AddActionButtons(engine::SceneObject& canvas,
                                                   const ActionButtonOptions& options);

}  // namespace scenes
