#include "engine/physics/movement_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

namespace engine {

using bullet::ToBt;
using bullet::ToGlm;

namespace {

constexpr float kTiny = 1e-5f;

// The closest hit of a capsule sweep, skipping the controller itself (and its object), zones,
// layers outside the mask, and surfaces the move leaves rather than enters: a hit whose normal
// points along the move would make the capsule stick to the ground it slides over.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* own,
                const SceneObject* own_object, const PhysicsWorld& physics, LayerMask layers)
      : ClosestConvexResultCallback(from, to),
        self(own),
        owner(own_object),
        world(physics),
        mask(layers),
        direction((to - from).normalized()) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (other == self || !other->hasContactResponse()) return false;
    if ((static_cast<LayerMask>(proxy->m_collisionFilterGroup) & mask) == 0) return false;
    return world.ObjectOfId(other->getUserIndex()) != owner;
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normal_in_world_space) override {
    const btVector3 normal =
        normal_in_world_space
            ? result.m_hitNormalLocal
            : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    if (normal.dot(direction) > -1e-4f) return 1.0f;
    return ClosestConvexResultCallback::addSingleResult(result, normal_in_world_space);
  }

  const btCollisionObject* self;
  const SceneObject* owner;
  const PhysicsWorld& world;
  LayerMask mask;
  btVector3 direction;
};

// Every collider on the given layers that touches the capsule's collision object.
struct TouchCallback : btCollisionWorld::ContactResultCallback {
  TouchCallback(const btCollisionObject* own, LayerMask layers) : self(own) {
    m_collisionFilterGroup = static_cast<int>(kAllLayers);
    m_collisionFilterMask = static_cast<int>(layers);
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (other == self || !other->hasContactResponse()) return false;
    return (static_cast<LayerMask>(proxy->m_collisionFilterGroup) &
            static_cast<LayerMask>(m_collisionFilterMask)) != 0;
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (point.getDistance() > 0.0f) return 0.0f;
    const btCollisionObjectWrapper* other = a->getCollisionObject() == self ? b : a;
    touched.push_back({other->getCollisionObject(), ToGlm(point.getPositionWorldOnB())});
    return 0.0f;
  }

  struct Touch {
    const btCollisionObject* object;
    glm::vec3 point;
  };
  const btCollisionObject* self;
  std::vector<Touch> touched;
};

}  // namespace

MovementController::MovementController() = default;

MovementController::~MovementController() {
  Leave();
}

void MovementController::OnEnabled() {
  Join();
}
void MovementController::OnDisabled() {
  Leave();
}
void MovementController::OnDestroyed() {
  Leave();
}

void MovementController::Refresh() {
  if (!live_) return;
  Leave();
  Join();
}

float MovementController::half_height() const {
  return std::max(0.5f * height, radius);
}

glm::vec3 MovementController::world_center() const {
  const SceneObject& o = object();
  return o.position() + o.rotation() * center;
}

void MovementController::BuildShapes() {
  const float r = std::max(radius, 1e-3f);
  const float cylinder = std::max(height - 2.0f * r, 0.0f);
  sweep_shape_ = std::make_unique<btCapsuleShape>(r, cylinder);
  // The capsule that others see is fatter by twice the skin, so something the sweep stopped at
  // (a skin away) overlaps it and counts as touching.
  body_shape_ = std::make_unique<btCapsuleShape>(r + 2.0f * skin_width, cylinder);
}

void MovementController::Join() {
  if (live_) return;
  world_ = &scene().System<PhysicsWorld>();
  live_ = true;
  grounded_ = false;
  ground_normal_ = kWorldUp;
  BuildShapes();
  object_ = std::make_unique<btCollisionObject>();
  object_->setCollisionShape(body_shape_.get());
  object_->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
  object_->forceActivationState(DISABLE_DEACTIVATION);
  object_->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(world_center())));
  id_ = world_->AddMember(object_.get(), object(), static_cast<int>(MaskOf(layer)),
                          static_cast<int>(world_->CollisionMaskOf(layer)), false);
  world_->AddController(this);
}

void MovementController::Leave() {
  if (!live_) return;
  live_ = false;
  world_->RemoveController(this);
  world_->RemoveMember(id_);
  id_ = 0;
  object_.reset();
  sweep_shape_.reset();
  body_shape_.reset();
  grounded_ = false;
}

void MovementController::SyncCollisionObject() {
  if (!object_) return;
  object_->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(world_center())));
}

bool MovementController::Walkable(const glm::vec3& normal) const {
  const float limit = std::clamp(slope_limit, 0.0f, 90.0f);
  return normal.y >= std::cos(glm::radians(limit)) - 1e-4f;
}

uint8_t MovementController::Classify(const glm::vec3& normal) const {
  if (Walkable(normal)) return kMoveTouchedBelow;
  if (normal.y < -0.3f) return kMoveTouchedAbove;
  return kMoveTouchedSides;
}

