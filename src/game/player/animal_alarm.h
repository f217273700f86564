// Fright at the character's coming: while the character is inside a zone tagged
// "AnimalRunFast" (the grounds around a herd, a village), PlayerCollision's run flags are
// raised, and the grazing animals and the people near it run (each only from a character
// within its own EnemyDistanceRun); once it has left the last such zone they are lowered and
// everything calms down where it has got to. A kill lowers isRunFast as well (the contact
// handling's rule); the next zone the character enters raises it again.
//
// One on each playable character, beside its PlayerCollision.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/player/player_collision.h"

namespace game {

class AnimalAlarm : public engine::Behaviour {
 public:
  // The zones the character is in now.
  int zones() const { return zones_; }

 protected:
  void OnStarted() override;
  void OnZoneEntered(engine::SceneObject& zone) override;
  void OnZoneLeft(engine::SceneObject& zone) override;

 private:
  engine::Ref<PlayerCollision> player_;
  int zones_ = 0;
};

}  // namespace game
