// What the physics layer reports to behaviours.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class SceneObject;

// Two bodies (or a body and a movement controller's capsule) began touching.
struct Contact {
  SceneObject* other = nullptr;  // the object on the other side of the contact
  glm::vec3 point{0.0f};         // world position of the first contact point
  glm::vec3 normal{0.0f};        // pointing from `other` towards the receiver
};

// A movement controller touched a collider during its move call.
struct MoverHit {
  SceneObject* other = nullptr;  // the collider's object
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // surface normal at the hit, pointing at the controller
  glm::vec3 move_direction{0.0f};
  float move_length = 0.0f;
};

}  // namespace engine