MovementController::SweepHit MovementController::Sweep(const glm::vec3& from,
                                                       const glm::vec3& to) const {
  SweepHit result;
  if (glm::distance(from, to) < kTiny) return result;
  const btTransform start(btQuaternion::getIdentity(), ToBt(from));
  const btTransform end(btQuaternion::getIdentity(), ToBt(to));
  SweepCallback callback(start.getOrigin(), end.getOrigin(), object_.get(), &object(), *world_,
                         collides_with);
  world_->bullet_world().convexSweepTest(sweep_shape_.get(), start, end, callback, 0.0f);
  if (!callback.hasHit() || callback.m_hitCollisionObject == nullptr) return result;
  result.hit = true;
  result.fraction = callback.m_closestHitFraction;
  result.point = ToGlm(callback.m_hitPointWorld);
  glm::vec3 normal = ToGlm(callback.m_hitNormalWorld);
  const float length = glm::length(normal);
  result.normal = length > 0.0f ? normal / length : glm::normalize(from - to);
  result.object = callback.m_hitCollisionObject;
  return result;
}

void MovementController::Record(const SweepHit& hit, const glm::vec3& direction, float length) {
  const int id = hit.object->getUserIndex();
  if (std::find(hit_ids_.begin(), hit_ids_.end(), id) != hit_ids_.end()) return;
  SceneObject* other = world_->ObjectOfId(id);
  if (other == nullptr) return;
  hit_ids_.push_back(id);
  hits_.push_back(MoverHit{other, hit.point, hit.normal, direction, length});
}

void MovementController::RecordTouching() {
  TouchCallback callback(object_.get(), reports_touching & ~collides_with);
  world_->bullet_world().contactTest(object_.get(), callback);
  const glm::vec3 centre = world_center();
  for (const TouchCallback::Touch& touch : callback.touched) {
    if (world_->ObjectOfId(touch.object->getUserIndex()) == &object()) continue;
    SweepHit hit;
    hit.hit = true;
    hit.object = touch.object;
    hit.point = touch.point;
    glm::vec3 away = centre - touch.point;
    away.y = 0.0f;
    hit.normal = glm::length(away) > kTiny ? glm::normalize(away) : -move_direction_;
    Record(hit, move_direction_, move_length_);
  }
}

glm::vec3 MovementController::Slide(glm::vec3 position, const glm::vec3& move, Pass pass,
                                    uint8_t& flags, bool& walkable_hit) {
  glm::vec3 remaining = move;
  for (int i = 0; i < 4; ++i) {
    const float length = glm::length(remaining);
    if (length < kTiny) break;
    const glm::vec3 direction = remaining / length;
    // Sweep a skin further, so that we also stop a skin short of what lies just past the end.
    const float reach = length + skin_width;
    const SweepHit hit = Sweep(position, position + direction * reach);
    const float free = hit.hit ? hit.fraction * reach - skin_width : reach;
    if (!hit.hit || free >= length) {
      position += remaining;
      break;
    }
    const float travel = std::clamp(free, 0.0f, length);
    position += direction * travel;
    Record(hit, move_direction_, move_length_);
    flags |= Classify(hit.normal);
    remaining = direction * (length - travel);
    if (Walkable(hit.normal)) walkable_hit = true;
    if (pass == Pass::kDown && Walkable(hit.normal)) break;  // landed
    glm::vec3 normal = hit.normal;
    if (pass == Pass::kSide && Walkable(normal) && normal.y > 1e-3f) {
      // Up a walkable slope: keep the horizontal part of the move, rise along the surface.
      const glm::vec3 flat(remaining.x, 0.0f, remaining.z);
      remaining = flat + glm::vec3(0.0f, -(normal.x * flat.x + normal.z * flat.z) / normal.y, 0.0f);
      continue;
    }
    if (pass == Pass::kSide && !Walkable(normal)) {
      // Walls and steep slopes block sideways only: no climbing them.
      const glm::vec3 flat(normal.x, 0.0f, normal.z);
      if (glm::length(flat) > 1e-4f) normal = glm::normalize(flat);
    }
    const float into = glm::dot(remaining, normal);
    if (into < 0.0f) remaining -= into * normal;
    if (glm::dot(remaining, move) <= 0.0f) break;  // would turn back: stop in the corner
  }
  return position;
}

