// Navigation agents over meshes built by Recast from real scene colliders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation_system.h"
#include "support/physics_rig.h"

namespace {

using engine::NavAgent;
using engine::NavigationSystem;
using engine::Scene;
using engine::SceneObject;
using physics_test::AddBox;
using physics_test::AddFlatGround;

// Owns an engine with one scene, "T", and loads it in the constructor, so a test starts with the
// scene populated and the mesh build already attempted. The accessors return references into that
// engine and are good only while the NavWorld lives.
struct NavWorld {
  explicit NavWorld(const std::function<void(Scene&)>& build) {
    // The lambda keeps its own copy of build, so the registered function does not depend on the
    // constructor's reference argument.
    engine.registry().Register("T", [build](Scene& s) {
      build(s);
      // Comes after build(s) because the mesh is made from the colliders build(s) adds. The result
      // is dropped here; a test that depends on it asserts built() or on_nav_mesh().
      s.System<NavigationSystem>().Build();
    });
    engine.LoadNow("T");
  }
  Scene& scene() { return *engine.scene(); }
  NavigationSystem& nav() { return scene().System<NavigationSystem>(); }
  SceneObject& Find(const std::string& name) { return *scene().Find(name); }
  // Frames have a fixed length of 1/60 s, so Run(60) is one simulated second however long it
  // really takes.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(1.0 / 60.0);
  }
  engine::Engine engine;
};

SceneObject& AddAgent(Scene& s, const std::string& name, glm::vec3 position) {
  SceneObject& o = s.Create(name);
  o.set_position(position);
  o.Add<NavAgent>();
  return o;
}

// A walled field: ground 40 x 40 and a wall 10 m wide across the middle.
void BuildField(Scene& s) {
  AddFlatGround(s);
  // Covers x from -5 to 5 and z from -0.5 to 0.5, so the straight line from Walker at z = -8 to a
  // goal at z = 8 is blocked.
  AddBox(s, "Wall", glm::vec3(0.0f, 1.5f, 0.0f), glm::vec3(10.0f, 3.0f, 1.0f));
  AddAgent(s, "Walker", glm::vec3(0.0f, 0.0f, -8.0f));
}

