/*
 * Builds a matrix from position, rotation and scale, and converts rotations between quaternions,
 * Euler degrees and look directions. The two Euler functions must share the order yaw * pitch *
 * roll, since one undoes the other.
 */
#include "engine/core/transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 Transform::Matrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  m *= glm::mat4_cast(rotation);
  return glm::scale(m, scale);
}

glm::quat RotationFromEulerDegrees(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat yaw = glm::angleAxis(r.y, kWorldUp);
  const glm::quat pitch = glm::angleAxis(r.x, kWorldRight);
  const glm::quat roll = glm::angleAxis(r.z, kWorldForward);
  return yaw * pitch * roll;
}

namespace {
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // Adding 360 to a tiny negative such as -1e-6 rounds to exactly 360 in float, which has to come
  // out as 0.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

glm::vec3 EulerDegreesFromRotation(const glm::quat& q) {
  // Inverse of yaw * pitch * roll: read pitch from the rotated forward axis' height.
  const glm::vec3 forward = q * kWorldForward;
  const glm::vec3 up = q * kWorldUp;
  const float pitch = std::asin(glm::clamp(-forward.y, -1.0f, 1.0f));
  float yaw = 0.0f;
  float roll = 0.0f;
  // Near straight up or down, yaw and roll turn about the same line, so the other branch leaves
  // roll at 0 and puts the whole turn into yaw.
  if (std::abs(forward.y) < 0.9999f) {
    yaw = std::atan2(forward.x, forward.z);
    const glm::quat no_roll = glm::angleAxis(yaw, kWorldUp) * glm::angleAxis(pitch, kWorldRight);
    const glm::vec3 up_no_roll = no_roll * kWorldUp;
    const glm::vec3 right_no_roll = no_roll * kWorldRight;
    roll = std::atan2(-glm::dot(up, right_no_roll), glm::dot(up, up_no_roll));
  } else {
    const glm::vec3 right = q * kWorldRight;
    yaw = std::atan2(-right.z, right.x);
  }
  return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up) {
  const float length = glm::length(direction);
  if (length < 1e-6f) return {1.0f, 0.0f, 0.0f, 0.0f};
  const glm::vec3 f = direction / length;
  glm::vec3 r = glm::cross(up, f);
  // When direction and up are parallel, world forward replaces up: looking along (0, 1, 0) gives r
  // = (-1, 0, 0).
  if (glm::length(r) < 1e-6f) r = glm::cross(kWorldForward, f);
  if (glm::length(r) < 1e-6f) r = kWorldRight;
  r = glm::normalize(r);
  const glm::vec3 u = glm::cross(f, r);
  glm::mat3 basis(r, u, f);
  return glm::normalize(glm::quat_cast(basis));
}

}  // namespace engine
