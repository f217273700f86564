// Zone sensing for a player character: it notes entering and leaving zones tagged
// "WaterTrigger" and entering zones tagged "AnimalRunFast", and running into an object tagged
// "Enemy" (by the movement controller's touch or by a physical contact), in flags of its own.
// An "Enemy" contact also stops the navigation agents of the first four creatures of Animals.
// Nothing else reads these flags; the player state that movement and the creatures use is
// PlayerCollision's, which this component does not touch.
#pragma once

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/player/player_button.h"

namespace game {

class CapsuleCheck : public engine::Behaviour {
 public:
  // How many creatures of Animals an "Enemy" contact stops.
  static constexpr int kStoppedCreatures = 4;

  bool isWaterTrigger = false;  // inside a zone tagged "WaterTrigger"
  // Entered a zone tagged "AnimalRunFast" and has not touched an "Enemy" since.
  bool isRunFast = false;
  bool isDeath = false;  // touched an object tagged "Enemy"; never cleared
  // The creatures whose navigation an "Enemy" contact stops (entries 0 to 3).
  std::vector<engine::Ref<engine::SceneObject>> Animals;

  // Carried for the scene; no behaviour reads them.
  bool isEatingAfter = false;
  bool isEating = false;
  int hit1 = 0;
  int hitenemy = 0;
  int hitplayer = 0;
  engine::Ref<PlayerButton> playerButton;    // the scene's PlayerButton, found at start
  engine::Ref<engine::Animator> m_animator;  // on the first child, found at start

  // The enemy test, given the other object of a touch or contact.
  void EnemyContact(engine::SceneObject& other);

 protected:
  void OnStarted() override;
  void OnZoneEntered(engine::SceneObject& zone) override;
  void OnZoneLeft(engine::SceneObject& zone) override;
  void OnMoverHit(const engine::MoverHit& hit) override;
  void OnContactBegan(const engine::Contact& contact) override;
};

}  // namespace game
