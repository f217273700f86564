// One engine frame of a level-like world (a physics step plus the crowd update) through our
// physics and navigation layers, against bare Bullet and DetourCrowd doing the same world.
//
// The world: a 256 x 256 m heightfield, ten static rocks, ten zones, the player's capsule
// controller walking a circle, and N creatures, each a navigation agent with a capsule and a
// rigid body (kinematic while the agent drives it), wandering between random points.
//
//   BM_OurFrame/N      Engine::RunFrame(0.02): the player's Move, one world step with its
//                      events, one crowd update with the objects and bodies following.
//   BM_BareFrame/N     btDiscreteDynamicsWorld::stepSimulation + dtCrowd::update on the same
//                      world (same shapes, filters and navmesh), nothing else.
//   BM_BareGlueFrame/N the bare frame plus the glue any integration needs: agent positions
//                      copied to the kinematic bodies, the controller's sweeps, a manifold scan.
// Ratios that matter: Our/Bare at N = 40, and Our per agent at 400 and 4000 against 40.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/movement_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace {

using engine::Scene;
using engine::SceneObject;

// World positions are centred on the origin, while Height() counts from the terrain's corner, so
// callers add kHalf first: world x = 0 is sampled at 128, x = -128 at 0.
constexpr float kHalf = 128.0f;   // the terrain runs from -128 to 128 on x and z
constexpr float kSpacing = 2.0f;  // metres between height samples
constexpr int kSamples = 129;     // 256 / 2 + 1
constexpr float kWander = 20.0f;  // creatures wander within this of their home
constexpr float kStep = 0.02f;
constexpr float kCreatureArea = 100.0f;
// The player circles 10 m around this point, clear of the creatures.
const glm::vec3 kPlayerStart(116.0f, 0.0f, -10.0f);

// Takes x and z from the terrain's corner, not world coordinates. The result stays within 3.5 m of
// zero, the sum of the two amplitudes.
float Height(float x, float z) {
  return 3.0f * std::sin(x * 0.03f) * std::cos(z * 0.025f) + 0.5f * std::sin(z * 0.11f);
}

// One row of x samples after another, with z growing by row: sample (i, j) sits at j * 129 + i.
// Both the engine's terrain and Bullet's heightfield get this same layout, so changing it would
// turn the ground away from what Height() says.
std::vector<float> Heights() {
  std::vector<float> h(kSamples * kSamples);
  for (int j = 0; j < kSamples; ++j) {
    for (int i = 0; i < kSamples; ++i) h[j * kSamples + i] = Height(i * kSpacing, j * kSpacing);
  }
  return h;
}

// The y is left at zero here and in ZoneAt and HomeOf; callers put in the ground height at that
// spot. For i from 0 to 9 the rocks run from (-90, 60) to (90, -57) on x and z.
glm::vec3 RockAt(int i) {
  return glm::vec3(-90.0f + 20.0f * i, 0.0f, 60.0f - 13.0f * i);
}
glm::vec3 ZoneAt(int i) {
  return glm::vec3(-80.0f + 17.0f * i, 0.0f, -40.0f + 9.0f * i);
}

// A square grid centred on the origin, filled row by row. The gap is 6 m until the grid would
// outgrow 200 m, then it shrinks: 40 creatures give side 7 and reach 18 m from the middle, 400
// give side 20 and 57 m, while 4,000 give side 64, a gap of 3.125 m and about 98 m. The largest
// case is therefore denser as well as bigger.
glm::vec3 HomeOf(int i, int count) {
  const int side = static_cast<int>(std::ceil(std::sqrt(float(count))));
  const float gap = std::min(6.0f, 200.0f / float(side));
  return glm::vec3(-0.5f * gap * float(side - 1) + gap * float(i % side), 0.0f,
                   -0.5f * gap * float(side - 1) + gap * float(i / side));
}

