// Joystick movement of a predator that can also swim, creep and eat: it sets its rigid body's
// velocity to 10 units a second per unit of joystick axis (independent of the physics step
// rate; the body's own gravity handles falling), and drives the larger animation table of
// player_movement_animation.h, with the swimming parameters.
//
// Set-up once, when the component is created (before any component of the scene starts).
#pragma once

#include <glm/glm.hpp>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/joystick.h"
#include "game/player/player_button.h"
#include "game/player/player_collision.h"

namespace game {

class PlayerMovement1 : public engine::Behaviour {
 public:
  // Ground speed in units per second at full deflection.
  static constexpr float kSpeed = 10.0f;

  engine::Ref<engine::Animator> m_animator;  // on the model
  engine::Ref<engine::Joystick> fixedjoystick;
  // The velocity set in the last physics step.
  glm::vec3 v_movement{0.0f};
  // The model, which turns to face the direction of travel.
  engine::Ref<engine::SceneObject> meshPlayer;
  engine::Ref<PlayerCollision> Player;
  engine::Ref<PlayerButton> PlayButton;
  engine::Ref<engine::RigidBody> _rigid;

 protected:
  void OnCreated() override;
  void OnPhysicsStep() override;
  void OnFrame() override;
};

}  // namespace game
