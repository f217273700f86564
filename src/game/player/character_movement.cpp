#include "game/player/character_movement.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"

namespace game {

bool ButtonWentDown(engine::Behaviour& behaviour, const char* name) {
  engine::Input* input = behaviour.engine().services().input;
  return input != nullptr && input->ButtonPressed(name);
}

void CharacterMovement::OnStarted() {
  controller = object().Get<engine::MovementController>();
  if (engine::SceneObject* stick = scene().FindIncludingInactive("Fixed Joystick")) {
    fixedjoystick = stick->Get<engine::Joystick>();
  }
}

void CharacterMovement::OnFrame() {
  if (!controller) return;
  const float dt = engine().clock().delta();
  groundedPlayer = controller->grounded();
  if (groundedPlayer && playerVelocity.y < 0.0f) playerVelocity.y = 0.0f;

  const glm::vec2 stick = fixedjoystick ? fixedjoystick->axes() : glm::vec2(0.0f);
  const glm::vec3 move(stick.x, 0.0f, stick.y);
  if (move != glm::vec3(0.0f)) object().set_rotation(engine::LookRotation(move));

  // The jump is one of the controls: it waits, as the joystick does, until they are shown.
  const bool controls_up = fixedjoystick && fixedjoystick->is_active_and_enabled();
  if (controls_up && ButtonWentDown(*this, "Jump") && groundedPlayer) {
    playerVelocity.y += std::sqrt(jumpHeight * -3.0f * gravityValue);
  }
  playerVelocity.y += gravityValue * dt;
  // The step along the ground and the vertical speed go into one move. Split into a level move
  // and a vertical one, the level move of a capsule just off the ground would snap it back
  // onto the ground (the controller keeps to ground within two skin widths), and a jump could
  // never leave it at 60 frames a second.
  controller->Move(move * dt * playerSpeed + playerVelocity * dt);
}

}  // namespace game