// Static geometry shared by both worlds: terrain and rocks.
void BuildGround(Scene& s) {
  SceneObject& t = s.Create("Terrain");
  // The samples start at the object's own origin, so the object goes to the corner to centre the
  // terrain on the world.
  t.set_position(glm::vec3(-kHalf, 0.0f, -kHalf));
  auto& terrain = t.Add<engine::TerrainCollider>();
  terrain.layer = engine::layer::kGround;
  terrain.SetHeights(kSamples, kSamples, kSpacing, Heights());
  for (int i = 0; i < 10; ++i) {
    SceneObject& rock = s.Create("Rock");
    const glm::vec3 at = RockAt(i);
    // The box is 4 m tall and its centre is 1 m above the ground, so it reaches from 1 m below the
    // surface to 3 m above it.
    rock.set_position(glm::vec3(at.x, Height(at.x + kHalf, at.z + kHalf) + 1.0f, at.z));
    rock.Add<engine::BoxCollider>().size = glm::vec3(4.0f, 4.0f, 4.0f);
  }
}

// Turning 0.01 rad and moving 0.1 m each step gives a circle of radius 0.1 / 0.01 = 10 m. From
// kPlayerStart it spans x from 106 to 126, which is outside the creatures' 100 m and inside the
// terrain's edge at 128.
class Circler : public engine::Behaviour {
 protected:
  void OnPhysicsStep() override {
    angle_ += 0.01f;
    auto* controller = object().Get<engine::MovementController>();
    // A simple gravity: each step off the ground adds 0.01 m to the drop, so the fifth one moves
    // down 0.05 m, and touching the ground resets it.
    fall_ = controller->grounded() ? 0.0f : fall_ + 0.01f;
    controller->Move(glm::vec3(0.1f * std::cos(angle_), -fall_, 0.1f * std::sin(angle_)));
  }
  float angle_ = 0.0f;
  float fall_ = 0.0f;
};

void BuildLevel(Scene& s, int creatures) {
  BuildGround(s);
  for (int i = 0; i < 10; ++i) {
    SceneObject& zone = s.Create("Zone");
    const glm::vec3 at = ZoneAt(i);
    zone.set_position(glm::vec3(at.x, Height(at.x + kHalf, at.z + kHalf), at.z));
    auto& box = zone.Add<engine::BoxCollider>();
    box.size = glm::vec3(8.0f, 4.0f, 8.0f);
    box.is_zone = true;
    box.layer = engine::layer::kZone;
  }
  SceneObject& player = s.Create("Player");
  player.set_position(
      kPlayerStart +
      glm::vec3(0.0f, Height(kPlayerStart.x + kHalf, kPlayerStart.z + kHalf) + 1.2f, 0.0f));
  player.Add<engine::MovementController>();
  player.Add<Circler>();
  for (int i = 0; i < creatures; ++i) {
    SceneObject& c = s.Create("Creature");
    const glm::vec3 home = HomeOf(i, creatures);
    c.set_position(glm::vec3(home.x, Height(home.x + kHalf, home.z + kHalf), home.z));
    auto& capsule = c.Add<engine::CapsuleCollider>();
    capsule.center = glm::vec3(0.0f, 1.0f, 0.0f);
    capsule.layer = engine::layer::kCreature;
    c.Add<engine::RigidBody>();
    c.Add<engine::NavAgent>();
  }
  // Comes last because the mesh is built from the geometry in the scene, so the terrain and rocks
  // have to be there already.
  s.System<engine::NavigationSystem>().Build();
}

// Draws x, then z, so each call takes its numbers from rng in a fixed order. Both worlds seed with
// 7 and pick for creature 0 upwards, which gives the same first destinations. The y lies on the
// terrain, so the search for a nearby polygon starts at ground level.
glm::vec3 Pick(std::mt19937& rng, const glm::vec3& home) {
  std::uniform_real_distribution<float> d(-kWander, kWander);
  // Creatures keep within 100 m of the middle; the player walks beyond, on its own.
  const float x = std::clamp(home.x + d(rng), -kCreatureArea, kCreatureArea);
  const float z = std::clamp(home.z + d(rng), -kCreatureArea, kCreatureArea);
  return glm::vec3(x, Height(x + kHalf, z + kHalf), z);
}

