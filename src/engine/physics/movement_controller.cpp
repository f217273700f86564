/*
 * Moves an upright capsule through the physics world by sweeping it, not by simulating forces.
 * Move splits a displacement into a rise, a flat walk and a fall: Slide handles the rise, then
 * Walk slides the flat part and looks for ground with a downward Sweep. A blocked walk may be
 * tried again from a raised start, and the better result is kept. Join and Leave own the collision
 * object and its two capsules, and Move does nothing outside that span. Contacts gather along the
 * way and are reported once the object has its new position.
 */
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

// Lengths below this count as no movement, which also keeps vectors too short to normalize out of
// the sweeps.
constexpr float kTiny = 1e-5f;

// The closest hit of a capsule sweep, skipping the controller itself (and its object), zones,
// layers outside the mask, and surfaces the move leaves rather than enters: a hit whose normal
// points along the move would make the capsule stick to the ground it slides over.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  // The two ends must differ, since direction is normalized from them; Sweep returns early for
  // shorter moves.
  SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* own,
                const SceneObject* own_object, const PhysicsWorld& physics, LayerMask layers)
      : ClosestConvexResultCallback(from, to),
        self(own),
        owner(own_object),
        world(physics),
        mask(layers),
        direction((to - from).normalized()) {}

  // Replaces Bullet's usual filter: only the other object's layer bit is tested against the mask,
  // and the mask that object was added with is not consulted.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (other == self || !other->hasContactResponse()) return false;
    if ((static_cast<LayerMask>(proxy->m_collisionFilterGroup) & mask) == 0) return false;
    // Colliders on the controller's own object must not block it.
    return world.ObjectOfId(other->getUserIndex()) != owner;
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normal_in_world_space) override {
    const btVector3 normal =
        normal_in_world_space
            ? result.m_hitNormalLocal
            : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // Gliding over flat ground gives a dot product of 0 and is ignored. Skipping the base call
    // leaves the closest fraction untouched, so a surface further along can still be found.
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
    // Bullet can also report points that are merely near; a positive distance means the shapes are
    // still apart.
    if (point.getDistance() > 0.0f) return 0.0f;
    // The capsule may come as either side of the pair.
    const btCollisionObjectWrapper* other = a->getCollisionObject() == self ? b : a;
    touched.push_back({other->getCollisionObject(), ToGlm(point.getPositionWorldOnB())});
    return 0.0f;
  }

  struct Touch {
    const btCollisionObject* object;
    glm::vec3 point;
  };
  const btCollisionObject* self;
  // One object can appear several times, once per contact point; Contacts::Add later keeps the
  // first.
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

// Also clears grounded_, so the next move neither snaps to the ground nor climbs steps until the
// controller has landed again.
void MovementController::Refresh() {
  if (!live_) return;
  Leave();
  Join();
}

float MovementController::half_height() const {
  return std::max(0.5f * height, radius);
}

// The offset turns with the object but, unlike a collider's, is not scaled.
glm::vec3 MovementController::world_center() const {
  const SceneObject& o = object();
  return o.position() + o.rotation() * center;
}

void MovementController::BuildShapes() {
  const float r = std::max(radius, 1e-3f);
  // A height of 2 and a radius of 0.5 leave a cylinder of 1 between the caps; a height below twice
  // the radius gives a sphere.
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
  // The identity rotation keeps the capsule upright however the object is turned.
  object_->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(world_center())));
  id_ = world_->AddMember(object_.get(), object(), static_cast<int>(MaskOf(layer)),
                          static_cast<int>(world_->CollisionMaskOf(layer)), false);
  world_->AddController(this);
}

void MovementController::Leave() {
  if (!live_) return;
  live_ = false;
  world_->RemoveController(this);
  // The world has to release the collision object before it and the shapes it points to are
  // destroyed.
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
  // With a limit of 45 degrees a normal needs a Y of about 0.707. The tolerance keeps a slope
  // exactly at the limit walkable despite rounding.
  return normal.y >= std::cos(glm::radians(limit)) - 1e-4f;
}

uint8_t MovementController::Classify(const glm::vec3& normal) const {
  if (Walkable(normal)) return kMoveTouchedBelow;
  // Walls that lean over slightly, such as a normal with Y at -0.2, still count as sides.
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
  // A hit without a usable normal is treated as a surface facing straight back along the sweep.
  result.normal = length > 0.0f ? normal / length : glm::normalize(from - to);
  result.object = callback.m_hitCollisionObject;
  return result;
}

void MovementController::Contacts::Add(const SweepHit& hit, const PhysicsWorld& world,
                                       const glm::vec3& direction, float length) {
  const int id = hit.object->getUserIndex();
  // Each collider is recorded once per list, with the details of its first hit.
  if (std::find(ids.begin(), ids.end(), id) != ids.end()) return;
  SceneObject* other = world.ObjectOfId(id);
  if (other == nullptr) return;
  ids.push_back(id);
  hits.push_back(MoverHit{other, hit.point, hit.normal, direction, length});
}

