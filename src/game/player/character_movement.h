// A plain third-person controller on the object's own capsule movement controller: joystick
// motion at `playerSpeed` units a second, facing the direction of travel, gravity, and a jump
// on the virtual button "Jump" while grounded. Everything runs in the frame step; it drives no
// animation and reads no other component.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/physics/movement_controller.h"
#include "engine/ui/joystick.h"

namespace game {

class CharacterMovement : public engine::Behaviour {
 public:
  engine::Ref<engine::MovementController> controller;  // found on the same object at start
  // Only its vertical part changes (jump and gravity), in units per second.
  glm::vec3 playerVelocity{0.0f};
  engine::Ref<engine::Joystick> fixedjoystick;  // found on "Fixed Joystick" at start
  // The controller's grounded state at the beginning of the frame.
  bool groundedPlayer = false;
  float playerSpeed = 2.0f;     // units per second at full deflection
  float jumpHeight = 1.0f;      // units
  float gravityValue = -9.81f;  // units per second squared, negative is down

 protected:
  void OnStarted() override;
  void OnFrame() override;
};

// Whether the virtual button `name` went down in this frame (false without an input service).
bool ButtonWentDown(engine::Behaviour& behaviour, const char* name);

}  // namespace game
