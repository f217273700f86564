// Colliders: the shapes that bodies, controllers, rays and zones meet.
//
// A collider is a behaviour. While it is enabled on an object that is active in the hierarchy
// it is in its scene's PhysicsWorld:
//   - as part of a RigidBody when the object, or the nearest ancestor that has one, carries an
//     enabled RigidBody (box, sphere and capsule colliders only); the body moves it;
//   - otherwise as a static collider, placed where its object is when it is enabled. A static
//     collider does not follow its object afterwards unless `follow_object` is set (NavAgent
//     sets it on its object's colliders) or Refresh() is called.
// Zones (`is_zone`) never block anything: they report other colliders entering and leaving
// (SceneObject::SendZoneEntered / SendZoneLeft), follow their objects every step and see only
// the world's zone layers.
//
// Sizes are in the object's local units: the object's scale at enable time applies. Changes
// to a collider's fields take effect at its next enable or Refresh().
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/behaviour.h"
#include "engine/physics/layers.h"

class btCollisionObject;
class btCollisionShape;
class btTriangleIndexVertexArray;

namespace engine {

class PhysicsWorld;
class RigidBody;

class Collider : public Behaviour {
 public:
  Collider();
  ~Collider() override;

  // Offset of the shape's centre from the object's origin, in the object's local space.
  glm::vec3 center{0.0f};
  // Collision layer, 0 to 31.
  int layer = layer::kDefault;
  // A trigger volume: reports what enters and leaves, blocks nothing.
  bool is_zone = false;
  // A static collider that takes its object's placement before every physics step.
  bool follow_object = false;

  // Takes the current field values and the object's placement now.
  void Refresh();
  // In the world now (enabled, active, created).
  bool in_world() const { return live_; }
  // The body this collider is part of, or nullptr for a static collider or a zone.
  RigidBody* body() const { return body_; }
  // World-space placement of the shape's centre (the object's placement plus `center`).
  glm::vec3 world_center() const;
  // Whether the collider can be part of a body (terrain and mesh colliders are always static).
  virtual bool can_join_body() const { return true; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

  // The Bullet shape of this collider at the given (absolute) object scale; the shape's own
  // origin is at `center`.
  virtual std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) = 0;
  // Where Bullet's shape origin sits in the world (the object's placement plus `center`;
  // terrains are centred on their bounds).
  virtual void WorldPlacement(glm::vec3& position, glm::quat& rotation) const;
  // The object's scale, made positive.
  glm::vec3 AbsoluteScale() const;
  // Takes the collider out of the world (derived destructors call it while their data lives).
  void Leave();

 private:
  friend class PhysicsWorld;
  friend class RigidBody;

  void Join();
  // Gives the shape a static collision object of its own and puts it in the world.
  void JoinAsStatic();
  void LeaveStatic();
  // Places the own collision object where the object is.
  void SyncPlacement();
  RigidBody* FindBody() const;

  PhysicsWorld* world_ = nullptr;
  RigidBody* body_ = nullptr;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> own_;
  int id_ = 0;
  bool live_ = false;
  bool moving_ = false;  // in the world's list of colliders synced every step
};

// A box; `size` is the full extent along each local axis (1 x 1 x 1 by default).
class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) override;
};

// A sphere of `radius` (0.5 by default); the largest scale axis scales it.
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) override;
};

// A capsule along a local axis (`axis`: 0 = X, 1 = Y, 2 = Z; Y by default). `height` is the
// whole length including both caps (2 by default), `radius` 0.5. A height below twice the
// radius gives a sphere.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int axis = 1;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) override;
};

// A static triangle mesh (level geometry). `vertices` are in the object's local space,
// `indices` three per triangle. Never part of a body.
class MeshCollider : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;
  std::vector<glm::vec3> vertices;
  std::vector<uint32_t> indices;
  bool can_join_body() const override { return false; }

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) override;

 private:
  std::vector<glm::vec3> scaled_;
  std::unique_ptr<btTriangleIndexVertexArray> mesh_;
};

// Heightfield terrain: a grid of heights. Sample (column i, row j) sits at the local point
// (i * spacing, height, j * spacing) from the terrain's corner, which is the object's origin
// plus `center`; columns run along +X, rows along +Z. Each grid cell is split into two
// triangles along the diagonal from (i + 1, j) to (i, j + 1). Never part of a body; the
// object's rotation and scale are not applied (terrain stays axis-aligned, unscaled).
class TerrainCollider : public Collider {
 public:
  TerrainCollider();
  ~TerrainCollider() override;

  // A grid of `columns` x `rows` samples (each at least 2), `spacing` metres apart; heights
  // row by row: heights[j * columns + i].
  void SetHeights(int columns, int rows, float spacing, std::vector<float> heights);
  // Samples `height(x, z)` (local x, z from the corner) over a `size_x` by `size_z` area,
  // every `spacing` metres; the grid covers the whole area.
  void SetHeightFunction(const std::function<float(float x, float z)>& height, float size_x,
                         float size_z, float spacing);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  float spacing() const { return spacing_; }
  const std::vector<float>& heights() const { return heights_; }
  float min_height() const { return min_height_; }
  float max_height() const { return max_height_; }
  // World position of the grid's first sample's corner (height 0).
  glm::vec3 corner() const;
  // The terrain's surface height at world (x, z), on the same triangles as the collision
  // shape; outside the grid it clamps to the nearest edge.
  float HeightAt(float world_x, float world_z) const;

  bool can_join_body() const override { return false; }

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) override;
  void WorldPlacement(glm::vec3& position, glm::quat& rotation) const override;

 private:
  int columns_ = 0;
  int rows_ = 0;
  float spacing_ = 1.0f;
  std::vector<float> heights_;
  float min_height_ = 0.0f;
  float max_height_ = 0.0f;
};

}  // namespace engine