void BM_OurFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::Engine e;
  e.registry().Register("Level", [count](Scene& s) { BuildLevel(s, count); });
  e.LoadNow("Level");
  std::vector<engine::NavAgent*> agents = e.scene()->FindAll<engine::NavAgent>();
  std::mt19937 rng(7);
  for (size_t i = 0; i < agents.size(); ++i) {
    // The agent's index stands in for its creature number in HomeOf, which relies on FindAll
    // returning agents in the order BuildLevel made them.
    agents[i]->set_destination(Pick(rng, HomeOf(static_cast<int>(i), count)));
  }
  // One second of game time outside the measurement, so the timed frames begin with creatures
  // already on their way.
  for (int i = 0; i < 50; ++i) e.RunFrame(kStep);
  for (auto _ : state) {
    e.RunFrame(kStep);
    // Choosing new destinations is inside the timed loop; the bare frame does the same, so both
    // sides pay for it.
    for (size_t i = 0; i < agents.size(); ++i) {
      if (agents[i]->arrived()) {
        agents[i]->set_destination(Pick(rng, HomeOf(static_cast<int>(i), count)));
      }
    }
  }
  state.counters["agents"] = count;
  // The two flags together turn the count into time per creature per frame: 40 creatures at 400 us
  // a frame show as 10 us.
  state.counters["per_agent"] = benchmark::Counter(
      double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OurFrame)->Arg(40)->Arg(400)->Arg(4000)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// The same filter rules as our world, so both do the same broadphase and narrowphase work.
struct SameFilter : btOverlapFilterCallback {
  // Each side's mask must accept the other's group. After that, a pair with no dynamic object
  // passes only if both are kinematic. Nothing in BareLevel is dynamic, so a creature against the
  // terrain is dropped here, while creature against creature or zone goes on to the narrowphase.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0) return false;
    if ((p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) return false;
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) {
      return a->isKinematicObject() && b->isKinematicObject();
    }
    return true;
  }
};