uint8_t MovementController::Move(const glm::vec3& displacement) {
  if (!live_ || !is_active_and_enabled()) return kMoveTouchedNothing;
  hits_.clear();
  hit_ids_.clear();
  move_length_ = glm::length(displacement);
  move_direction_ = move_length_ > 0.0f ? displacement / move_length_ : glm::vec3(0.0f);

  const glm::vec3 start = world_center();
  const float rise = std::max(displacement.y, 0.0f);
  const float fall = std::max(-displacement.y, 0.0f);
  const glm::vec3 horizontal(displacement.x, 0.0f, displacement.z);
  const float horizontal_length = glm::length(horizontal);
  const bool was_grounded = grounded_;
  const float limit = std::clamp(slope_limit, 0.0f, 85.0f);

  uint8_t flags = kMoveTouchedNothing;
  bool ignored = false;
  glm::vec3 position = start;
  if (rise > 0.0f)
    position = Slide(position, glm::vec3(0.0f, rise, 0.0f), Pass::kUp, flags, ignored);

  const glm::vec3 before_walk = position;
  const size_t hits_before_walk = hits_.size();
  const uint8_t flags_before_walk = flags;
  bool landed = false;
  bool walkable = false;
  bool blocked = false;  // the sideways part met a wall or a step
  glm::vec3 ground = kWorldUp;

  auto walk = [&](bool step_up) {
    position = before_walk;
    flags = flags_before_walk;
    hits_.resize(hits_before_walk);
    hit_ids_.resize(hits_before_walk);
    landed = walkable = blocked = false;
    ground = kWorldUp;
    // Lift by the step height, as far as the ceiling allows.
    float lift = 0.0f;
    if (step_up) {
      const float reach = step_offset + skin_width;
      const SweepHit up = Sweep(position, position + kWorldUp * reach);
      lift = up.hit ? std::clamp(up.fraction * reach - skin_width, 0.0f, step_offset) : step_offset;
      position.y += lift;
    }
    bool side_walkable = false;
    if (horizontal_length > kTiny) {
      uint8_t side_flags = 0;
      position = Slide(position, horizontal, Pass::kSide, side_flags, side_walkable);
      flags |= side_flags;
      blocked = (side_flags & (kMoveTouchedSides | kMoveTouchedAbove)) != 0;
    }
    // Down: the lift and the fall must happen; the snap happens only onto ground within reach.
    const float required = lift + fall;
    // Only a grounded controller keeps to the ground; one in the air (a jump) is never pulled
    // back down by a move without a fall.
    float probe = 0.0f;
    if (rise <= 0.0f && was_grounded) {
      probe = std::max(2.0f * skin_width,
                       step_offset + horizontal_length * std::tan(glm::radians(limit)));
    }
    const float total = required + probe;
    if (total <= kTiny) return;
    const float reach = total + skin_width;
    const SweepHit down = Sweep(position, position - kWorldUp * reach);
    const float free = down.hit ? down.fraction * reach - skin_width : reach;
    if (!down.hit || free > total) {
      position.y -= required;
      return;
    }
    Record(down, move_direction_, move_length_);
    flags |= Classify(down.normal);
    landed = true;
    if (Walkable(down.normal)) {
      position.y -= std::max(free, 0.0f);
      walkable = true;
      ground = down.normal;
      return;
    }
    // Steep ground: go down what must be gone, sliding along it.
    const float drop = std::clamp(free, 0.0f, required);
    position.y -= drop;
    if (required - drop > kTiny) {
      bool slid_onto_walkable = false;
      position = Slide(position, glm::vec3(0.0f, -(required - drop), 0.0f), Pass::kDown, flags,
                       slid_onto_walkable);
      walkable = slid_onto_walkable;
    }
  };

  // Walk flat first; only when something blocks the way, try again lifted by the step height
  // and keep that if it got further and ended on walkable ground.
  walk(false);
  const bool may_step =
      was_grounded && rise <= 0.0f && horizontal_length > kTiny && step_offset > 0.0f;
  if (may_step && blocked) {
    const glm::vec3 flat_position = position;
    const uint8_t flat_flags = flags;
    const bool flat_landed = landed;
    const bool flat_walkable = walkable;
    const glm::vec3 flat_ground = ground;
    std::vector<MoverHit> flat_hits = hits_;
    std::vector<int> flat_ids = hit_ids_;
    auto progress = [&](const glm::vec3& p) {
      return glm::length(glm::vec2(p.x - before_walk.x, p.z - before_walk.z));
    };
    walk(true);
    if (!(landed && walkable && progress(position) > progress(flat_position) + 1e-4f)) {
      position = flat_position;
      flags = flat_flags;
      landed = flat_landed;
      walkable = flat_walkable;
      ground = flat_ground;
      hits_ = std::move(flat_hits);
      hit_ids_ = std::move(flat_ids);
    }
  }

  grounded_ = rise <= 0.0f && landed && walkable;
  ground_normal_ = grounded_ ? ground : kWorldUp;
  last_flags_ = flags;

  SceneObject& o = object();
  o.set_position(position - o.rotation() * center);
  const float delta = engine().clock().delta();
  velocity_ = delta > 0.0f ? (position - start) / delta : glm::vec3(0.0f);
  SyncCollisionObject();
  world_->bullet_world().updateSingleAabb(object_.get());
  if ((reports_touching & ~collides_with) != 0) RecordTouching();

  // Report after the move, so handlers see where the capsule ended up.
  std::vector<MoverHit> hits;
  hits.swap(hits_);
  for (const MoverHit& hit : hits) o.SendMoverHit(hit);
  hits.clear();
  if (hits_.empty()) hits_.swap(hits);  // keep the buffer
  return flags;
}

}  // namespace engine
