// Joystick movement of a walking predator on a capsule movement controller, and the animation
// parameters that follow the joystick, the held buttons and the player's state.
//
// Set-up when the component starts: the step length for the selected character, the "Player"
// object's controller and model (its first child, with the animation state machine), the
// joystick on "Fixed Joystick", and the scene's PlayerCollision and PlayerButton.
// Every physics step: move by (H, fall, V) x moveSpeed, the stick's axes read in the follow
// camera's view (PlayerCamera::StickToWorld) where the scene has one. The horizontal part is a
// displacement per physics step, not per second, so the ground speed follows the physics step rate.
// Every frame: the animation table (player_movement_animation.h).
#pragma once

#include <glm/glm.hpp>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics/movement_controller.h"
#include "engine/ui/joystick.h"
#include "game/cameras/player_camera.h"
#include "game/player/player_button.h"
#include "game/player/player_collision.h"
#include "game/player/player_movement_animation.h"

namespace game {

class PlayerMovement : public engine::Behaviour {
 public:
  // Step length at full deflection for characters 0, 1 and 2; other characters keep the
  // scene's moveSpeed.
  static float StepLengthFor(int character, float scene_value);

  engine::Ref<engine::MovementController> m_Controller;
  engine::Ref<engine::Animator> m_animator;  // on the model
  engine::Ref<engine::Joystick> fixedjoystick;
  // The displacement applied in the last physics step; its y carries the fall from step to step.
  glm::vec3 v_movement{0.0f};
  // Displacement per physics step at full joystick deflection.
  float moveSpeed = 0.5f;
  // Downward acceleration while airborne (set to 0.5 at start).
  float gravity = 0.5f;
  // The model, which turns to face the direction of travel.
  engine::Ref<engine::SceneObject> meshPlayer;
  engine::Ref<PlayerCollision> Player;
  engine::Ref<PlayerButton> PlayButton;

 protected:
  void OnStarted() override;
  void OnPhysicsStep() override;
  void OnFrame() override;

 private:
  // The follow camera, found at start (active or not): the stick is read in its view.
  engine::Ref<PlayerCamera> view_;
};

// The joystick's axes, 0 when there is none.
glm::vec2 ReadStick(const engine::Ref<engine::Joystick>& joystick);

// What the animation tables look at this frame.
MovementInput ReadMovementInput(glm::vec2 stick, const PlayerCollision* player,
                                const PlayerButton* buttons);

// The first child of the active object tagged "Player", or nullptr.
engine::SceneObject* FindPlayerModel(engine::Scene& scene, engine::SceneObject** player);

}  // namespace game
