/*
 * Swings an object about a line in space, and does so each physics step to orbit the target.
 */
#include "game/cameras/camera_rotate.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"

namespace game {

void RotateAround(engine::SceneObject& object, const glm::vec3& pivot, const glm::vec3& axis,
                  float degrees) {
  // angleAxis expects a unit axis, so any non-zero length will do; a zero axis would give NaN.
  const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  object.set_position(pivot + turn * (object.position() - pivot));
  object.set_rotation(glm::normalize(turn * object.rotation()));
}

void CameraRotate::OnPhysicsStep() {
  if (!target) return;
  RotateAround(object(), target->position(), engine::kWorldUp, speed);
}

}  // namespace game
