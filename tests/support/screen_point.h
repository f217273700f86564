// Where a point of the world lands on the screen, for tests that check what a player sees.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/view.h"

namespace testing_support {

// Where `world` lands on a `screen` seen by `camera`, in pixels from the bottom left.
inline glm::vec2 OnScreen(const engine::SceneObject& camera, glm::vec3 world, glm::vec2 screen) {
  const glm::mat4 vp =
      engine::CameraProjection(*camera.Get<engine::Camera>(), screen.x / screen.y) *
      engine::CameraView(camera);
  const glm::vec4 clip = vp * glm::vec4(world, 1.0f);
  return (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen;
}

}  // namespace testing_support
