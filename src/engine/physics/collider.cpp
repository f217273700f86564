/*
 * Puts collision shapes into a scene's physics world and takes them out again. Join takes one of
 * two routes: it hands the collider to a live RigidBody on the object or an ancestor, or it builds
 * a collision object of the collider's own through JoinAsStatic. Leave undoes whichever route was
 * taken, and Refresh runs both in turn so that changed fields reach the shape. Subclasses supply
 * MakeShape, and terrain also overrides WorldPlacement. The live_ flag makes a repeated Join or
 * Leave a no-op.
 */
#include "engine/physics/collider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

using bullet::MakeTransform;
using bullet::ToBt;

Collider::Collider() = default;

Collider::~Collider() {
  Leave();
}

void Collider::OnEnabled() {
  Join();
}
void Collider::OnDisabled() {
  Leave();
}
void Collider::OnDestroyed() {
  Leave();
}

void Collider::Refresh() {
  if (!live_) return;
  Leave();
  Join();
}

// A mirrored object keeps positive extents: a scale of (-2, 1, 1) becomes (2, 1, 1).
glm::vec3 Collider::AbsoluteScale() const {
  return glm::abs(object().lossy_scale());
}

void Collider::WorldPlacement(glm::vec3& position, glm::quat& rotation) const {
  const SceneObject& o = object();
  rotation = o.rotation();
  position = o.TransformPoint(center);
}

glm::vec3 Collider::world_center() const {
  glm::vec3 position;
  glm::quat rotation;
  // The qualified call bypasses the virtual one, so a terrain does not report the middle of its
  // bounds here.
  Collider::WorldPlacement(position, rotation);
  return position;
}

// The nearest RigidBody up the hierarchy decides alone: if it is not live the result is null, and
// bodies further up are not tried.
RigidBody* Collider::FindBody() const {
  for (const SceneObject* o = &object(); o != nullptr; o = o->parent()) {
    if (RigidBody* body = o->Get<RigidBody>()) return body->live_ ? body : nullptr;
  }
  return nullptr;
}

void Collider::Join() {
  if (live_) return;
  world_ = &scene().System<PhysicsWorld>();
  live_ = true;
  RigidBody* body = (!is_zone && can_join_body()) ? FindBody() : nullptr;
  if (body != nullptr) {
    body->AttachCollider(this);
  } else {
    JoinAsStatic();
  }
}

void Collider::Leave() {
  if (!live_) return;
  // Cleared before any teardown, so a nested call returns at once.
  live_ = false;
  if (body_ != nullptr) {
    RigidBody* body = body_;
    // Cleared before the body is told, so the collider already reads as detached during that call.
    body_ = nullptr;
    body->DetachCollider(this);
  } else {
    LeaveStatic();
  }
  // Released last, because the collision object removed above points at it.
  shape_.reset();
}

void Collider::JoinAsStatic() {
  shape_ = MakeShape(AbsoluteScale());
  // The collider still counts as live without own_, so a later Refresh can build the shape once
  // there is data.
  if (!shape_) return;  // nothing to collide with (an empty mesh or terrain)
  own_ = std::make_unique<btCollisionObject>();
  own_->setCollisionShape(shape_.get());
  const bool moving = is_zone || follow_object;
  // A zone takes precedence over follow_object. Its lack of contact response is also what makes
  // the movement controller's sweeps pass through it.
  if (is_zone) {
    own_->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
  } else if (follow_object) {
    own_->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    own_->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  }
  // Static colliders sleep: the world then never re-boxes them. Moving ones stay awake.
  own_->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  glm::vec3 position;
  glm::quat rotation;
  WorldPlacement(position, rotation);
  own_->setWorldTransform(MakeTransform(position, rotation));
  // Starts equal to the real transform, otherwise it would still hold Bullet's identity default.
  own_->setInterpolationWorldTransform(own_->getWorldTransform());
  // Layer 3 gives group bit 8; a layer outside 0 to 31 gives group 0, which no mask matches.
  const int group = static_cast<int>(MaskOf(layer));
  const int mask =
      static_cast<int>(is_zone ? world_->zone_layers() : world_->CollisionMaskOf(layer));
  id_ = world_->AddMember(own_.get(), object(), group, mask, is_zone);
  if (moving) {
    world_->AddMovingCollider(this);
    // Remembers the registration itself, since is_zone and follow_object may be edited before
    // LeaveStatic runs.
    moving_ = true;
  }
}

