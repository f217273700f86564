// The end-of-level turntable camera: every physics step it swings about the vertical world axis
// through its target by `speed` degrees, so the orbit rate follows the physics step rate
// (62.5 degrees a second at 50 steps a second with the default).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

class CameraRotate : public engine::Behaviour {
 public:
  // The object orbited. Nothing happens while it is empty.
  engine::Ref<engine::SceneObject> target;
  // Degrees per physics step.
  float speed = 1.25f;

 protected:
  void OnPhysicsStep() override;
};

// Turns `object` by `degrees` about the line through `pivot` along `axis`: its position swings
// round the line and its orientation turns with it.
void RotateAround(engine::SceneObject& object, const glm::vec3& pivot, const glm::vec3& axis,
                  float degrees);

}  // namespace game