// The level written straight against Bullet and DetourCrowd.
struct BareLevel {
  // The mesh is borrowed: the caller keeps it alive for as long as this level's crowd uses it.
  explicit BareLevel(int count, dtNavMesh* mesh) : heights(Heights()) {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Bullet then refreshes the bounds of active objects only, so the sleeping terrain and rocks
    // cost nothing here in each step.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    const int all = -1;
    const int ground = 1 << engine::layer::kGround;
    const int creature = 1 << engine::layer::kCreature;
    const int player_layer = 1 << engine::layer::kPlayer;
    const int zone_layer = 1 << engine::layer::kZone;
    // Bullet reads the samples in place and does not copy them, so the heights vector must neither
    // be resized nor die before this shape.
    terrain_shape = std::make_unique<btHeightfieldTerrainShape>(
        kSamples, kSamples, heights.data(), *std::min_element(heights.begin(), heights.end()),
        *std::max_element(heights.begin(), heights.end()), 1, false);
    terrain_shape->setLocalScaling(btVector3(kSpacing, 1.0f, kSpacing));
    // Bullet centres a heightfield on the middle of its height range, so the object is raised by
    // that middle to restore the true heights. With a range of -3 to 3.4, mid is 0.2: a sample of
    // 1.0 lies at 0.8 in the shape and at 1.0 in the world.
    const float mid = 0.5f * (*std::min_element(heights.begin(), heights.end()) +
                              *std::max_element(heights.begin(), heights.end()));
    AddStatic(terrain_shape.get(), btVector3(0.0f, mid, 0.0f), ground, all);
    // Bullet takes half extents: 2 m here is the 4 m rock of BuildGround, and 4 x 2 x 4 below is
    // the 8 x 4 x 8 zone of BuildLevel.
    rock_shape = std::make_unique<btBoxShape>(btVector3(2.0f, 2.0f, 2.0f));
    for (int i = 0; i < 10; ++i) {
      const glm::vec3 at = RockAt(i);
      AddStatic(rock_shape.get(), btVector3(at.x, Height(at.x + kHalf, at.z + kHalf) + 1.0f, at.z),
                1, all);
    }
    zone_shape = std::make_unique<btBoxShape>(btVector3(4.0f, 2.0f, 4.0f));
    for (int i = 0; i < 10; ++i) {
      const glm::vec3 at = ZoneAt(i);
      auto zone = std::make_unique<btCollisionObject>();
      zone->setCollisionShape(zone_shape.get());
      // Zones report overlaps without pushing anything. They are kinematic rather than static
      // because SameFilter would otherwise reject their pairs with the kinematic creatures and
      // player.
      zone->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                              btCollisionObject::CF_KINEMATIC_OBJECT);
      // Bullet skips the narrowphase for a pair when both objects are inactive, so the kinematic
      // objects of this level are kept from falling asleep.
      zone->forceActivationState(DISABLE_DEACTIVATION);
      zone->setWorldTransform(btTransform(
          btQuaternion::getIdentity(), btVector3(at.x, Height(at.x + kHalf, at.z + kHalf), at.z)));
      world.addCollisionObject(zone.get(), zone_layer, player_layer | creature);
      objects.push_back(std::move(zone));
    }
    // The second number is the distance between the centres of the caps, so radius 0.5 and height
    // 1 make a capsule 2 m tall.
    sweep_shape = std::make_unique<btCapsuleShape>(0.5f, 1.0f);
    player_shape = std::make_unique<btCapsuleShape>(0.66f, 1.0f);
    player = std::make_unique<btCollisionObject>();
    player->setCollisionShape(player_shape.get());
    player->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    player->forceActivationState(DISABLE_DEACTIVATION);
    player_position =
        btVector3(kPlayerStart.x, Height(kPlayerStart.x + kHalf, kPlayerStart.z + kHalf) + 1.1f,
                  kPlayerStart.z);
    player->setWorldTransform(btTransform(btQuaternion::getIdentity(), player_position));
    world.addCollisionObject(player.get(), player_layer, all);

