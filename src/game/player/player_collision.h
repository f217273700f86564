// The player's character state that every component of a level reads: death, pause, water and
// run flags, the creature slots of all ten levels and the end-of-level turntable rig.
//
// One PlayerCollision sits on each playable character; only the selected character is active,
// so the first active instance in the scene is the player's. Its contact handling (damage,
// kills, the win test) is added later in its own file; this header fixes the shared fields.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

class PlayerCollision : public engine::Behaviour {
 public:
  // How many creature slots the ten levels use together (levels 0 to 9: slots 0 to 33).
  static constexpr int kAnimalSlots = 34;

  // Set by the scene and kept for the whole level unless a writer below says otherwise.
  bool isDeath = false;         // rises to true at a creature's killing bite; never falls
  bool isPause = false;         // true while the level is paused
  bool isWaterTrigger = false;  // the character is in water (scene value for the whole level)
  bool isEating = false;        // the player may eat (scene value for the whole level)
  bool isRunFast = false;       // falls to false at every kill
  bool isRunFast1 = false;      // scene value for the whole level
  bool enemyEat = false;        // scene value for the whole level
  bool enemyEat1 = false;       // rises to true at every kill

  // The creature of each slot (34 entries once the creatures are in the scene). Entries read as
  // empty once their creature object has been destroyed.
  std::vector<engine::Ref<engine::SceneObject>> Animals;
  // The carcass that replaces a creature when it is eaten.
  std::vector<engine::Ref<engine::SceneObject>> EatAnimals;
  // The turntable camera rig shown at the end of a level.
  engine::Ref<engine::SceneObject> cameraRotate;
};

}  // namespace game