void Collider::LeaveStatic() {
  if (moving_) {
    world_->RemoveMovingCollider(this);
    moving_ = false;
  }
  if (own_) {
    // The world refers to own_, so it must let go before the object is destroyed.
    world_->RemoveMember(id_);
    id_ = 0;
    own_.reset();
  }
}

void Collider::SyncPlacement() {
  if (!own_) return;
  glm::vec3 position;
  glm::quat rotation;
  WorldPlacement(position, rotation);
  const btTransform placement = MakeTransform(position, rotation);
  own_->setWorldTransform(placement);
  // Setting the transform does not move the broadphase box; without this, queries would look for
  // the collider at its old place.
  world_->bullet_world().updateSingleAabb(own_.get());
}

// --- Shapes ---------------------------------------------------------------------------------

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const glm::vec3& scale) {
  // Bullet wants half extents. A size of (2, 1, 0) at scale (1, 3, 1) gives (1, 1.5, 0.001), the
  // floor keeping a flat box from having no thickness.
  const glm::vec3 half = glm::max(glm::abs(size) * scale * 0.5f, glm::vec3(1e-3f));
  return std::make_unique<btBoxShape>(ToBt(half));
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const glm::vec3& scale) {
  const float s = std::max(scale.x, std::max(scale.y, scale.z));
  return std::make_unique<btSphereShape>(std::max(radius * s, 1e-3f));
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const glm::vec3& scale) {
  const int a = std::clamp(axis, 0, 2);
  const float along = scale[a];
  const float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
  const float r = std::max(radius * across, 1e-3f);
  // Bullet's capsule length excludes the caps. On the Y axis with scale (2, 3, 1), radius 0.5 and
  // height 2, r is 1 and the cylinder is 6 - 2 = 4.
  const float cylinder = std::max(height * along - 2.0f * r, 0.0f);
  if (a == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
  if (a == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
  return std::make_unique<btCapsuleShape>(r, cylinder);
}

MeshCollider::MeshCollider() = default;

// Leave must run here, because the shape reads scaled_, mesh_ and indices, which are gone by the
// time the base destructor runs.
MeshCollider::~MeshCollider() {
  Leave();
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const glm::vec3& scale) {
  // Trailing indices that do not fill a triangle are dropped: 7 indices make 2 triangles.
  const size_t triangles = indices.size() / 3;
  if (triangles == 0 || vertices.empty()) return nullptr;
  for (uint32_t index : indices) {
    if (index >= vertices.size()) return nullptr;  // a broken mesh collides with nothing
  }
  scaled_.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) scaled_[i] = vertices[i] * scale;
  // Bullet keeps pointers into indices and scaled_ instead of copying them, so both must stay in
  // place while the shape lives. The casts rely on btScalar being float.
  mesh_ = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(triangles), reinterpret_cast<int*>(indices.data()),
      static_cast<int>(3 * sizeof(uint32_t)), static_cast<int>(scaled_.size()),
      reinterpret_cast<btScalar*>(scaled_.data()), static_cast<int>(sizeof(glm::vec3)));
  return std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true);
}

TerrainCollider::TerrainCollider() = default;

TerrainCollider::~TerrainCollider() {
  Leave();
}