    capsule_shape = std::make_unique<btCapsuleShape>(0.5f, 1.0f);
    crowd = dtAllocCrowd();
    // Capacity has to cover the whole count, since addAgent returns -1 once the crowd is full.
    crowd->init(std::max(64, count), 1.0f, mesh);
    dtObstacleAvoidanceParams avoidance;
    // Starts from the crowd's defaults and changes four fields. The agents use this slot 0 because
    // their parameters, zeroed below, leave the avoidance type at 0.
    std::memcpy(&avoidance, crowd->getObstacleAvoidanceParams(0), sizeof avoidance);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    dtCrowdAgentParams params{};
    params.radius = 0.5f;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.5f;
    params.collisionQueryRange = 4.0f;
    params.pathOptimizationRange = 15.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                         DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
    for (int i = 0; i < count; ++i) {
      const glm::vec3 home = HomeOf(i, count);
      // Lifts the 2 m capsule by 1 m so that the body's origin is at the feet, where the crowd
      // keeps its positions. An agent's position can then be written straight into the body's
      // transform.
      auto compound = std::make_unique<btCompoundShape>();
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1, 0)),
                              capsule_shape.get());
      // Zero mass makes Bullet flag the body as static, and the assignment of flags below replaces
      // that with kinematic. With no motion state, the transform set on the body is the one Bullet
      // uses.
      btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, compound.get());
      auto body = std::make_unique<btRigidBody>(info);
      body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
      body->forceActivationState(DISABLE_DEACTIVATION);
      const float y = Height(home.x + kHalf, home.z + kHalf);
      body->setWorldTransform(
          btTransform(btQuaternion::getIdentity(), btVector3(home.x, y, home.z)));
      world.addRigidBody(body.get(), creature, all);
      const float at[3] = {home.x, y, home.z};
      agents.push_back(crowd->addAgent(at, &params));
      bodies.push_back(std::move(body));
      compounds.push_back(std::move(compound));
    }
    query = crowd->getNavMeshQuery();
  }
  // The world holds plain pointers to these objects, and the members are destroyed before it, so
  // they have to be taken out here first.
  ~BareLevel() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& o : objects) world.removeCollisionObject(o.get());
    world.removeCollisionObject(player.get());
    dtFreeCrowd(crowd);
  }
  void AddStatic(btCollisionShape* shape, const btVector3& at, int group, int mask) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    o->forceActivationState(ISLAND_SLEEPING);
    // The transform is set before the object is added, because adding computes its bounds and a
    // sleeping object's are not refreshed in later steps.
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    world.addCollisionObject(o.get(), group, mask);
    objects.push_back(std::move(o));
  }
  // Looks for the nearest polygon within 2 m on x and z and 4 m in height. If there is none, the
  // agent keeps the target it had.
  void Target(int i, const glm::vec3& p) {
    const float half[3] = {2.0f, 4.0f, 2.0f};
    const float at[3] = {p.x, p.y, p.z};
    dtQueryFilter polygons;
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusSucceed(query->findNearestPoly(at, half, &polygons, &ref, nearest)) && ref != 0) {
      crowd->requestMoveTarget(agents[i], ref, nearest);
      targets.resize(agents.size());
      // Stores the point on the mesh rather than p, because the frame measures the agent's
      // distance to it and p itself may be out of reach.
      targets[i] = glm::vec3(nearest[0], nearest[1], nearest[2]);
    }
  }
  // A capsule sweep that skips the player's own capsule and zones, as any controller must.
  void Sweep(const btVector3& from, const btVector3& to) {
    struct Callback : btCollisionWorld::ClosestConvexResultCallback {
      Callback(const btVector3& a, const btVector3& b, const btCollisionObject* own)
          : ClosestConvexResultCallback(a, b), self(own) {}
      // Replaces Bullet's own group and mask test, so the sweep considers everything except the
      // player's object and those without contact response, here the zones.
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other != self && other->hasContactResponse();
      }
      const btCollisionObject* self;
    };
    Callback cb(from, to, player.get());
    world.convexSweepTest(sweep_shape.get(), btTransform(btQuaternion::getIdentity(), from),
                          btTransform(btQuaternion::getIdentity(), to), cb, 0.0f);
  }

  std::vector<float> heights;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Built from the addresses of the four members above, so it must stay declared after them.
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  SameFilter filter;
  std::unique_ptr<btHeightfieldTerrainShape> terrain_shape;
  std::unique_ptr<btBoxShape> rock_shape, zone_shape;
  std::unique_ptr<btCapsuleShape> sweep_shape, player_shape, capsule_shape;
  std::unique_ptr<btCollisionObject> player;
  btVector3 player_position;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  // bodies, compounds, agents and targets share one index, the creature's number.
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btCompoundShape>> compounds;
  dtCrowd* crowd = nullptr;
  const dtNavMeshQuery* query = nullptr;
  std::vector<int> agents;
  std::vector<glm::vec3> targets;
};