// Distance on the ground plane. Height is left out because an agent's y may differ a little from
// the ground; tests that care about height check it separately.
float Flat(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

TEST(NavAgent, ReachesADestinationAroundAnObstacle) {
  NavWorld w(BuildField);
  ASSERT_TRUE(w.nav().built());
  EXPECT_GT(w.nav().last_build().polygons, 0);
  auto& agent = *w.Find("Walker").Get<NavAgent>();
  ASSERT_TRUE(agent.on_nav_mesh());
  ASSERT_TRUE(agent.set_destination(glm::vec3(0.0f, 0.0f, 8.0f)));
  float widest = 0.0f;
  // Gives up after 20 simulated seconds, so an agent that gets stuck fails the checks below
  // instead of hanging the test.
  for (int frame = 0; frame < 60 * 20 && !agent.arrived(); ++frame) {
    w.Run(1);
    const glm::vec3 p = w.Find("Walker").position();
    widest = std::max(widest, std::abs(p.x));
    // While the agent is level with the wall's thickness it has to be past one of its ends, at x =
    // -5 or x = 5.
    if (std::abs(p.z) < 0.5f) {
      EXPECT_GT(std::abs(p.x), 5.0f) << "walked through the wall";
    }
  }
  EXPECT_TRUE(agent.arrived());
  EXPECT_LT(Flat(w.Find("Walker").position(), glm::vec3(0.0f, 0.0f, 8.0f)), 0.3f);
  EXPECT_GT(widest, 5.0f) << "went round the wall";
  EXPECT_NEAR(w.Find("Walker").position().y, 0.0f, 0.3f) << "stands on the ground";
  EXPECT_FLOAT_EQ(agent.remaining_distance(), 0.0f);
}

TEST(NavAgent, DestinationReadsBackExactlyAsSet) {
  NavWorld w(BuildField);
  auto& agent = *w.Find("Walker").Get<NavAgent>();
  EXPECT_FALSE(agent.has_destination());
  // Many decimals and an exact comparison: rounding the point, or snapping it to the mesh, would
  // show up as a difference.
  const glm::vec3 odd(1.2345678f, 0.3333333f, -7.7777777f);
  agent.set_destination(odd);
  w.Run(3);
  EXPECT_EQ(agent.destination(), odd);
  // Off the mesh: kept as set even though the agent cannot go there.
  const glm::vec3 far(500.0f, 0.0f, 500.0f);
  // A false result reports that the goal cannot be reached, yet the value is still stored and must
  // survive the frames that follow.
  EXPECT_FALSE(agent.set_destination(far));
  w.Run(3);
  EXPECT_EQ(agent.destination(), far);
}

TEST(NavAgent, DisabledAgentStopsAndResumesWhenEnabled) {
  NavWorld w(BuildField);
  SceneObject& walker = w.Find("Walker");
  auto& agent = *walker.Get<NavAgent>();
  agent.set_destination(glm::vec3(-15.0f, 0.0f, -8.0f));
  w.Run(60);
  const glm::vec3 moving = walker.position();
  EXPECT_GT(Flat(moving, glm::vec3(0.0f, 0.0f, -8.0f)), 2.0f);
  // Takes effect at once: the two checks below run before another frame does.
  agent.set_enabled(false);
  EXPECT_FALSE(agent.on_nav_mesh());
  EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
  w.Run(60);
  EXPECT_EQ(walker.position(), moving) << "a disabled agent moved";
  agent.set_enabled(true);
  // The destination is not set again, so arriving proves that it outlived the time the agent was
  // disabled.
  w.Run(60 * 8);
  EXPECT_LT(Flat(walker.position(), glm::vec3(-15.0f, 0.0f, -8.0f)), 0.3f);
  // Stopped keeps the destination but holds still.
  agent.set_destination(glm::vec3(15.0f, 0.0f, -8.0f));
  w.Run(30);
  agent.set_stopped(true);
  w.Run(60);  // lets it brake
  // Sampled after the braking second, so the next second measures drift alone, to within a
  // millimetre.
  const glm::vec3 held = walker.position();
  w.Run(60);
  EXPECT_LT(Flat(walker.position(), held), 1e-3f);
  EXPECT_TRUE(agent.is_stopped());
  EXPECT_EQ(agent.destination(), glm::vec3(15.0f, 0.0f, -8.0f));
  agent.set_stopped(false);
  w.Run(60);
  EXPECT_GT(Flat(walker.position(), held), 1.0f);
}

TEST(NavAgent, SpeedChangeTakesEffect) {
  NavWorld w(BuildField);
  SceneObject& walker = w.Find("Walker");
  auto& agent = *walker.Get<NavAgent>();
  // High enough that speed changes are over almost at once: reaching 2 m/s takes 0.02 s, and going
  // from 2 to 5 takes 0.03 s, well inside the 6 frames allowed further down.
  agent.set_acceleration(100.0f);
  agent.set_speed(2.0f);
  agent.set_destination(glm::vec3(-18.0f, 0.0f, -8.0f));
  w.Run(30);
  EXPECT_NEAR(glm::length(agent.velocity()), 2.0f, 0.1f);
  // Measured over exactly one second, so the metres covered equal the speed. By the end of the
  // second measurement the agent has gone about 8.5 m of its 18, too little for braking at the
  // goal to disturb the figures.
  const glm::vec3 a = walker.position();
  w.Run(60);
  EXPECT_NEAR(Flat(walker.position(), a), 2.0f, 0.2f);
  agent.set_speed(5.0f);
  w.Run(6);
  const glm::vec3 b = walker.position();
  w.Run(60);
  EXPECT_NEAR(Flat(walker.position(), b), 5.0f, 0.3f);
  EXPECT_NEAR(glm::length(agent.velocity()), 5.0f, 0.2f);
  // Speed 0 stops it where it is.
  agent.set_speed(0.0f);
  w.Run(30);
  EXPECT_LT(glm::length(agent.velocity()), 0.01f);
}

TEST(NavAgent, BodyFollowsTheAgentKinematically) {
  NavWorld w([](Scene& s) {
    BuildField(s);
    // Starts at x = 8, beyond the wall's end at x = 5, and walks away from it, so the path is
    // straight.
    SceneObject& creature = AddAgent(s, "Creature", glm::vec3(8.0f, 0.0f, -8.0f));
    auto& capsule = creature.Add<engine::CapsuleCollider>();
    capsule.center = glm::vec3(0.0f, 1.0f, 0.0f);
    capsule.layer = engine::layer::kCreature;
    creature.Add<engine::RigidBody>();
  });
  SceneObject& creature = w.Find("Creature");
  auto& body = *creature.Get<engine::RigidBody>();
  EXPECT_TRUE(body.driven_by_object());
  creature.Get<NavAgent>()->set_destination(glm::vec3(14.0f, 0.0f, -8.0f));
  w.Run(120);
  EXPECT_NEAR(creature.position().y, 0.0f, 0.3f) << "gravity pulled an agent's body";
  EXPECT_GT(creature.position().x, 12.0f);
  // The ray starts 5 m behind the creature, 1 m up, and runs through its present position. The
  // creature has walked from x = 8 to beyond 12, so a body left at the start would be missed.
  auto hit = w.scene().System<engine::PhysicsWorld>().Raycast(
      creature.position() + glm::vec3(0.0f, 1.0f, -5.0f), glm::vec3(0.0f, 0.0f, 1.0f), 10.0f,
      engine::MaskOf(engine::layer::kCreature));
  ASSERT_TRUE(hit.has_value()) << "the body stayed behind";
  EXPECT_EQ(hit->object, &creature);
  // With the agent off, the body is the simulation's again.
  creature.Get<NavAgent>()->set_enabled(false);
  EXPECT_FALSE(body.driven_by_object());
}

TEST(NavAgent, DrivenBodyEntersAndLeavesZones) {
  NavWorld w([](Scene& s) {
    BuildField(s);
    // Spans z from -3 to -1 at x = 8, across the creature's straight path from z = -8 to z = 6, so
    // it has to go in one side and out the other.
    SceneObject& zone =
        AddBox(s, "Zone", glm::vec3(8.0f, 1.0f, -2.0f), glm::vec3(4.0f, 2.0f, 2.0f));
    zone.Get<engine::BoxCollider>()->is_zone = true;
    zone.Add<physics_test::EventLog>();
    SceneObject& creature = AddAgent(s, "Creature", glm::vec3(8.0f, 0.0f, -8.0f));
    creature.Add<engine::CapsuleCollider>().center = glm::vec3(0.0f, 1.0f, 0.0f);
    creature.Get<engine::CapsuleCollider>()->layer = engine::layer::kCreature;
    creature.Add<engine::RigidBody>();
    creature.Add<physics_test::EventLog>();
  });
  w.Find("Creature").Get<NavAgent>()->set_destination(glm::vec3(8.0f, 0.0f, 6.0f));
  w.Run(60 * 6);
  // Comparing the whole list also catches repeated events and a wrong order, such as a second
  // enter while the body is still inside.
  EXPECT_EQ(w.Find("Zone").Get<physics_test::EventLog>()->events,
            (std::vector<std::string>{"enter:Creature", "leave:Creature"}));
  EXPECT_EQ(w.Find("Creature").Get<physics_test::EventLog>()->events,
            (std::vector<std::string>{"enter:Zone", "leave:Zone"}));
}

TEST(NavAgent, WarpAndMovingTheObjectByCodeJumpTheAgent) {
  NavWorld w(BuildField);
  SceneObject& walker = w.Find("Walker");
  auto& agent = *walker.Get<NavAgent>();
  ASSERT_TRUE(agent.Warp(glm::vec3(10.0f, 0.5f, 10.0f)));
  // No frame has run since Warp, so the object itself must already have been moved.
  EXPECT_LT(Flat(walker.position(), glm::vec3(10.0f, 0.0f, 10.0f)), 1e-3f);
  EXPECT_NEAR(walker.position().y, 0.0f, 0.3f) << "put on the mesh";
  // Moves the object without telling the agent. Were the agent still at (10, 10), the goal would
  // be about 20 m away instead of 4.
  walker.set_position(glm::vec3(-10.0f, 0.0f, 10.0f));
  agent.set_destination(glm::vec3(-10.0f, 0.0f, 14.0f));
  w.Run(60 * 4);
  EXPECT_LT(Flat(walker.position(), glm::vec3(-10.0f, 0.0f, 14.0f)), 0.3f);
  EXPECT_FALSE(agent.Warp(glm::vec3(300.0f, 0.0f, 0.0f))) << "no mesh there";
}

TEST(NavAgent, CrowdGrowsBeyondItsFirstPool) {
  NavWorld w([](Scene& s) {
    AddFlatGround(s, 60.0f);
    for (int i = 0; i < 150; ++i) {
      // Fifteen agents to a row, ten rows, 3 m apart. The last, i = 149, is in column 14 and row
      // 9, at x = 17 and z = 2.
      AddAgent(s, "A" + std::to_string(i),
               glm::vec3(-25.0f + float(i % 15) * 3.0f, 0.0f, -25.0f + float(i / 15) * 3.0f));
    }
  });
  EXPECT_EQ(w.nav().agent_count(), 150u);
  EXPECT_GE(w.nav().crowd_capacity(), 150);
  int on_mesh = 0;
  for (NavAgent* a : w.scene().FindAll<NavAgent>()) {
    on_mesh += a->on_nav_mesh() ? 1 : 0;
    // Everyone moves 2 m the same way, so the goals keep the 3 m spacing and no two agents compete
    // for one spot.
    a->set_destination(a->object().position() + glm::vec3(0.0f, 0.0f, 2.0f));
  }
  EXPECT_EQ(on_mesh, 150);
  w.Run(240);
  int arrived = 0;
  for (NavAgent* a : w.scene().FindAll<NavAgent>()) arrived += a->arrived() ? 1 : 0;
  EXPECT_EQ(arrived, 150);
}

// Height stays within 2.3 m of zero, and the slope is at most about 0.24, or 14 degrees, so the
// ground is gentle everywhere.
float Hills(float x, float z) {
  return 2.0f * std::sin(x * 0.08f) * std::cos(z * 0.06f) + 0.3f * std::sin(z * 0.2f);
}

void BuildHills(Scene& s) {
  SceneObject& t = s.Create("Terrain");
  // Shifted by half its 100 m size to centre the terrain on the origin. With 1 m cells that gives
  // the 100 * 100 terrain cells the build statistics must report.
  t.set_position(glm::vec3(-50.0f, 0.0f, -50.0f));
  t.Add<engine::TerrainCollider>().SetHeightFunction(Hills, 100.0f, 100.0f, 1.0f);
  for (int i = 0; i < 6; ++i) {
    // Rocks 4 m wide with centres 12 m apart leave gaps of 8 m to walk through.
    AddBox(s, "Rock" + std::to_string(i), glm::vec3(-30.0f + 12.0f * i, 1.0f, 5.0f),
           glm::vec3(4.0f, 6.0f, 4.0f));
  }
  AddAgent(s, "Walker", glm::vec3(-40.0f, 5.0f, -40.0f));
}

TEST(NavigationSystem, BuildsTiledTerrainMeshAndCachesIt) {
  // The cache is shared by the whole process, so a scene built by another test could otherwise
  // make the first build here a cached one.
  NavigationSystem::ClearCache();
  uint64_t hash = 0;
  {
    NavWorld w(BuildHills);
    const auto& stats = w.nav().last_build();
    EXPECT_FALSE(stats.from_cache);
    EXPECT_GT(stats.tiles, 16) << "100 m at 0.3 m cells is 6 x 6 tiles";
    EXPECT_EQ(stats.terrain_cells, 100 * 100);
    hash = stats.input_hash;
    // An agent crosses the hills and stays on the ground.
    SceneObject& walker = w.Find("Walker");
    auto& agent = *walker.Get<NavAgent>();
    auto& terrain = *w.Find("Terrain").Get<engine::TerrainCollider>();
    ASSERT_TRUE(agent.on_nav_mesh());
    agent.set_speed(6.0f);
    ASSERT_TRUE(agent.set_destination(glm::vec3(40.0f, 0.0f, 40.0f)));
    // The straight line is about 113 m, or 19 s at 6 m/s, so 30 s leaves room for detours and
    // slopes.
    for (int frame = 0; frame < 60 * 30 && !agent.arrived(); ++frame) {
      w.Run(1);
      const glm::vec3 p = walker.position();
      // ASSERT ends the test at the first bad frame, where EXPECT could repeat the failure for up
      // to 1800 frames.
      ASSERT_NEAR(p.y, terrain.HeightAt(p.x, p.z), 0.5f) << "off the ground at frame " << frame;
    }
    EXPECT_TRUE(agent.arrived());
    EXPECT_LT(Flat(walker.position(), glm::vec3(40.0f, 0.0f, 40.0f)), 0.5f);
  }
  {
    NavWorld w(BuildHills);  // the same scene again: the same tiles, from the cache
    // The first world is gone by now, so the tiles must outlive the engine that built them.
    EXPECT_TRUE(w.nav().last_build().from_cache);
    EXPECT_EQ(w.nav().last_build().input_hash, hash);
    EXPECT_GT(w.nav().last_build().tiles, 16);
  }
  {
    NavWorld w([](Scene& s) {
      BuildHills(s);
      // Runs before NavWorld calls Build. The objects and their sizes are unchanged, so a position
      // alone has to change the input hash.
      s.Find("Rock0")->set_position(glm::vec3(0.0f, 1.0f, 30.0f));
    });
    EXPECT_FALSE(w.nav().last_build().from_cache) << "different geometry, different mesh";
  }
}

TEST(NavigationSystem, BuildFailsWithoutGeometryAndAgentsWait) {
  // Uses a bare engine because NavWorld would call Build during loading and drop its result.
  engine::Engine e;
  e.registry().Register("T", [](Scene& s) { AddAgent(s, "Walker", glm::vec3(0.0f)); });
  e.LoadNow("T");
  auto& nav = e.scene()->System<NavigationSystem>();
  EXPECT_FALSE(nav.Build());
  auto& agent = *e.scene()->Find("Walker")->Get<NavAgent>();
  EXPECT_FALSE(agent.on_nav_mesh());
  // Set while there is no mesh. It is not repeated after the later build, so the agent has to
  // remember it.
  agent.set_destination(glm::vec3(5.0f, 0.0f, 0.0f));
  e.RunFrame(1.0 / 60.0);
  EXPECT_EQ(e.scene()->Find("Walker")->position(), glm::vec3(0.0f));
  // Geometry arrives later: the agent joins and goes.
  AddFlatGround(*e.scene());
  ASSERT_TRUE(nav.Build());
  EXPECT_TRUE(agent.on_nav_mesh());
  for (int i = 0; i < 240; ++i) e.RunFrame(1.0 / 60.0);
  EXPECT_LT(Flat(e.scene()->Find("Walker")->position(), glm::vec3(5.0f, 0.0f, 0.0f)), 0.3f);
}

// Agents with bodies chasing a moving controller, bodies falling: all of it twice.
uint64_t RunBusyWorld() {
  // Turns its heading 0.02 radians a step while moving 0.1 m, which traces a circle of about 5 m
  // radius in some 314 steps. Counting steps instead of reading a clock keeps the path repeatable.
  class Circler : public engine::Behaviour {
   protected:
    void OnPhysicsStep() override {
      ++steps_;
      const float a = float(steps_) * 0.02f;
      object().Get<engine::MovementController>()->Move(
          glm::vec3(0.1f * std::cos(a), -0.05f, 0.1f * std::sin(a)));
    }
    int steps_ = 0;
  };
  // Sets a new goal every frame, so the agents keep replanning towards a moving target for the
  // whole run.
  class Chaser : public engine::Behaviour {
   protected:
    void OnFrame() override {
      object().Get<NavAgent>()->set_destination(scene().Find("Player")->position());
    }
  };
  NavWorld w([](Scene& s) {
    BuildHills(s);
    SceneObject& player = s.Create("Player");
    player.set_position(glm::vec3(0.0f, 6.0f, -20.0f));
    player.Add<engine::MovementController>();
    player.Add<Circler>();
    for (int i = 0; i < 12; ++i) {
      SceneObject& c = AddAgent(s, "C" + std::to_string(i),
                                glm::vec3(-30.0f + 5.0f * i, 3.0f, -35.0f + 2.0f * (i % 3)));
      c.Add<engine::CapsuleCollider>().layer = engine::layer::kCreature;
      c.Add<engine::RigidBody>();
      c.Add<Chaser>();
    }
    for (int i = 0; i < 6; ++i) {
      SceneObject& crate = AddBox(s, "Crate" + std::to_string(i),
                                  glm::vec3(-20.0f + 3.0f * i, 8.0f, -10.0f), glm::vec3(1.0f));
      crate.Add<engine::RigidBody>();
    }
  });
  w.Run(600);
  uint64_t hash = 1469598103934665603ull;
  w.scene().VisitAll([&](SceneObject& o) {
    const glm::vec3 p = o.position();
    // Hashes the raw bits of the floats, so a difference in the last bit counts. The hash also
    // depends on the order of the bytes, so VisitAll has to visit the objects in the same order in
    // both runs.
    unsigned char bytes[sizeof p];
    std::memcpy(bytes, &p, sizeof p);
    for (unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ull;
  });
  return hash;
}

TEST(Determinism, PhysicsAndCrowdRunTheSameTwice) {
  const uint64_t first = RunBusyWorld();
  // RunBusyWorld does not clear the mesh cache, so this run can take its tiles from there, and the
  // result must still match.
  const uint64_t second = RunBusyWorld();
  EXPECT_EQ(first, second);
}

}  // namespace

namespace {

// A capsule run into an agent for two seconds: a light agent (give 1) is shoved along the whole
// way; a heavy one (give 0.05) is moved a little and holds the capsule back, which slides on.
TEST(NavAgent, AHeavyAgentGivesLittleAndHoldsACapsuleBack) {
  class Runner : public engine::Behaviour {
   protected:
    void OnPhysicsStep() override {
      object().Get<engine::MovementController>()->Move(glm::vec3(0.0f, -0.05f, 0.3f));
    }
  };
  struct Result {
    float agent_moved;
    float capsule_moved;
  };
  // Runs the same scene with give as the one difference and returns plain numbers, since the world
  // is destroyed on return.
  auto run = [](float give) {
    NavWorld w([give](Scene& s) {
      AddFlatGround(s);
      SceneObject& player = s.Create("Player");
      // 0.1 m off the agent's centre line, so the contact is not exactly head-on and the capsule
      // can slide to one side.
      player.set_position(glm::vec3(0.1f, 0.0f, -12.0f));
      // With creature colliders masked out and none added to Body here, the contact is left to the
      // agent's own radius and give.
      player.Add<engine::MovementController>().collides_with =
          engine::kAllLayers & ~engine::MaskOf(engine::layer::kCreature);
      player.Add<Runner>();
      SceneObject& body = AddAgent(s, "Body", glm::vec3(0.0f, 0.0f, -8.0f));
      body.Get<NavAgent>()->radius = 1.1f;
      body.Get<NavAgent>()->give = give;
    });
    // Body has no destination, so whatever distance it covers in these two seconds comes from
    // being pushed.
    w.Run(120);
    return Result{Flat(w.Find("Body").position(), glm::vec3(0.0f, 0.0f, -8.0f)),
                  Flat(w.Find("Player").position(), glm::vec3(0.1f, 0.0f, -12.0f))};
  };
  const Result light = run(1.0f);
  const Result heavy = run(0.05f);
  EXPECT_GT(light.agent_moved, 3.0f) << "shoved aside";
  EXPECT_LT(heavy.agent_moved, light.agent_moved * 0.5f) << "pushed a little";
  // Rules out an agent that cannot be moved at all, which would pass the check above.
  EXPECT_GT(heavy.agent_moved, 0.05f);
  EXPECT_LT(heavy.capsule_moved, light.capsule_moved) << "the run is slowed";
}

}  // namespace