void TerrainCollider::SetHeights(int columns, int rows, float spacing, std::vector<float> heights) {
  // Written as a negated comparison so that a NaN spacing is rejected too. Bad input leaves an
  // empty grid.
  if (columns < 2 || rows < 2 || !(spacing > 0.0f) ||
      heights.size() != static_cast<size_t>(columns) * static_cast<size_t>(rows)) {
    columns_ = rows_ = 0;
    heights_.clear();
    min_height_ = max_height_ = 0.0f;
    return;
  }
  columns_ = columns;
  rows_ = rows;
  spacing_ = spacing;
  heights_ = std::move(heights);
  const auto [low, high] = std::minmax_element(heights_.begin(), heights_.end());
  min_height_ = *low;
  max_height_ = *high;
}

void TerrainCollider::SetHeightFunction(const std::function<float(float x, float z)>& height,
                                        float size_x, float size_z, float spacing) {
  if (!(spacing > 0.0f) || !(size_x > 0.0f) || !(size_z > 0.0f)) {
    SetHeights(0, 0, 1.0f, {});
    return;
  }
  // An extent of 10 at spacing 3 gives 4 cells and 5 columns, reaching 12. The small subtraction
  // keeps rounding error from adding a column when the spacing divides evenly.
  const int columns = static_cast<int>(std::ceil(size_x / spacing - 1e-4f)) + 1;
  const int rows = static_cast<int>(std::ceil(size_z / spacing - 1e-4f)) + 1;
  std::vector<float> heights(static_cast<size_t>(columns) * static_cast<size_t>(rows));
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      heights[static_cast<size_t>(j) * columns + i] = height(i * spacing, j * spacing);
    }
  }
  SetHeights(columns, rows, spacing, std::move(heights));
}

glm::vec3 TerrainCollider::corner() const {
  return object().position() + center;
}

float TerrainCollider::HeightAt(float world_x, float world_z) const {
  if (columns_ < 2 || rows_ < 2) return corner().y;
  const glm::vec3 origin = corner();
  const float lx = std::clamp((world_x - origin.x) / spacing_, 0.0f, float(columns_ - 1));
  const float lz = std::clamp((world_z - origin.z) / spacing_, 0.0f, float(rows_ - 1));
  // Capped so that the far edge falls in the last cell: with 5 columns, lx = 4 gives i = 3 and fx
  // = 1.
  const int i = std::min(static_cast<int>(lx), columns_ - 2);
  const int j = std::min(static_cast<int>(lz), rows_ - 2);
  const float fx = lx - i;
  const float fz = lz - j;
  auto h = [this](int x, int z) { return heights_[static_cast<size_t>(z) * columns_ + x]; };
  float y;
  // The cell's diagonal is where fx + fz = 1. Beyond it, heights are interpolated from the
  // opposite corner, so the result lies on the triangle that Bullet collides with.
  if (fx + fz <= 1.0f) {
    y = h(i, j) + fx * (h(i + 1, j) - h(i, j)) + fz * (h(i, j + 1) - h(i, j));
  } else {
    y = h(i + 1, j + 1) + (1.0f - fx) * (h(i, j + 1) - h(i + 1, j + 1)) +
        (1.0f - fz) * (h(i + 1, j) - h(i + 1, j + 1));
  }
  return origin.y + y;
}

std::unique_ptr<btCollisionShape> TerrainCollider::MakeShape(const glm::vec3& /*scale*/) {
  if (columns_ < 2 || rows_ < 2) return nullptr;
  auto shape = std::make_unique<btHeightfieldTerrainShape>(columns_, rows_, heights_.data(),
                                                           min_height_, max_height_, 1, false);
  // Bullet spaces samples one unit apart, so only X and Z are stretched and heights stay as given.
  shape->setLocalScaling(btVector3(spacing_, 1.0f, spacing_));
  return shape;
}

void TerrainCollider::WorldPlacement(glm::vec3& position, glm::quat& rotation) const {
  // Bullet centres a heightfield on its bounds.
  rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  // With 5 columns at spacing 2 and heights from 1 to 7, the shape's origin is 4 along X and 4 up
  // from the corner.
  position =
      corner() + glm::vec3(0.5f * spacing_ * float(columns_ - 1),
                           0.5f * (min_height_ + max_height_), 0.5f * spacing_ * float(rows_ - 1));
}

}  // namespace engine