void BareFrame(benchmark::State& state, bool glue) {
  const int count = static_cast<int>(state.range(0));
  // The navmesh of the same ground (built once and cached by our layer; only the mesh is used).
  engine::Engine e;
  e.registry().Register("Ground", [](Scene& s) {
    BuildGround(s);
    s.System<engine::NavigationSystem>().Build();
  });
  e.LoadNow("Ground");
  // The mesh belongs to the engine's navigation system; e is declared before level and so outlives
  // the crowd that walks on it.
  BareLevel level(count, e.scene()->System<engine::NavigationSystem>().nav_mesh());
  std::mt19937 rng(7);
  for (int i = 0; i < count; ++i) level.Target(i, Pick(rng, HomeOf(i, count)));
  float angle = 0.0f;
  auto frame = [&] {
    if (glue) {
      // The controller's move on open ground: sideways, then down to the ground.
      angle += 0.01f;
      const btVector3 side(0.1f * std::cos(angle), 0.0f, 0.1f * std::sin(angle));
      const btVector3 down(0.0f, -0.6f, 0.0f);
      level.Sweep(level.player_position, level.player_position + side);
      level.Sweep(level.player_position + side, level.player_position + side + down);
      // The player advances whatever the sweeps hit, and its height stays as it was at the start;
      // the sweeps are there for their cost.
      level.player_position += side;
      level.player->setWorldTransform(
          btTransform(btQuaternion::getIdentity(), level.player_position));
    }
    // Zero substeps makes Bullet take exactly one step of the given length, instead of saving up
    // time and running none or several.
    level.world.stepSimulation(kStep, 0, kStep);
    if (glue) {
      int touching = 0;
      for (int m = 0; m < level.dispatcher.getNumManifolds(); ++m) {
        touching += level.dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0 ? 1 : 0;
      }
      // Keeps the compiler from dropping the scan, whose result nothing else reads.
      benchmark::DoNotOptimize(touching);
    }
    level.crowd->update(kStep, nullptr);
    // The bodies take the new positions after the world step, so collisions see them in the next
    // frame. Without the glue they stay at their homes while the agents walk.
    if (glue) {
      for (int i = 0; i < count; ++i) {
        const float* p = level.crowd->getAgent(level.agents[i])->npos;
        level.bodies[i]->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(p[0], p[1], p[2])));
      }
    }
    for (int i = 0; i < count; ++i) {
      const float* p = level.crowd->getAgent(level.agents[i])->npos;
      const glm::vec3 at(p[0], p[1], p[2]);
      if (glm::distance(at, level.targets[i]) < 0.1f) level.Target(i, Pick(rng, HomeOf(i, count)));
    }
  };
  for (int i = 0; i < 50; ++i) frame();
  for (auto _ : state) frame();
  state.counters["agents"] = count;
  state.counters["per_agent"] = benchmark::Counter(
      double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BareFrame(benchmark::State& state) {
  BareFrame(state, false);
}
void BM_BareGlueFrame(benchmark::State& state) {
  BareFrame(state, true);
}
BENCHMARK(BM_BareFrame)
    ->Arg(40)
    ->Arg(400)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5);
BENCHMARK(BM_BareGlueFrame)
    ->Arg(40)
    ->Arg(400)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  bench::MedianReporter medians;
  bench::RunAll(&argc, argv, medians);
  // Gives 0 for a benchmark that did not run, for instance when the command line selected others;
  // the checks below rely on that to avoid dividing by zero.
  auto at = [&](const char* family, int n) {
    return medians.MedianNs(std::string(family) + "/" + std::to_string(n));
  };
  for (int n : {40, 400, 4000}) {
    if (at("BM_OurFrame", n) <= 0.0 || at("BM_BareFrame", n) <= 0.0) continue;
    std::printf(
        "%d creatures: ours %.1f us, bare %.1f us (ratio %.2f), bare with glue %.1f us "
        "(ratio %.2f); medians\n",
        n, at("BM_OurFrame", n) / 1e3, at("BM_BareFrame", n) / 1e3,
        at("BM_OurFrame", n) / at("BM_BareFrame", n), at("BM_BareGlueFrame", n) / 1e3,
        at("BM_BareGlueFrame", n) > 0.0 ? at("BM_OurFrame", n) / at("BM_BareGlueFrame", n) : 0.0);
  }
  // A result of 1 means the cost grows in step with the count. If 40 creatures took 120 us (3 us
  // each) and 400 took 1,500 us (3.75 us each), it would print 1.25.
  for (int n : {400, 4000}) {
    if (at("BM_OurFrame", 40) <= 0.0 || at("BM_OurFrame", n) <= 0.0) continue;
    std::printf("ours per creature at %d over 40: %.2f\n", n,
                (at("BM_OurFrame", n) / n) / (at("BM_OurFrame", 40) / 40));
  }
  return 0;
}
