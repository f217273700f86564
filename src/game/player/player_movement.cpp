/*
 * Moves the player through its capsule controller and feeds the model's animator. Start-up looks
 * up the scene's objects once; the physics step then turns the stick into a displacement and a
 * facing, while the frame step hands the unrotated stick, the player's flags and the held buttons
 * to the animation table. The two steps share only the joystick, so either still runs when the
 * other's component is absent. The free functions here also serve PlayerMovement1.
 */
#include "game/player/player_movement.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "game/player/player_movement_animation.h"
#include "game/player/player_state.h"

namespace game {

float PlayerMovement::StepLengthFor(int character, float scene_value) {
  switch (character) {
    case 0:
      return 0.5f;
    case 1:
      return 0.75f;
    case 2:
      return 1.0f;
    default:
      return scene_value;
  }
}

glm::vec2 ReadStick(const engine::Ref<engine::Joystick>& joystick) {
  return joystick ? joystick->axes() : glm::vec2(0.0f);
}

MovementInput ReadMovementInput(glm::vec2 stick, const PlayerCollision* player,
                                const PlayerButton* buttons) {
  MovementInput in;
  in.moving = stick.x != 0.0f || stick.y != 0.0f;
  // Without a player or buttons the flags stay false, so the table sees a living character on land
  // with nothing held.
  if (player != nullptr) {
    in.inWater = player->isWaterTrigger;
    in.isDeath = player->isDeath;
  }
  if (buttons != nullptr) {
    in.isAttack = buttons->isAttack;
    in.isSwimWalk = buttons->isSwimWalk;
    in.isWalk = buttons->isWalk;
    in.isCreeping = buttons->isCreeping;
    in.isEating = buttons->isEating;
  }
  return in;
}

engine::SceneObject* FindPlayerModel(engine::Scene& scene, engine::SceneObject** player) {
  engine::SceneObject* found = scene.FindWithTag("Player");
  // Written before the child check, so a caller still gets the tagged object when it has no model.
  if (player != nullptr) *player = found;
  if (found == nullptr || found->child_count() == 0) return nullptr;
  return found->child(0);
}

void PlayerMovement::OnStarted() {
  moveSpeed = StepLengthFor(SelectedCharacterNumber(), moveSpeed);
  gravity = 0.5f;
  engine::SceneObject* player = nullptr;
  engine::SceneObject* model = FindPlayerModel(scene(), &player);
  meshPlayer = model;
  if (model != nullptr) m_animator = model->Get<engine::Animator>();
  if (player != nullptr) m_Controller = player->Get<engine::MovementController>();
  if (engine::SceneObject* stick = scene().FindIncludingInactive("Fixed Joystick")) {
    fixedjoystick = stick->Get<engine::Joystick>();
  }
  Player = scene().FindFirst<PlayerCollision>();
  PlayButton = scene().FindFirst<PlayerButton>();
  // The first camera found is kept; view_ is set by then, so later ones change nothing.
  for (PlayerCamera* camera : scene().FindAll<PlayerCamera>(true)) {
    if (!view_) view_ = camera;
  }
}

void PlayerMovement::OnPhysicsStep() {
  if (!m_Controller) return;
  // The stick is read in the follow camera's view: up runs away from the camera.
  glm::vec2 stick = ReadStick(fixedjoystick);
  if (PlayerCamera* view = view_.get()) stick = view->StickToWorld(stick);
  const float step = engine().clock().delta();
  // Ground contact resets the fall; in the air it builds up: with gravity 0.5 and a delta of 0.02,
  // y goes 0, -0.01, -0.02.
  const float vy = m_Controller->grounded() ? 0.0f : v_movement.y - gravity * step;
  v_movement = glm::vec3(stick.x * moveSpeed, vy, stick.y * moveSpeed);
  m_Controller->Move(v_movement);
  // Any push turns the model to face its travel, along one axis too: a key or a d-pad gives
  // an exact 0 on the other axis, and the model must not slide sideways. At rest it keeps
  // its facing.
  if ((stick.x != 0.0f || stick.y != 0.0f) && meshPlayer) {
    // The fall is left out, so the model stays upright in the air.
    meshPlayer->set_rotation(
        engine::LookRotation(glm::vec3(v_movement.x, 0.0f, v_movement.z), engine::kWorldUp));
  }
}

void PlayerMovement::OnFrame() {
  if (!m_animator) return;
  ApplyPlayerMovementAnimation(
      ReadMovementInput(ReadStick(fixedjoystick), Player.get(), PlayButton.get()), *m_animator);
}

}  // namespace game
