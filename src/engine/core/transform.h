// Position, rotation and scale of a scene object relative to its parent.
//
// The world is Y-up and left-handed like most game worlds: +X is right, +Y up and +Z forward.
// Angles given in degrees are Euler angles applied Z, then X, then Y (roll, pitch, yaw).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct Transform {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};

  glm::mat4 Matrix() const;
};

inline constexpr glm::vec3 kWorldRight{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 kWorldForward{0.0f, 0.0f, 1.0f};

// Rotation from Euler angles in degrees (x = pitch, y = yaw, z = roll).
glm::quat RotationFromEulerDegrees(const glm::vec3& degrees);
// Euler angles in degrees of a rotation, each in [0, 360).
glm::vec3 EulerDegreesFromRotation(const glm::quat& rotation);
// The rotation that looks along `direction` with `up` kept as upright as possible.
glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up = kWorldUp);

}  // namespace engine
