/*
 * Turns a camera object's pose and lens settings into matrices, a pixel viewport and culling
 * planes. The functions keep no state. Projection times view, passed to Frustum::FromMatrix, gives
 * world-space planes for SphereVisible.
 */
#include "engine/render/view.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"

namespace engine {

glm::mat4 CameraView(const SceneObject& camera_object) {
  // The conjugate below equals the inverse only for a unit quaternion.
  const glm::quat q = glm::normalize(camera_object.rotation());
  const glm::vec3 p = camera_object.position();
  // The inverse of translate(p) * rotate(q).
  glm::mat4 view = glm::mat4_cast(glm::conjugate(q));
  view = glm::translate(view, -p);
  return view;
}

glm::mat4 CameraProjection(const Camera& camera, float aspect, float draw_distance) {
  aspect = std::max(aspect, 1e-3f);
  const float near_plane = std::max(camera.near_plane, 1e-3f);
  const float wanted_far =
      draw_distance > 0.0f ? std::min(camera.far_plane, draw_distance) : camera.far_plane;
  // Keeps far beyond near: near 0.3 with a draw distance of 0.1 gives far 0.31, not an inverted
  // range.
  const float far_plane = std::max(wanted_far, near_plane + 1e-2f);
  if (camera.orthographic) {
    const float h = std::max(camera.orthographic_half_height, 1e-3f);
    return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, near_plane, far_plane);
  }
  float fov = glm::radians(std::clamp(camera.field_of_view, 1.0f, 179.0f));
  if (camera.min_horizontal_field_of_view > 0.0f) {
    const float across =
        glm::radians(std::clamp(camera.min_horizontal_field_of_view, 1.0f, 170.0f));
    // Converts the horizontal angle to a vertical one through the aspect, and only ever widens the
    // view. For 90 degrees across at aspect 0.5, atan(1 / 0.5) * 2 is about 127 degrees; at aspect
    // 2 it is 53, so a field of view of 60 stays.
    fov = std::max(
        fov, std::min(2.0f * std::atan(std::tan(across * 0.5f) / aspect), glm::radians(150.0f)));
  }
  return glm::perspectiveLH_NO(fov, aspect, near_plane, far_plane);
}

glm::ivec4 ViewportPixels(const Camera& camera, glm::ivec2 screen) {
  const glm::vec4 v = glm::clamp(camera.viewport, glm::vec4(0.0f), glm::vec4(1.0f));
  const int x = static_cast<int>(std::lround(v.x * screen.x));
  const int y = static_cast<int>(std::lround(v.y * screen.y));
  const int w = std::max(1, static_cast<int>(std::lround(v.z * screen.x)));
  const int h = std::max(1, static_cast<int>(std::lround(v.w * screen.y)));
  return {std::min(x, screen.x - 1), std::min(y, screen.y - 1), w, h};
}

Frustum Frustum::FromMatrix(const glm::mat4& m) {
  Frustum f;
  const glm::mat4 t = glm::transpose(m);  // rows of m as columns
  f.planes[0] = t[3] + t[0];              // left
  f.planes[1] = t[3] - t[0];              // right
  f.planes[2] = t[3] + t[1];              // bottom
  f.planes[3] = t[3] - t[1];              // top
  f.planes[4] = t[3] + t[2];              // near
  f.planes[5] = t[3] - t[2];              // far
  // Unit normals make the plane equation a distance in world units, comparable with a radius.
  for (glm::vec4& p : f.planes) p /= glm::length(glm::vec3(p));
  return f;
}

bool Frustum::SphereVisible(const glm::vec3& centre, float radius) const {
  for (const glm::vec4& p : planes) {
    // Plane normals point inwards, so with radius 2 a centre 1.5 outside is kept and one 2.5
    // outside is rejected.
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  }
  return true;
}

}  // namespace engine