void MovementController::RecordTouching(Contacts& contacts) const {
  // Limited to layers that do not block the capsule; the blocking ones are recorded by the sweeps.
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
    // The normal is made up: it points horizontally from the touch point to the capsule's centre.
    // When the point is directly above or below the centre, the reversed move direction stands in.
    hit.normal = glm::length(away) > kTiny ? glm::normalize(away) : -move_direction_;
    contacts.Add(hit, *world_, move_direction_, move_length_);
  }
}

glm::vec3 MovementController::Slide(glm::vec3 position, const glm::vec3& move, Pass pass,
                                    uint8_t& flags, bool& walkable_hit, Contacts& contacts) const {
  glm::vec3 remaining = move;
  // At most four sweeps are made, so a tangle of surfaces cannot loop forever; movement still left
  // after that is dropped.
  for (int i = 0; i < 4; ++i) {
    const float length = glm::length(remaining);
    if (length < kTiny) break;
    const glm::vec3 direction = remaining / length;
    // Sweep a skin further, so that we also stop a skin short of what lies just past the end.
    const float reach = length + skin_width;
    const SweepHit hit = Sweep(position, position + direction * reach);
    // With a length of 1 and a skin of 0.1, the reach is 1.1; a hit at fraction 0.5 leaves 0.55 -
    // 0.1 = 0.45 to travel.
    const float free = hit.hit ? hit.fraction * reach - skin_width : reach;
    if (!hit.hit || free >= length) {
      position += remaining;
      break;
    }
    // A capsule that starts inside the skin gets a negative distance, and clamping stops it from
    // being pushed backwards.
    const float travel = std::clamp(free, 0.0f, length);
    position += direction * travel;
    // Contacts carry the direction and length of the whole move, not of the deflected remainder.
    contacts.Add(hit, *world_, move_direction_, move_length_);
    flags |= Classify(hit.normal);
    remaining = direction * (length - travel);
    if (Walkable(hit.normal)) walkable_hit = true;
    // Ending here keeps a falling capsule from sliding down ground it can stand on.
    if (pass == Pass::kDown && Walkable(hit.normal)) break;  // landed
    glm::vec3 normal = hit.normal;
    if (pass == Pass::kSide && Walkable(normal) && normal.y > 1e-3f) {
      // Up a walkable slope: keep the horizontal part of the move, rise along the surface.
      const glm::vec3 flat(remaining.x, 0.0f, remaining.z);
      // On a 45 degree slope with normal (-0.707, 0.707, 0), a remainder of (1, 0, 0) becomes (1,
      // 1, 0): horizontal progress is not reduced by climbing. The check on normal.y above guards
      // this division.
      remaining = flat + glm::vec3(0.0f, -(normal.x * flat.x + normal.z * flat.z) / normal.y, 0.0f);
      continue;
    }
    if (pass == Pass::kSide && !Walkable(normal)) {
      // Walls and steep slopes block sideways only: no climbing them.
      const glm::vec3 flat(normal.x, 0.0f, normal.z);
      // Flattening the normal keeps the projection below from turning a push against a steep slope
      // into upward movement.
      if (glm::length(flat) > 1e-4f) normal = glm::normalize(flat);
    }
    const float into = glm::dot(remaining, normal);
    // Removes only the part that goes into the surface: (1, 0, 0) against normal (-0.6, 0, 0.8)
    // becomes (0.64, 0, 0.48).
    if (into < 0.0f) remaining -= into * normal;
    if (glm::dot(remaining, move) <= 0.0f) break;  // would turn back: stop in the corner
  }
  return position;
}

