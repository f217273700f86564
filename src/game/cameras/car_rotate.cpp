/*
 * Spins its object by a small turn each frame.
 */
#include "game/cameras/car_rotate.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"

namespace game {

void CarRotate::OnFrame() {
  engine::SceneObject& self = object();
  const glm::vec3 euler = self.up() * (engine().clock().delta() * speed);
  engine::Transform& local = self.local();
  // Multiplying on the right turns about the object's own axes; normalising keeps rounding error
  // from building up.
  local.rotation = glm::normalize(local.rotation * engine::RotationFromEulerDegrees(euler));
}

}  // namespace game
