// A plain third-person controller that turns towards a heading taken from the joystick at a
// limited rate, moves its capsule movement controller by (h, gravity, v) x frame time x 2,
// tests the ground with a short ray straight down, and jumps on the virtual button "Jump".
// Everything runs in the frame step; it drives no animation and reads no other component.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/physics/movement_controller.h"
#include "engine/ui/joystick.h"

namespace game {

class CharacterMovement1 : public engine::Behaviour {
 public:
  float speed = 10.0f;      // joystick axis multiplier
  float rotation = 360.0f;  // turning rate, degrees per second
  float gravity = 0.0f;     // current vertical speed, units per second, positive is up
  float jump = 7.0f;        // vertical speed given by a jump
  engine::Ref<engine::MovementController> player;  // found on the same object at start
  // The controller's half height, measured at start.
  float groundDistance = 0.0f;
  // Target heading (yaw), degrees.
  float dr = 0.0f;
  engine::Ref<engine::Joystick> fixedjoystick;  // found on "Fixed Joystick" at start

  // A ray from the object's position straight down, groundDistance + 0.1 long, meets anything
  // but the character's own capsule.
  bool isGrounded() const;

 protected:
  void OnStarted() override;
  void OnFrame() override;
};

}  // namespace game
