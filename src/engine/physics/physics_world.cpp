/*
 * Wraps a Bullet dynamics world: it keeps a table of the collision objects in it, answers ray and
 * sphere queries, and turns each step's contact manifolds into events. The id that AddMember
 * writes into an object's user index ties this together: queries and manifolds yield Bullet
 * objects, and the id leads through the member table to the owning scene object. A step pushes
 * placements in, runs Bullet, pulls placements out, then collects the touching pairs and compares
 * them with the previous step's. That comparison needs both lists sorted by pair key, which
 * CollectPairs ensures.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/movement_controller.h"
#include "engine/physics/rigid_body.h"

namespace engine {

using bullet::ToBt;
using bullet::ToGlm;

namespace {

// Rays longer than this are cut: Bullet loses precision on very long rays.
constexpr float kLongestRay = 100000.0f;

bool IsZone(const btCollisionObject* object) {
  return !object->hasContactResponse();
}

// Tests only the collider's own layer against the query's layers. The collider's mask is not
// consulted, so the layer matrix has no influence on queries.
bool PassesQuery(const btBroadphaseProxy* proxy, LayerMask layers, bool zones) {
  if ((static_cast<LayerMask>(proxy->m_collisionFilterGroup) & layers) == 0) return false;
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return zones || !IsZone(object);
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, LayerMask query_layers, bool with_zones)
      : ClosestRayResultCallback(from, to), layers(query_layers), zones(with_zones) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return PassesQuery(proxy, layers, zones);
  }
  LayerMask layers;
  bool zones;
};

// Gathers one id per touching contact point, so an object can appear several times; OverlapSphere
// removes the repeats.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject* query, LayerMask query_layers, bool with_zones,
                  std::vector<int>* found)
      : self(query), layers(query_layers), zones(with_zones), ids(found) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != self && PassesQuery(proxy, layers, zones);
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Bullet also reports points where the shapes are still slightly apart; a positive distance is
    // such a gap, while exactly 0 counts as overlap.
    if (point.getDistance() > 0.0f) return 0.0f;
    // The probe can arrive as either side of the result, so the other object is found by comparing
    // with `self`.
    const btCollisionObject* other =
        a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
    ids->push_back(other->getUserIndex());
    return 0.0f;
  }
  const btCollisionObject* self;
  LayerMask layers;
  bool zones;
  std::vector<int>* ids;
};

// Gives the same key whichever way round the ids come: 7 and 3 both ways make (3 << 32) | 7. Ids
// must not be negative, as the widening cast would fill the upper half with ones; CollectPairs
// drops ids of 0 or less first. Sorting by key orders pairs by smaller id, then larger.
uint64_t PairKey(int a, int b) {
  const auto low = static_cast<uint64_t>(std::min(a, b));
  const auto high = static_cast<uint64_t>(std::max(a, b));
  return (low << 32) | high;
}

}  // namespace

// Decides which pairs of proxies the broadphase keeps: layer masks both ways, and at least one
// dynamic side unless both are kinematic (kinematic bodies, capsules, zones).
struct PhysicsWorld::PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // An installed filter callback replaces Bullet's own group and mask test, so both directions
    // are checked here; a refusal by either side drops the pair.
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0) return false;
    if ((p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) return false;
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) {
      // A static wall against a kinematic capsule gives false && true and is dropped; a zone
      // against a capsule, both kinematic, is kept.
      return a->isKinematicObject() && b->isKinematicObject();
    }
    return true;
  }
};

// Each Bullet part holds plain pointers to the ones built before it. The members are declared in
// the same order, so destruction runs in reverse and the world goes before the parts it uses; keep
// the two orders matched.
PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene), zone_layers_(MaskOf(layer::kPlayer) | MaskOf(layer::kCreature)) {
  for (LayerMask& m : layer_masks_) m = kAllLayers;
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  pair_filter_ = std::make_unique<PairFilter>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                     solver_.get(), configuration_.get());
  // Installed before any object joins, because the broadphase asks the filter at the time it
  // creates a pair.
  world_->getPairCache()->setOverlapFilterCallback(pair_filter_.get());
  world_->setGravity(ToBt(gravity_));
  // Static colliders sleep and are re-boxed only when they move (Collider::SyncPlacement).
  world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
  // Behaviours leave before the systems go (Scene's order); whatever is left is only unlinked.
  for (auto& [id, member] : members_) {
    // Bullet keeps rigid bodies in an extra list of its own, so they must leave through
    // removeRigidBody. The objects belong to their behaviours and are not deleted here.
    if (auto* body = btRigidBody::upcast(member.object)) {
      world_->removeRigidBody(body);
    } else {
      world_->removeCollisionObject(member.object);
    }
  }
  members_.clear();
}

void PhysicsWorld::set_gravity(const glm::vec3& gravity) {
  gravity_ = gravity;
  world_->setGravity(ToBt(gravity));
}

// Writes both rows to keep the matrix symmetric: switching off layers 2 and 5 removes 5 from row 2
// and 2 from row 5. A layer number out of range leaves everything unchanged.
void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= layer::kCount || b >= layer::kCount) return;
  if (collide) {
    layer_masks_[a] |= MaskOf(b);
    layer_masks_[b] |= MaskOf(a);
  } else {
    layer_masks_[a] &= ~MaskOf(b);
    layer_masks_[b] &= ~MaskOf(a);
  }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  return (CollisionMaskOf(a) & MaskOf(b)) != 0;
}

// A layer number out of range gets an empty mask, meaning it touches nothing.
LayerMask PhysicsWorld::CollisionMaskOf(int layer_number) const {
  if (layer_number < 0 || layer_number >= layer::kCount) return 0;
  return layer_masks_[layer_number];
}

// The member table stores plain pointers, so the caller must call RemoveMember before the
// collision object or its owner is destroyed. A `reuse_id` must already have been removed, since
// the table entry for that id is overwritten.
int PhysicsWorld::AddMember(btCollisionObject* object, SceneObject& owner, int group, int mask,
                            bool zone, int reuse_id) {
  // Fresh ids start at 1 and only grow, which leaves 0 free to mean "not in the world" and makes
  // id order the joining order.
  const int id = reuse_id != 0 ? reuse_id : next_id_++;
  object->setUserIndex(id);
  if (auto* body = btRigidBody::upcast(object)) {
    world_->addRigidBody(body, group, mask);
  } else {
    world_->addCollisionObject(object, group, mask);
  }
  members_[id] = Member{object, &owner, zone};
  return id;
}

// An id that is not in the table is ignored, so removing twice does no harm.
void PhysicsWorld::RemoveMember(int id) {
  auto it = members_.find(id);
  if (it == members_.end()) return;
  btCollisionObject* object = it->second.object;
  if (auto* body = btRigidBody::upcast(object)) {
    world_->removeRigidBody(body);
  } else {
    world_->removeCollisionObject(object);
  }
  object->setUserIndex(0);
  members_.erase(it);
}

void PhysicsWorld::AddBody(RigidBody* body) {
  bodies_.push_back(body);
}
// Erasing keeps the order of the rest, so StepPhysics goes on handling them in joining order.
void PhysicsWorld::RemoveBody(RigidBody* body) {
  std::erase(bodies_, body);
}
void PhysicsWorld::AddController(MovementController* c) {
  controllers_.push_back(c);
}
void PhysicsWorld::RemoveController(MovementController* c) {
  std::erase(controllers_, c);
}
void PhysicsWorld::AddMovingCollider(Collider* c) {
  moving_colliders_.push_back(c);
}
void PhysicsWorld::RemoveMovingCollider(Collider* c) {
  std::erase(moving_colliders_, c);
}

SceneObject* PhysicsWorld::ObjectOfId(int id) const {
  auto it = members_.find(id);
  return it == members_.end() ? nullptr : it->second.owner;
}

std::optional<RayHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                            float max_distance, LayerMask layers,
                                            ZoneQuery zones) const {
  const float length = glm::length(direction);
  // Written as negated comparisons so that NaN also ends here, along with a zero direction and a
  // distance of zero or less.
  if (!(length > 1e-8f) || !(max_distance > 0.0f)) return std::nullopt;
  // The default infinite distance becomes a finite end point here; Bullet needs two real points.
  const float reach = std::min(max_distance, kLongestRay);
  const glm::vec3 unit = direction / length;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + unit * reach);
  RayCallback callback(from, to, layers, zones == ZoneQuery::kInclude);
  world_->rayTest(from, to, callback);
  if (!callback.hasHit() || callback.m_collisionObject == nullptr) return std::nullopt;
  SceneObject* owner = ObjectOfId(callback.m_collisionObject->getUserIndex());
  if (owner == nullptr) return std::nullopt;
  RayHit hit;
  hit.object = owner;
  hit.point = ToGlm(callback.m_hitPointWorld);
  glm::vec3 normal = ToGlm(callback.m_hitNormalWorld);
  if (glm::dot(normal, unit) > 0.0f) normal = -normal;  // face the ray's origin
  const float normal_length = glm::length(normal);
  // A normal without length cannot be normalised, so the direction back along the ray stands in
  // for it.
  hit.normal = normal_length > 0.0f ? normal / normal_length : -unit;
  // The fraction is relative to the shortened ray, not to `max_distance` or the length of
  // `direction`: a fraction of 0.2 with a reach of 50 is 10 m.
  hit.distance = callback.m_closestHitFraction * reach;
  return hit;
}

// Passes the unnormalised span on, since Raycast normalises it, and limits the reach to the
// segment's length. Coinciding points give no hit.
std::optional<RayHit> PhysicsWorld::Linecast(const glm::vec3& from, const glm::vec3& to,
                                             LayerMask layers, ZoneQuery zones) const {
  const glm::vec3 span = to - from;
  const float length = glm::length(span);
  if (!(length > 1e-8f)) return std::nullopt;
  return Raycast(from, span, length, layers, zones);
}

std::vector<SceneObject*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                      LayerMask layers, ZoneQuery zones) const {
  std::vector<SceneObject*> result;
  if (!(radius > 0.0f)) return result;
  btSphereShape sphere(radius);
  // The probe lives on the stack and is never added to the world, so it has no id and leaves no
  // pairs behind.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  std::vector<int> ids;
  OverlapCallback callback(&probe, layers, zones == ZoneQuery::kInclude, &ids);
  world_->contactTest(&probe, callback);
  // Sorting puts the ids in joining order and brings repeats together for `unique`: 9, 4, 9
  // becomes 4, 9.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  for (int id : ids) {
    SceneObject* owner = ObjectOfId(id);
    // Different ids can share an owner, for example two colliders on one object, so owners need
    // their own check for repeats.
    if (owner != nullptr && std::find(result.begin(), result.end(), owner) == result.end()) {
      result.push_back(owner);
    }
  }
  return result;
}

bool PhysicsWorld::CheckSphere(const glm::vec3& center, float radius, LayerMask layers,
                               ZoneQuery zones) const {
  return !OverlapSphere(center, radius, layers, zones).empty();
}

void PhysicsWorld::StepPhysics(double step) {
  // Index loops: nothing here adds or removes members, but stay safe against it.
  for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->PushPlacement();
  for (size_t i = 0; i < controllers_.size(); ++i) controllers_[i]->SyncCollisionObject();
  for (size_t i = 0; i < moving_colliders_.size(); ++i) moving_colliders_[i]->SyncPlacement();
  const auto seconds = static_cast<btScalar>(step);
  // Zero as the sub-step limit makes Bullet advance by exactly the time given instead of saving up
  // fixed steps. With a step of zero the simulation stands still, but the pairs are still
  // collected and compared below.
  if (seconds > 0.0f) world_->stepSimulation(seconds, 0, seconds);
  // Placements are written back before the events go out, so handlers see the objects where this
  // step left them.
  for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->PullPlacement();
  ++steps_;
  CollectPairs();
  DeliverEvents();
}

// Reduces the manifolds to at most one record per pair of objects, split into solid contacts and
// zone overlaps, each list sorted by key.
void PhysicsWorld::CollectPairs() {
  contacts_now_.clear();
  zones_now_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
    const int count = manifold->getNumContacts();
    int deepest = -1;
    float deepest_distance = 0.0f;
    for (int k = 0; k < count; ++k) {
      const float d = manifold->getContactPoint(k).getDistance();
      // Picks the deepest touching point: of distances 0.01, -0.002 and -0.03 the first is a gap
      // and is skipped, the second is taken, then the third replaces it.
      if (d <= 0.0f && (deepest < 0 || d < deepest_distance)) {
        deepest = k;
        deepest_distance = d;
      }
    }
    // A manifold can outlive the touch or exist just before it; without a touching point the pair
    // counts as apart.
    if (deepest < 0) continue;
    const btCollisionObject* a = manifold->getBody0();
    const btCollisionObject* b = manifold->getBody1();
    const int id_a = a->getUserIndex();
    const int id_b = b->getUserIndex();
    if (id_a <= 0 || id_b <= 0 || id_a == id_b) continue;
    const bool zone_a = IsZone(a);
    const bool zone_b = IsZone(b);
    if (zone_a && zone_b) continue;
    const btManifoldPoint& point = manifold->getContactPoint(deepest);
    TouchingPair pair;
    pair.key = PairKey(id_a, id_b);
    pair.id_a = id_a;
    pair.id_b = id_b;
    pair.point = ToGlm(point.getPositionWorldOnB());
    pair.normal_on_b = ToGlm(point.m_normalWorldOnB);
    (zone_a || zone_b ? zones_now_ : contacts_now_).push_back(pair);
  }
  auto tidy = [](std::vector<TouchingPair>& pairs) {
    // Two objects can share several manifolds, as with compound shapes. The stable sort keeps
    // those in manifold order, so the first one's point and normal survive the `unique` below.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const TouchingPair& x, const TouchingPair& y) { return x.key < y.key; });
    pairs.erase(
        std::unique(pairs.begin(), pairs.end(),
                    [](const TouchingPair& x, const TouchingPair& y) { return x.key == y.key; }),
        pairs.end());
  };
  tidy(contacts_now_);
  tidy(zones_now_);
}

void PhysicsWorld::DeliverEvents() {
  // Collects the pairs of `now` whose key is missing from `old`, in one pass over two sorted
  // lists: keys 3, 5, 8 against 3, 8, 9 give 5.
  auto difference = [](const std::vector<TouchingPair>& now, const std::vector<TouchingPair>& old,
                       std::vector<TouchingPair>& out) {
    out.clear();
    size_t j = 0;
    for (const TouchingPair& p : now) {
      while (j < old.size() && old[j].key < p.key) ++j;
      if (j < old.size() && old[j].key == p.key) continue;
      out.push_back(p);
    }
  };
  difference(contacts_now_, contacts_before_, began_);
  difference(zones_now_, zones_before_, entered_);
  // With the arguments turned round, the same function yields the pairs that have ended.
  difference(zones_before_, zones_now_, left_);
  // Swapped before any handler runs; the sends below work from the copies in `began_`, `entered_`
  // and `left_`.
  contacts_before_.swap(contacts_now_);
  zones_before_.swap(zones_now_);

  // Handlers may switch objects off or add colliders: look members up again before each send.
  auto find = [this](int id) -> const Member* {
    auto it = members_.find(id);
    return it == members_.end() ? nullptr : &it->second;
  };
  for (const TouchingPair& p : began_) {
    const Member* a = find(p.id_a);
    const Member* b = find(p.id_b);
    // Pairs whose member has left the world, or whose two colliders belong to the same object, are
    // dropped silently.
    if (a == nullptr || b == nullptr || a->owner == b->owner) continue;
    // The owners are copied out because the first handler may remove a member, which would leave
    // `a` or `b` dangling.
    SceneObject* owner_a = a->owner;
    SceneObject* owner_b = b->owner;
    owner_a->SendContactBegan(Contact{owner_b, p.point, p.normal_on_b});
    if (find(p.id_a) == nullptr || find(p.id_b) == nullptr) continue;
    // The stored normal points from b towards a, so it is flipped here and each receiver gets one
    // pointing towards itself.
    owner_b->SendContactBegan(Contact{owner_a, p.point, -p.normal_on_b});
  }
  auto send_zone = [&](const std::vector<TouchingPair>& pairs, bool entered) {
    for (const TouchingPair& p : pairs) {
      const Member* a = find(p.id_a);
      const Member* b = find(p.id_b);
      if (a == nullptr || b == nullptr || a->owner == b->owner) continue;
      // CollectPairs discards pairs of two zones, so if `a` is not the zone, `b` is.
      const Member* zone = a->zone ? a : b;
      const Member* other = a->zone ? b : a;
      SceneObject* zone_owner = zone->owner;
      SceneObject* other_owner = other->owner;
      if (entered) {
        zone_owner->SendZoneEntered(*other_owner);
      } else {
        zone_owner->SendZoneLeft(*other_owner);
      }
      if (find(p.id_a) == nullptr || find(p.id_b) == nullptr) continue;
      if (entered) {
        other_owner->SendZoneEntered(*zone_owner);
      } else {
        other_owner->SendZoneLeft(*zone_owner);
      }
    }
  };
  send_zone(entered_, true);
  // A pair that ended because one side was removed from the world fails the member lookup, so
  // neither side is told that it left.
  send_zone(left_, false);
}

}  // namespace engine
