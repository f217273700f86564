// The physics world of one scene: a Bullet dynamics world built fresh for every scene load.
//
// Get it with `scene.System<PhysicsWorld>()`; colliders, bodies and movement controllers
// create it on first use. Units are metres, seconds and kilograms; the world is Y-up.
//
// One physics step (StepPhysics, run by the engine after the behaviours' physics steps):
//   1. kinematic bodies, movement controllers' capsules, zones and colliders that follow their
//      objects take their objects' placement; a dynamic body whose object was moved by code
//      (a teleport) jumps there, keeping its velocity;
//   2. one Bullet step of exactly `step` seconds (no sub-steps, so runs are deterministic);
//   3. dynamic bodies write their placement back to their objects;
//   4. events, read from the step's contact manifolds and keyed by our own ids: contact-began
//      for every pair of solid colliders that touch now and did not touch after the previous
//      step (to both objects, each naming the other), then zone entered / left (to both the
//      zone's object and the other object). Pairs are delivered in a fixed order.
// Objects that are not active in the hierarchy, disabled colliders and their pairs are out of
// the world: they get no events and queries do not see them.
//
// Which pairs are tested: a dynamic body against anything; kinematic things (kinematic
// bodies, controllers' capsules, zones) against each other; never static against static or
// static against kinematic. Zones see only the layers of zone_layers().
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/scene_system.h"
#include "engine/physics/layers.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;

namespace engine {

class Collider;
class MovementController;
class RigidBody;
class Scene;
class SceneObject;

// The first thing a ray met.
struct RayHit {
  SceneObject* object = nullptr;  // the collider's object (a body's object for its colliders)
  glm::vec3 point{0.0f};          // world position of the hit
  glm::vec3 normal{0.0f};         // surface normal at the hit, facing the ray's origin
  float distance = 0.0f;          // from the ray's origin, in metres
};

class PhysicsWorld : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Scene& scene() const { return scene_; }

  // World gravity in m/s^2; (0, -9.81, 0) by default. Applies to every body that uses gravity.
  glm::vec3 gravity() const { return gravity_; }
  void set_gravity(const glm::vec3& gravity);

  // The layer matrix: whether colliders on layers `a` and `b` can touch (true for all pairs
  // by default). Changes apply to colliders added from then on; set it up before building.
  void SetLayersCollide(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;
  // The layers that layer `layer_number` can touch.
  LayerMask CollisionMaskOf(int layer_number) const;

  // The layers that zones notice (player and creature layers by default: a zone that also saw
  // the level's static geometry would cost a lot for nothing). Set it up before building.
  LayerMask zone_layers() const { return zone_layers_; }
  void set_zone_layers(LayerMask layers) { zone_layers_ = layers; }

  // --- Queries: they see the world as it stands (placements of the last step, plus colliders
  // added and controllers moved since). Zones are skipped unless `zones` says otherwise.
  //
  // The first collider on a layer of `layers` that the ray from `origin` along `direction`
  // (need not be unit length) meets within `max_distance` metres.
  std::optional<RayHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                float max_distance = std::numeric_limits<float>::infinity(),
                                LayerMask layers = kDefaultQueryLayers,
                                ZoneQuery zones = ZoneQuery::kIgnore) const;
  // The first collider on the segment from `from` to `to`.
  std::optional<RayHit> Linecast(const glm::vec3& from, const glm::vec3& to,
                                 LayerMask layers = kDefaultQueryLayers,
                                 ZoneQuery zones = ZoneQuery::kIgnore) const;
  // Every object with a collider on a layer of `layers` that overlaps the sphere, each once,
  // in a fixed order (the order the colliders joined the world).
  std::vector<SceneObject*> OverlapSphere(const glm::vec3& center, float radius,
                                          LayerMask layers = kDefaultQueryLayers,
                                          ZoneQuery zones = ZoneQuery::kIgnore) const;
  // Whether any such collider overlaps the sphere.
  bool CheckSphere(const glm::vec3& center, float radius, LayerMask layers = kDefaultQueryLayers,
                   ZoneQuery zones = ZoneQuery::kIgnore) const;

  // One world step and its events (see the top of this file). Called by the engine.
  void StepPhysics(double step) override;
  // Steps run so far.
  uint64_t step_count() const { return steps_; }

  // The object that owns a collision object's id (its user index), or nullptr when the id is
  // no longer in the world.
  SceneObject* ObjectOfId(int id) const;
  // The movement controllers in the world now (enabled, on active objects), in joining order.
  const std::vector<MovementController*>& controllers() const { return controllers_; }
  // How many collision objects are in the world (bodies, colliders, capsules, zones).
  size_t member_count() const { return members_.size(); }

  // The Bullet world itself, for benchmarks and debugging; game code never needs it.
  btDiscreteDynamicsWorld& bullet_world() const { return *world_; }

 private:
  friend class Collider;
  friend class RigidBody;
  friend class MovementController;

  struct Member {
    btCollisionObject* object = nullptr;  // owned by the behaviour that registered it
    SceneObject* owner = nullptr;
    bool zone = false;
  };
  struct PairFilter;
  struct TouchingPair {
    uint64_t key = 0;  // (smaller id << 32) | larger id
    int id_a = 0;      // the manifold's first object
    int id_b = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal_on_b{0.0f};  // from b towards a
  };

  // Adds a collision object (a btRigidBody is added as a body) and returns its id. `group` is
  // the mask of its layer, `mask` the layers it may touch. A non-zero `reuse_id` (one that
  // was removed) is taken again, so the object's pairs keep their keys.
  int AddMember(btCollisionObject* object, SceneObject& owner, int group, int mask, bool zone,
                int reuse_id = 0);
  void RemoveMember(int id);

  void AddBody(RigidBody* body);
  void RemoveBody(RigidBody* body);
  void AddController(MovementController* controller);
  void RemoveController(MovementController* controller);
  void AddMovingCollider(Collider* collider);
  void RemoveMovingCollider(Collider* collider);

  void CollectPairs();
  void DeliverEvents();

  Scene& scene_;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  LayerMask layer_masks_[layer::kCount];
  LayerMask zone_layers_;

  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<PairFilter> pair_filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::unordered_map<int, Member> members_;
  int next_id_ = 1;
  std::vector<RigidBody*> bodies_;
  std::vector<MovementController*> controllers_;
  std::vector<Collider*> moving_colliders_;

  std::vector<TouchingPair> contacts_now_, contacts_before_;
  std::vector<TouchingPair> zones_now_, zones_before_;
  std::vector<TouchingPair> began_, entered_, left_;
  uint64_t steps_ = 0;
};

}  // namespace engine
