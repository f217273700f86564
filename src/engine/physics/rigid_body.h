// A rigid body: makes its object's colliders (box, sphere, capsule colliders on the object and
// on descendants without a body of their own) move as one Bullet body.
//
// Dynamic (the default): the simulation drives the object; moving the object by code teleports
// the body there at the next physics step, keeping its velocity. Kinematic: the object drives
// the body (it is placed where its object is before every step and pushes dynamic bodies out
// of its way, but nothing pushes it). An enabled NavAgent on the same object makes the body
// kinematic while the agent runs: the agent owns the position.
//
// The body's origin is the object's origin; the colliders' centres are offsets from it. A body
// without enabled colliders still simulates but touches nothing.
//
// Units: kilograms, metres, seconds, metres per second, radians per second.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/behaviour.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace engine {

class Collider;
class PhysicsWorld;

// Axes along (position) and about (rotation) which a body cannot move. A frozen axis also
// ignores velocities set on it and impulses from collisions.
struct FrozenAxes {
  bool position_x = false, position_y = false, position_z = false;
  bool rotation_x = false, rotation_y = false, rotation_z = false;

  static FrozenAxes All() { return {true, true, true, true, true, true}; }
  static FrozenAxes None() { return {}; }
  bool any() const {
    return position_x || position_y || position_z || rotation_x || rotation_y || rotation_z;
  }
  bool operator==(const FrozenAxes&) const = default;
};

class RigidBody : public Behaviour {
 public:
  RigidBody();
  ~RigidBody() override;

  // Mass in kilograms (1 by default; values below 0.001 count as 0.001).
  float mass() const { return mass_; }
  void set_mass(float kilograms);

  // Linear velocity in m/s. Setting it on a kinematic body does nothing; on a frozen axis the
  // component is dropped.
  glm::vec3 velocity() const;
  void set_velocity(const glm::vec3& velocity);
  // Angular velocity in radians per second, about world axes.
  glm::vec3 angular_velocity() const;
  void set_angular_velocity(const glm::vec3& velocity);
  // Adds `impulse` (N s) at the centre: the velocity changes by impulse / mass at once.
  void ApplyImpulse(const glm::vec3& impulse);

  // Whether world gravity pulls the body (true by default).
  bool use_gravity() const { return use_gravity_; }
  void set_use_gravity(bool on);

  // Kinematic: moved only by its object (false by default).
  bool is_kinematic() const { return kinematic_; }
  void set_kinematic(bool on);
  // Kinematic now, by the flag or because an agent drives the object.
  bool driven_by_object() const { return kinematic_ || agent_drivers_ > 0; }

  // Linear and angular damping per second (0 and 0.05 by default).
  float linear_damping() const { return linear_damping_; }
  float angular_damping() const { return angular_damping_; }
  void set_damping(float linear, float angular);

  // Freezing: a body frozen on every axis is immovable by collisions and keeps still; its
  // velocity is zeroed. Clearing the freeze lets it move again.
  void FreezeAll() { set_frozen(FrozenAxes::All()); }
  void ClearFreeze() { set_frozen(FrozenAxes::None()); }
  void set_frozen(const FrozenAxes& axes);
  const FrozenAxes& frozen() const { return frozen_; }

  // Whether the body is in the world now.
  bool in_world() const { return live_; }
  // The colliders that make up the body now, in the order they joined.
  const std::vector<Collider*>& colliders() const { return members_; }

  // Used by NavAgent: while at least one driver is registered the body is kinematic.
  void AddAgentDriver();
  void RemoveAgentDriver();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;

  void Join();
  void Leave();
  // Builds the compound shape from the member colliders and (re)adds the body to the world.
  void Rebuild();
  void AddToWorld();
  void RemoveFromWorld();
  void ApplyFreeze();
  void ApplyMassAndMode();

  void AttachCollider(Collider* collider);
  void DetachCollider(Collider* collider);

  // Before a step: kinematic bodies take their object's placement; dynamic ones jump there
  // when the object was moved by code.
  void PushPlacement();
  // After a step: dynamic bodies write their placement to the object.
  void PullPlacement();

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btCollisionShape> empty_shape_;
  std::vector<Collider*> members_;
  int id_ = 0;
  bool live_ = false;
  bool in_bullet_world_ = false;
  float mass_ = 1.0f;
  bool use_gravity_ = true;
  bool kinematic_ = false;
  int agent_drivers_ = 0;
  float linear_damping_ = 0.0f;
  float angular_damping_ = 0.05f;
  FrozenAxes frozen_{};
  glm::vec3 pending_velocity_{0.0f};
  glm::vec3 pending_angular_velocity_{0.0f};
  glm::vec3 written_position_{0.0f};
  glm::quat written_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
