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
  if (engine::SceneObject* stick = scene().Find("Fixed Joystick")) {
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
  controller->Move(move * dt * playerSpeed);
  if (move != glm::vec3(0.0f)) object().set_rotation(engine::LookRotation(move));

  if (ButtonWentDown(*this, "Jump") && groundedPlayer) {
    playerVelocity.y += std::sqrt(jumpHeight * -3.0f * gravityValue);
  }
  playerVelocity.y += gravityValue * dt;
  controller->Move(playerVelocity * dt);
}

}  // namespace game
