// Camera maths shared by the renderer, the minimap and input: view and projection matrices in
// the world's left-handed, Y-up frame (the camera looks along its object's +Z), and viewports
// in window pixels.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class Camera;
class SceneObject;

// World to view space (view +Z is the camera's forward, +X right, +Y up). Scale is ignored.
glm::mat4 CameraView(const SceneObject& camera_object);
// View to clip space for a viewport of `aspect` (width / height); depth maps to [-1, 1].
// A `draw_distance` above 0 brings the far plane in to it (never out).
glm::mat4 CameraProjection(const Camera& camera, float aspect, float draw_distance = 0.0f);

// The camera's viewport in pixels of a `screen` sized target: x, y (bottom left), w, h.
// Always at least one pixel.
glm::ivec4 ViewportPixels(const Camera& camera, glm::ivec2 screen);

// The planes of a view-projection's frustum; a sphere outside any of them is not seen.
struct Frustum {
  glm::vec4 planes[6];
  static Frustum FromMatrix(const glm::mat4& view_projection);
  bool SphereVisible(const glm::vec3& centre, float radius) const;
};

}  // namespace engine
