/*
 * Runs the character's frame step: stick input gives a heading and a ground velocity, the object
 * turns and moves, and a ground test then prepares the vertical speed. That speed lives in gravity
 * between frames, so what one frame decides there is applied by the next frame's move.
 */
#include "game/player/character_movement1.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "game/player/character_movement.h"

namespace game {

namespace {

// Turns `from` towards `to` by at most `max_degrees`.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float max_degrees) {
  // A quaternion and its negative are the same rotation, so abs picks the shorter way round. The
  // clamp keeps a rounded dot product just above 1 from making acos return NaN.
  const float cosine = std::min(std::abs(glm::dot(from, to)), 1.0f);
  const float angle = glm::degrees(2.0f * std::acos(cosine));
  // The early return also keeps a zero angle out of the division below. With 90 degrees to go and
  // a limit of 6, slerp covers 6/90 of the way.
  if (angle <= max_degrees || angle <= 0.0f) return to;
  return glm::normalize(glm::slerp(from, to, max_degrees / angle));
}

}  // namespace

void CharacterMovement1::OnStarted() {
  player = object().Get<engine::MovementController>();
  // Without a controller this stays 0 and the ground ray is only 0.1 long.
  if (player) groundDistance = player->half_height();
  if (engine::SceneObject* stick = scene().FindIncludingInactive("Fixed Joystick")) {
    fixedjoystick = stick->Get<engine::Joystick>();
  }
}

bool CharacterMovement1::isGrounded() const {
  // The ray starts inside the character's own capsule; that one does not count as ground.
  engine::LayerMask layers = engine::kDefaultQueryLayers;
  if (player) layers &= ~engine::MaskOf(player->layer);
  return scene()
      .System<engine::PhysicsWorld>()
      .Raycast(object().position(), -engine::kWorldUp, groundDistance + 0.1f, layers)
      .has_value();
}

void CharacterMovement1::OnFrame() {
  const float dt = engine().clock().delta();
  const glm::vec2 stick = fixedjoystick ? fixedjoystick->axes() : glm::vec2(0.0f);
  const float h = stick.x * speed;
  const float v = stick.y * speed;

  // Later tests override earlier ones; with no input the heading stays.
  if (h != 0.0f) dr = h * 90.0f;
  if (v < 0.0f) dr = 180.0f;
  if (v > 0.0f) dr = 0.0f;

  engine::SceneObject& self = object();
  const glm::quat heading = engine::RotationFromEulerDegrees(glm::vec3(0.0f, dr, 0.0f));
  // Scaling by dt makes the turn independent of frame rate: 360 degrees per second at 0.02 s
  // allows 7.2 degrees.
  self.set_rotation(RotateTowards(self.rotation(), heading, rotation * dt));

  // The factor 2 applies to the vertical part too: a jump of 7 at 0.02 s asks for a rise of 0.28.
  if (player) player->Move(glm::vec3(h, gravity, v) * dt * 2.0f);

  if (isGrounded()) {
    const bool controls_up = fixedjoystick && fixedjoystick->is_active_and_enabled();
    // Resetting to 0 on the ground stops fall speed from building up while standing. The button
    // counts only while the joystick is active and enabled.
    gravity = controls_up && ButtonWentDown(*this, "Jump") ? jump : 0.0f;
  } else {
    gravity += scene().System<engine::PhysicsWorld>().gravity().y * 3.0f * dt;
  }
}

}  // namespace game
