/*
 * Steers the player by setting its rigid body's velocity in the physics step, and passes the same
 * stick with the player's flags and held buttons to the animator in the frame step. Creation looks
 * up the references both use.
 */
#include "game/player/player_movement1.h"

#include "engine/core/scene.h"
#include "game/player/player_movement.h"
#include "game/player/player_movement_animation.h"

namespace game {

void PlayerMovement1::OnCreated() {
  engine::SceneObject* player = nullptr;
  engine::SceneObject* model = FindPlayerModel(scene(), &player);
  meshPlayer = model;
  if (model != nullptr) m_animator = model->Get<engine::Animator>();
  if (engine::SceneObject* stick = scene().FindIncludingInactive("Fixed Joystick")) {
    fixedjoystick = stick->Get<engine::Joystick>();
  }
  Player = scene().FindFirst<PlayerCollision>();
  PlayButton = scene().FindFirst<PlayerButton>();
  if (player != nullptr) _rigid = player->Get<engine::RigidBody>();
}

void PlayerMovement1::OnPhysicsStep() {
  if (!_rigid) return;
  const glm::vec2 stick = ReadStick(fixedjoystick);
  // The stick's axes go straight onto world x and z, with no camera view; y keeps the body's own
  // velocity, so falling is not cancelled.
  v_movement = glm::vec3(stick.x * kSpeed, _rigid->velocity().y, stick.y * kSpeed);
  _rigid->set_velocity(v_movement);
  // Any push turns the model (see PlayerMovement); at rest it keeps its facing.
  if ((stick.x != 0.0f || stick.y != 0.0f) && meshPlayer) {
    // Adding no height to the target keeps the model from tilting.
    meshPlayer->LookAt(meshPlayer->position() + glm::vec3(v_movement.x, 0.0f, v_movement.z));
  }
}

void PlayerMovement1::OnFrame() {
  if (!m_animator) return;
  ApplyPlayerMovement1Animation(
      ReadMovementInput(ReadStick(fixedjoystick), Player.get(), PlayButton.get()), *m_animator);
}

}  // namespace game