// Works on its own copy of the plan's flags and contacts and leaves the object where it is, so
// Move can run it twice and discard one result along with its contacts.
MovementController::WalkResult MovementController::Walk(const WalkPlan& plan, bool step_up) const {
  WalkResult r;
  r.position = plan.from;
  r.flags = plan.flags;
  r.contacts = plan.contacts;
  // Lift by the step height, as far as the ceiling allows.
  float lift = 0.0f;
  if (step_up) {
    const float reach = step_offset + skin_width;
    const SweepHit up = Sweep(r.position, r.position + kWorldUp * reach);
    // Under a low ceiling the lift is whatever room is left, less the skin, and may be zero.
    lift = up.hit ? std::clamp(up.fraction * reach - skin_width, 0.0f, step_offset) : step_offset;
    r.position.y += lift;
  }
  const float horizontal_length = glm::length(plan.horizontal);
  if (horizontal_length > kTiny) {
    uint8_t side_flags = 0;
    bool side_walkable = false;
    r.position =
        Slide(r.position, plan.horizontal, Pass::kSide, side_flags, side_walkable, r.contacts);
    r.flags |= side_flags;
    // A walkable slope does not count as blocking, so it does not cause a stepped second try.
    r.blocked = (side_flags & (kMoveTouchedSides | kMoveTouchedAbove)) != 0;
  }
  // Down: the lift and the fall must happen; the snap happens only onto ground within reach.
  const float required = lift + plan.fall;
  // Only a grounded controller keeps to the ground; one in the air (a jump) is never pulled
  // back down by a move without a fall.
  float probe = 0.0f;
  if (!plan.rising && plan.was_grounded) {
    // Deep enough to follow the ground downhill: a step of 0.3, a horizontal move of 1 and a limit
    // of 45 degrees probe 0.3 + 1 = 1.3 down.
    probe = std::max(2.0f * skin_width,
                     step_offset + horizontal_length * std::tan(glm::radians(plan.slope_limit)));
  }
  const float total = required + probe;
  if (total <= kTiny) return r;
  const float reach = total + skin_width;
  const SweepHit down = Sweep(r.position, r.position - kWorldUp * reach);
  const float free = down.hit ? down.fraction * reach - skin_width : reach;
  // Without ground in reach, only the lift and the fall are applied; the probe distance is not
  // travelled, so walking off a ledge does not drop the capsule by it.
  if (!down.hit || free > total) {
    r.position.y -= required;
    return r;
  }
  r.contacts.Add(down, *world_, move_direction_, move_length_);
  r.flags |= Classify(down.normal);
  r.landed = true;
  if (Walkable(down.normal)) {
    // Ground already closer than the skin gives a negative distance, which must not raise the
    // capsule.
    r.position.y -= std::max(free, 0.0f);
    r.walkable = true;
    r.ground = down.normal;
    return r;
  }
  // Steep ground: go down what must be gone, sliding along it.
  const float drop = std::clamp(free, 0.0f, required);
  // Leaves out the probe distance, so steep ground does not pull the capsule down further than the
  // lift and fall require.
  r.position.y -= drop;
  if (required - drop > kTiny) {
    bool slid_onto_walkable = false;
    r.position = Slide(r.position, glm::vec3(0.0f, -(required - drop), 0.0f), Pass::kDown, r.flags,
                       slid_onto_walkable, r.contacts);
    r.walkable = slid_onto_walkable;
  }
  return r;
}

// Even a zero displacement looks for ground when the controller was grounded, so standing still
// keeps it grounded.
uint8_t MovementController::Move(const glm::vec3& displacement) {
  if (!live_ || !is_active_and_enabled()) return kMoveTouchedNothing;
  move_length_ = glm::length(displacement);
  move_direction_ = move_length_ > 0.0f ? displacement / move_length_ : glm::vec3(0.0f);

  const glm::vec3 start = world_center();
  const float rise = std::max(displacement.y, 0.0f);
  WalkPlan plan;
  plan.horizontal = glm::vec3(displacement.x, 0.0f, displacement.z);
  plan.fall = std::max(-displacement.y, 0.0f);
  // The smallest upward part turns off ground snapping and stepping, and leaves the controller
  // ungrounded after the move.
  plan.rising = rise > 0.0f;
  plan.was_grounded = grounded_;
  // Kept below 90 degrees because Walk takes the tangent of it.
  plan.slope_limit = std::clamp(slope_limit, 0.0f, 85.0f);
  plan.from = start;
  if (rise > 0.0f) {
    bool ignored = false;
    plan.from =
        Slide(start, glm::vec3(0.0f, rise, 0.0f), Pass::kUp, plan.flags, ignored, plan.contacts);
  }

  // Walk flat first; only when something blocks the way, try again lifted by the step height
  // and keep that if it got further and ended on walkable ground (a step climbed).
  WalkResult result = Walk(plan, false);
  const bool may_step = plan.was_grounded && !plan.rising && glm::length(plan.horizontal) > kTiny &&
                        step_offset > 0.0f;
  if (may_step && result.blocked) {
    auto progress = [&](const glm::vec3& p) {
      // Measured horizontally, so height gained by the lift does not count as progress.
      return glm::length(glm::vec2(p.x - plan.from.x, p.z - plan.from.z));
    };
    WalkResult lifted = Walk(plan, true);
    if (lifted.landed && lifted.walkable &&
        progress(lifted.position) > progress(result.position) + 1e-4f) {
      result = std::move(lifted);
    }
  }

  // Landing on steep ground alone does not ground the controller. The previous value was saved in
  // the plan above, before this overwrites it.
  grounded_ = !plan.rising && result.landed && result.walkable;
  ground_normal_ = grounded_ ? result.ground : kWorldUp;
  last_flags_ = result.flags;

  SceneObject& o = object();
  // The inverse of world_center(): a capsule centre goes back to the object's origin.
  o.set_position(result.position - o.rotation() * center);
  const float delta = engine().clock().delta();
  // Taken from the distance actually covered, so pushing against a wall gives no speed. A clock
  // step of zero gives zero instead of a division by it.
  velocity_ = delta > 0.0f ? (result.position - start) / delta : glm::vec3(0.0f);
  SyncCollisionObject();
  // Refreshes the broadphase box before the contact test below and before handlers run their own
  // queries.
  world_->bullet_world().updateSingleAabb(object_.get());
  if ((reports_touching & ~collides_with) != 0) RecordTouching(result.contacts);

  // Report after the move, so handlers see where the capsule ended up. A handler may move
  // the controller again: the list is this move's own.
  for (const MoverHit& hit : result.contacts.hits) o.SendMoverHit(hit);
  // Returns the local flags, because a handler that moves the controller again overwrites
  // last_flags_.
  return result.flags;
}

}  // namespace engine
