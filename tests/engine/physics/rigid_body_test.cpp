// Rigid bodies: gravity, freezing, teleports, kinematic bodies, and determinism.
#include <gtest/gtest.h>

#include <cstring>

#include "support/physics_rig.h"

namespace {

using engine::RigidBody;
using engine::Scene;
using engine::SceneObject;
using physics_test::AddBox;
using physics_test::AddFlatGround;
using physics_test::World;

// A 1 m cube with a dynamic body, so on flat ground its centre rests at y = 0.5.
SceneObject& AddCrate(Scene& s, const std::string& name, glm::vec3 position) {
  SceneObject& o = AddBox(s, name, position, glm::vec3(1.0f), engine::layer::kCreature);
  o.Add<RigidBody>();
  return o;
}

TEST(RigidBody, FallsUnderWorldGravityAndRestsOnTheGround) {
  World w([](Scene& s) {
    AddFlatGround(s);
    AddCrate(s, "Crate", glm::vec3(0.0f, 5.0f, 0.0f));
    AddCrate(s, "Floating", glm::vec3(5.0f, 5.0f, 0.0f)).Get<RigidBody>()->set_use_gravity(false);
  });
  w.Run(5);
  EXPECT_LT(w.Find("Crate").position().y, 5.0f);
  // Five steps are 0.1 s, so this asks for a pull of more than 5 m/s^2 without fixing the exact
  // value.
  EXPECT_LT(w.Find("Crate").Get<RigidBody>()->velocity().y, -0.5f);
  w.Run(200);
  EXPECT_NEAR(w.Find("Crate").position().y, 0.5f, 0.05f);
  EXPECT_NEAR(w.Find("Floating").position().y, 5.0f, 1e-4f);
}

TEST(RigidBody, WorldGravityIsSettable) {
  World w([](Scene& s) {
    s.System<engine::PhysicsWorld>().set_gravity(glm::vec3(0.0f, 2.0f, 0.0f));
    AddCrate(s, "Crate", glm::vec3(0.0f, 5.0f, 0.0f));
  });
  w.Run(50);  // one second at +2 m/s^2
  EXPECT_NEAR(w.Find("Crate").Get<RigidBody>()->velocity().y, 2.0f, 0.05f);
  // Half of 2 m/s^2 over one second squared is 1 m, so the crate ends near 6.0.
  EXPECT_GT(w.Find("Crate").position().y, 5.9f);
}

TEST(RigidBody, FrozenBodyIsImmovableByCollisionsUntilCleared) {
  auto build = [](Scene& s) {
    SceneObject& target = AddCrate(s, "Target", glm::vec3(3.0f, 5.0f, 0.0f));
    target.Get<RigidBody>()->set_use_gravity(false);
    SceneObject& hammer = AddCrate(s, "Hammer", glm::vec3(0.0f, 5.0f, 0.0f));
    hammer.Get<RigidBody>()->set_use_gravity(false);
    // A heavy hammer makes the blow one that would clearly move a free target. It has 2 m to cover
    // at 5 m/s, so it strikes after about 20 of the 60 steps.
    hammer.Get<RigidBody>()->set_mass(50.0f);
    hammer.Get<RigidBody>()->set_velocity(glm::vec3(5.0f, 0.0f, 0.0f));
  };
  {
    World w(build);
    auto& target = *w.Find("Target").Get<RigidBody>();
    target.FreezeAll();
    w.Run(60);
    EXPECT_NEAR(w.Find("Target").position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(w.Find("Target").position().y, 5.0f, 1e-4f);
    // Compared exactly: a frozen body's rotation must not change even by rounding.
    EXPECT_EQ(w.Find("Target").rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_LT(w.Find("Hammer").position().x, 3.0f) << "the hammer went through";
    // Velocity set on a frozen body is dropped.
    target.set_velocity(glm::vec3(10.0f, 0.0f, 0.0f));
    // At 10 m/s these ten steps would carry the target 2 m if the velocity had been kept.
    w.Run(10);
    EXPECT_NEAR(w.Find("Target").position().x, 3.0f, 1e-4f);
    // Cleared: the next blow moves it.
    target.ClearFreeze();
    // The first blow has used up the hammer's run, so both its place and its speed are set again.
    w.Find("Hammer").set_position(glm::vec3(0.0f, 5.0f, 0.0f));
    w.Find("Hammer").Get<RigidBody>()->set_velocity(glm::vec3(5.0f, 0.0f, 0.0f));
    w.Run(60);
    EXPECT_GT(w.Find("Target").position().x, 3.5f);
  }
  {
    // The control case: without it, a hammer too weak to move anything would also pass the frozen
    // checks.
    World w(build);  // never frozen: the same blow moves it
    w.Run(60);
    EXPECT_GT(w.Find("Target").position().x, 3.5f);
  }
}

TEST(RigidBody, FollowsItsObjectWhenMovedByCode) {
  World w([](Scene& s) {
    AddFlatGround(s);
    AddCrate(s, "Crate", glm::vec3(0.0f, 0.5f, 0.0f));
  });
  w.Run(20);
  // Set between steps, so the body has to pick up the new place at the next step instead of
  // writing its old one back.
  w.Find("Crate").set_position(glm::vec3(10.0f, 3.0f, -4.0f));
  w.Run(1);
  EXPECT_NEAR(w.Find("Crate").position().x, 10.0f, 1e-3f);
  EXPECT_NEAR(w.Find("Crate").position().z, -4.0f, 1e-3f);
  EXPECT_LT(w.Find("Crate").position().y, 3.0f);  // and falls from there
  w.Run(200);
  EXPECT_NEAR(w.Find("Crate").position().y, 0.5f, 0.05f);
  EXPECT_NEAR(w.Find("Crate").position().x, 10.0f, 0.05f);
}

TEST(RigidBody, KinematicBodyIsMovedByItsObjectOnlyAndPushesOthers) {
  World w([](Scene& s) {
    SceneObject& wall = AddCrate(s, "Wall", glm::vec3(0.0f, 5.0f, 0.0f));
    wall.Get<RigidBody>()->set_kinematic(true);
    AddCrate(s, "Crate", glm::vec3(1.5f, 5.0f, 0.0f)).Get<RigidBody>()->set_use_gravity(false);
  });
  w.Run(10);
  EXPECT_NEAR(w.Find("Wall").position().y, 5.0f, 1e-5f) << "gravity moved a kinematic body";
  // One small shift per step makes the wall a steady pusher at 2.5 m/s. A single 2 m jump would
  // drop it into the crate instead.
  for (int i = 0; i < 40; ++i) {
    SceneObject& wall = w.Find("Wall");
    wall.set_position(wall.position() + glm::vec3(0.05f, 0.0f, 0.0f));
    w.Run(1);
  }
  // Forty shifts of 0.05 m. The tight tolerance shows that the crate's resistance does not hold
  // the wall back.
  EXPECT_NEAR(w.Find("Wall").position().x, 2.0f, 1e-4f);
  // The wall's face ends at x = 2.5, so the crate's centre has to be near 3.0 or beyond; the bound
  // allows for slight overlap.
  EXPECT_GT(w.Find("Crate").position().x, 2.9f) << "the kinematic body pushed the crate";
}

TEST(RigidBody, DisablingTheColliderLetsThingsPassThrough) {
  World w([](Scene& s) {
    AddFlatGround(s);
    AddCrate(s, "Crate", glm::vec3(0.0f, 0.5f, 0.0f)).Get<RigidBody>()->FreezeAll();
    AddCrate(s, "Dropped", glm::vec3(0.0f, 3.0f, 0.0f));
  });
  w.Run(60);
  // The frozen crate's top is at 1.0, plus half the dropped crate's height.
  EXPECT_NEAR(w.Find("Dropped").position().y, 1.5f, 0.05f) << "rests on the frozen crate";
  // Only the collider goes; the body and its freeze stay. The last two checks find both crates at
  // the same height in the same spot, which two solid boxes could not share.
  w.Find("Crate").Get<engine::BoxCollider>()->set_enabled(false);
  w.Run(120);
  EXPECT_NEAR(w.Find("Dropped").position().y, 0.5f, 0.05f) << "fell through the carcass";
  EXPECT_NEAR(w.Find("Crate").position().y, 0.5f, 1e-3f) << "the frozen body stayed";
}

// A scene with stacked crates, rolling balls and a walking controller.
void BuildBusyScene(Scene& s) {
  AddFlatGround(s);
  for (int i = 0; i < 12; ++i) {
    // Three columns and four rows: i % 3 is the column and i / 3, an integer division, the row.
    // Crate7 starts at x = 1.01, y = 2.6.
    SceneObject& c = AddCrate(s, "Crate" + std::to_string(i),
                              glm::vec3(float(i % 3) * 1.01f, 0.5f + float(i / 3) * 1.05f, 0.0f));
    // Each crate is turned 7 degrees more than the one before. A turned cube is wider along x,
    // about 0.56 m from its centre at 7 degrees, so neighbours start slightly interlocked and the
    // solver has work from the first step.
    c.set_euler_degrees(glm::vec3(0.0f, float(i) * 7.0f, 0.0f));
  }
  SceneObject& ball = s.Create("Ball");
  // The ball is 0.2 m off the stack's centre line, so it strikes unevenly and sets crates turning.
  ball.set_position(glm::vec3(-6.0f, 0.5f, 0.2f));
  ball.Add<engine::SphereCollider>();
  ball.Add<RigidBody>().set_velocity(glm::vec3(8.0f, 0.0f, 0.0f));
}

// Folds position and rotation of each visited object into one number, by xor and multiply per
// byte. The order of the bytes matters, so VisitAll must go through the objects in the same order
// for two hashes to be comparable.
uint64_t HashPositions(World& w) {
  uint64_t hash = 1469598103934665603ull;
  w.scene().VisitAll([&](SceneObject& o) {
    const glm::vec3 p = o.position();
    const glm::quat r = o.rotation();
    float values[7] = {p.x, p.y, p.z, r.x, r.y, r.z, r.w};
    unsigned char bytes[sizeof values];
    // The raw bits are hashed, not rounded values, so a difference in the last bit of one float
    // changes the result.
    std::memcpy(bytes, values, sizeof values);
    for (unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ull;
  });
  return hash;
}

TEST(PhysicsWorld, SameWorldSteppedTwiceGivesTheSameHash) {
  uint64_t hashes[2];
  for (uint64_t& h : hashes) {
    // Each world lives for one pass of the loop, so the second run starts from a freshly built
    // scene.
    World w(BuildBusyScene);
    w.Run(300);
    h = HashPositions(w);
  }
  EXPECT_EQ(hashes[0], hashes[1]);
  // And the scene did move: the ball knocked the stack about.
  World w(BuildBusyScene);
  // Taken before any step. Without this check, a scene in which nothing ever moved would pass the
  // comparison above.
  const uint64_t at_start = HashPositions(w);
  w.Run(300);
  EXPECT_NE(HashPositions(w), at_start);
}

}  // namespace
