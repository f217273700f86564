// The movement components on the real physics world: walking over terrain, stopping at and
// sliding along a wall with the hit callback naming it, the ground speed against the physics
// step rate, facing, and the jumps of the two third-person controllers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/movement_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/joystick.h"
#include "game/player/character_movement.h"
#include "game/player/character_movement1.h"
#include "game/player/player_button.h"
#include "game/player/player_collision.h"
#include "game/player/player_movement.h"
#include "game/player/player_movement1.h"
#include "game/screens/in_app_purchase.h"

namespace {

using engine::Engine;
using engine::Scene;
using engine::SceneObject;

// Records every controller hit on its object.
class HitLog : public engine::Behaviour {
 public:
  // Hits pile up in arrival order until a test clears them, so a check about one phase of movement
  // has to empty the list first.
  std::vector<engine::MoverHit> hits;
  // Compares by object identity, so two objects with the same name would still count as different;
  // an empty log gives false.
  bool Touched(const SceneObject* other) const {
    for (const auto& h : hits) {
      if (h.other == other) return true;
    }
    return false;
  }

 protected:
  void OnMoverHit(const engine::MoverHit& hit) override { hits.push_back(hit); }
};

// Gentle hills over a 200 x 200 area whose corner is at (-100, 0, -100).
float Hills(float x, float z) {
  // On x = 0 the sine term is zero and the height is just 0.02 * z, a steady ramp: -1.2 at z =
  // -60, 0 at the origin, +0.2 at z = 10. The tests that walk straight along z from x = 0 rely on
  // that gentle slope.
  return 1.5f * std::sin(x * 0.05f) * std::cos(z * 0.04f) + 0.02f * (x + z);
}

// Chooses what carries the character: a MovementController, or a CapsuleCollider with a RigidBody.
// The parameterised tests also pick the movement component from it.
enum class Body { kController, kRigidBody };

// Terrain, an optional wall across +z, the joystick, the player state, and a character tagged
// "Player" at `start` with a model child. `add` puts the movement component on the character.
struct PhysicsScene {
  // The pointers below stay null until the scene builder runs inside the constructor. After that
  // they point at objects of the loaded scene; wall stays null when no wall was asked for.
  Engine engine;
  engine::Input input;
  SceneObject* player = nullptr;
  SceneObject* model = nullptr;
  SceneObject* wall = nullptr;
  SceneObject* terrain = nullptr;
  engine::Joystick* stick = nullptr;
  HitLog* log = nullptr;

  // A wall_z of 0 means no wall, so a wall cannot be placed at z = 0. The y of `start` is an
  // offset added to the terrain height, not a world height.
  PhysicsScene(Body body, glm::vec3 start, float wall_z,
               const std::function<void(SceneObject&)>& add, double physics_step = 0.02) {
    engine.services().input = &input;
    engine.AddModule(&input);
    engine.clock().set_physics_step(physics_step);
    // The builder captures the constructor's arguments by reference, so it may only run before the
    // constructor returns. LoadNow at the end does that; loading "T" again later would read dead
    // references.
    engine.registry().Register("T", [&](Scene& s) {
      terrain = &s.Create("Terrain");
      terrain->set_position({-100.0f, 0.0f, -100.0f});
      auto& ground = terrain->Add<engine::TerrainCollider>();
      ground.layer = engine::layer::kGround;
      // The height function gets coordinates local to the terrain, from 0 to 200, while Hills
      // takes world ones. Subtracting 100 matches the terrain's position: local (100, 100) is
      // world (0, 0), where Hills gives 0. Change the position and this shift together.
      ground.SetHeightFunction([](float x, float z) { return Hills(x - 100.0f, z - 100.0f); },
                               200.0f, 200.0f, 1.0f);
      if (wall_z != 0.0f) {
        wall = &s.Create("Wall");
        wall->set_position({0.0f, 2.0f, wall_z});
        auto& box = wall->Add<engine::BoxCollider>();
        // Full extents, so the wall reaches 30 units to each side in x and its near face lies 0.5
        // in front of wall_z. The sliding test travels 25 units along it and stays within that
        // half width.
        box.size = {60.0f, 8.0f, 1.0f};
        box.layer = engine::layer::kGround;
      }
      stick = &s.Create("Fixed Joystick").Add<engine::Joystick>();
      SceneObject& state = s.Create("PlayerState");
      state.Add<game::PlayerCollision>();
      state.Add<game::PlayerButton>();
      player = &s.Create("Dino");
      player->set_tag("Player");
      // The default controller capsule has a half height of 1, so 1.2 starts its bottom about 0.2
      // above the ground. Tests that need a grounded character therefore let it settle first.
      player->set_position(start + glm::vec3(0.0f, Hills(start.x, start.z) + 1.2f, 0.0f));
      if (body == Body::kController) {
        player->Add<engine::MovementController>();
      } else {
        auto& capsule = player->Add<engine::CapsuleCollider>();
        capsule.layer = engine::layer::kPlayer;
        auto& rigid = player->Add<engine::RigidBody>();
        rigid.set_frozen({false, false, false, true, true, true});
        rigid.set_mass(50.0f);
      }
      model = &player->AddChild("Model");
      model->Add<engine::Animator>();
      log = &player->Add<HitLog>();
      // The component under test goes on last, when the joystick, the player state, the body, the
      // model and the hit log are all in place.
      add(*player);
    });
    engine.LoadNow("T");
  }

  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine.RunFrame(dt);
  }
  // Rounds to the nearest frame count, since the division is rarely exact. With dt held as a float
  // 1/60, 2.0 / dt is about 119.99999, and plain truncation would run 119 frames instead of 120.
  // The default dt matches the default physics step, giving one step per frame.
  void Seconds(double seconds, double dt = 0.02) {
    Frames(static_cast<int>(std::lround(seconds / dt)), dt);
  }
  // Only for kController scenes; a kRigidBody character has no MovementController to return.
  // Clearance has the same limit because it calls this.
  engine::MovementController& controller() { return *player->Get<engine::MovementController>(); }
  // Height of the capsule's bottom above the terrain under it.
  float Clearance() {
    // The ground is sampled under the capsule's axis alone. On a slope the capsule touches beside
    // that point, so even at rest the result need not be exactly 0, and callers allow 0.15.
    const auto& ground = *terrain->Get<engine::TerrainCollider>();
    const glm::vec3 p = player->position();
    return p.y - controller().half_height() - ground.HeightAt(p.x, p.z);
  }
};

class PlayerMovementPhysics : public ::testing::Test {
 protected:
  void SetUp() override {
    // The count is global and outlives each test, so it is saved here and put back in TearDown. It
    // is set before the test body builds its scene, so PlayerMovement finds it when it picks its
    // step length.
    saved_ = game::InAppurchase::count;
    game::InAppurchase::count = 0;  // moveSpeed 0.5
  }
  void TearDown() override { game::InAppurchase::count = saved_; }
  int saved_ = 0;
};

auto AddPlayerMovement = [](SceneObject& o) { o.Add<game::PlayerMovement>(); };

// Each frame is exactly one physics step, so the grounded state and the clearance are checked
// after every single step and a brief hop off the slope cannot go unnoticed.
TEST_F(PlayerMovementPhysics, WalksOverTheTerrainKeepingToTheGround) {
  PhysicsScene s(Body::kController, {0.0f, 0.0f, -60.0f}, 0.0f, AddPlayerMovement);
  s.Seconds(1.0);  // settle onto the ground
  ASSERT_TRUE(s.controller().grounded());
  const glm::vec3 before = s.player->position();
  s.stick->set_pointer_axes({0.0f, 1.0f});
  // Start beyond any reachable height, so the first sample replaces both.
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 100; ++i) {  // 2 s, 100 steps of 0.5 units
    s.Frames(1, 0.02);
    lowest = std::min(lowest, s.player->position().y);
    highest = std::max(highest, s.player->position().y);
    EXPECT_TRUE(s.controller().grounded()) << i;
    EXPECT_NEAR(s.Clearance(), 0.0f, 0.15f) << i;
  }
  const glm::vec3 after = s.player->position();
  // 100 steps of 0.5 make 50 units in z; the tolerance is the length of one step.
  EXPECT_NEAR(after.z - before.z, 50.0f, 0.5f);
  EXPECT_NEAR(after.x, before.x, 1e-3f);
  // From z = -60 to -10 along x = 0 the ground rises from -1.2 to -0.2, about 1 unit, twice what
  // is asked for here.
  EXPECT_GT(highest - lowest, 0.5f);  // it went over the hills, not through them
}

TEST_F(PlayerMovementPhysics, StopsAtTheWallSlidesAlongItAndTheHitNamesTheWall) {
  PhysicsScene s(Body::kController, {0.0f, 0.0f, 0.0f}, 10.0f, AddPlayerMovement);
  s.Seconds(0.5);
  s.stick->set_pointer_axes({0.0f, 1.0f});
  s.Seconds(1.0);  // 25 units of push against a wall 9.5 units ahead
  // The wall is 1 unit thick, so its near face is half a unit before its centre.
  const float face = 10.0f - 0.5f;
  const float radius = s.controller().radius;
  // The capsule's centre can come no closer than one radius to the face. This bound catches
  // sinking into the wall; the next one allows a gap of up to 0.2 but catches stopping early.
  EXPECT_LT(s.player->position().z, face - radius + 1e-3f);
  EXPECT_GT(s.player->position().z, face - radius - 0.2f);
  // Must hold before the loop below, which skips every hit that is not the wall and would pass
  // without checking anything if there were none.
  ASSERT_TRUE(s.log->Touched(s.wall));
  for (const auto& h : s.log->hits) {
    if (h.other != s.wall) continue;
    // The normal points from the wall back at the player, against the +z push.
    EXPECT_NEAR(h.normal.z, -1.0f, 1e-3f);
    EXPECT_GT(h.move_direction.z, 0.9f);
  }
  // Pushed diagonally into the wall it keeps to the wall and slides along +x at full step.
  const glm::vec3 at_wall = s.player->position();
  // Without this the hits from the head-on push would already satisfy the checks at the end.
  s.log->hits.clear();
  s.stick->set_pointer_axes({1.0f, 1.0f});
  s.Seconds(1.0);
  const glm::vec3 slid = s.player->position();
  EXPECT_NEAR(slid.z, at_wall.z, 0.05f);
  // 50 steps of 0.5 along x. The axes are not scaled to unit length together: a normalised
  // diagonal would give only 0.707 of that, about 17.7 units.
  EXPECT_NEAR(slid.x - at_wall.x, 25.0f, 0.5f);
  EXPECT_TRUE(s.log->Touched(s.wall));
  EXPECT_TRUE(s.log->Touched(s.terrain));  // the ground is reported too
}

// One combination of body and physics rate. The name becomes part of the test's name, so it has to
// be unique and made of letters, digits and underscores.
struct RateCase {
  const char* name;
  Body body;
  double step;
  float expected_speed;  // units per second
};

class GroundSpeed : public ::testing::TestWithParam<RateCase> {
 protected:
  void SetUp() override {
    saved_ = game::InAppurchase::count;
    // The controller rows' expected speeds rest on the 0.5 unit step that count 0 selects.
    game::InAppurchase::count = 0;
  }
  void TearDown() override { game::InAppurchase::count = saved_; }
  int saved_ = 0;
};

// PlayerMovement moves 0.5 units per physics step: 25 units/s at 50 steps a second, 50 at 100.
// PlayerMovement1 sets 10 units/s whatever the rate.
TEST_P(GroundSpeed, FollowsTheStepRateOnlyForPlayerMovement) {
  const RateCase& c = GetParam();
  // Two lambdas have different types, so one branch is wrapped in std::function to give the
  // conditional a common type to convert the other to.
  auto add = c.body == Body::kController ? std::function<void(SceneObject&)>(AddPlayerMovement)
                                         : [](SceneObject& o) { o.Add<game::PlayerMovement1>(); };
  // Frames stay at 0.02 s, so a step of 0.01 means two physics steps per frame. Starting at x =
  // -40 leaves room: the fastest case covers 50 * 2.2 = 110 units and ends near x = 70, still on
  // the terrain.
  PhysicsScene s(c.body, {-40.0f, 0.0f, 0.0f}, 0.0f, add, c.step);
  s.Seconds(1.0);
  s.stick->set_pointer_axes({1.0f, 0.0f});
  // Keeps the start of the movement out of the measured 2 seconds.
  s.Seconds(0.2);  // up to speed
  const glm::vec3 before = s.player->position();
  s.Seconds(2.0);
  const glm::vec3 after = s.player->position();
  const float speed = (after.x - before.x) / 2.0f;
  // Two percent of the expected speed: 0.5 at 25 units/s, 1.0 at 50 and 0.2 at 10.
  EXPECT_NEAR(speed, c.expected_speed, c.expected_speed * 0.02f);
  EXPECT_NEAR(after.z, before.z, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, GroundSpeed,
    ::testing::Values(RateCase{"controller_50_steps", Body::kController, 0.02, 25.0f},
                      RateCase{"controller_100_steps", Body::kController, 0.01, 50.0f},
                      RateCase{"rigid_body_50_steps", Body::kRigidBody, 0.02, 10.0f},
                      RateCase{"rigid_body_100_steps", Body::kRigidBody, 0.01, 10.0f}),
    [](const auto& param) { return std::string(param.param.name); });

// The stick's x maps to world x and its y to world z. `turns` is false for a centred stick, where
// the model must keep the rotation it was given.
struct FacingCase {
  const char* name;
  Body body;
  glm::vec2 stick;
  bool turns;
};

class Facing : public ::testing::TestWithParam<FacingCase> {};

// The model faces the way it travels whenever it moves, along one axis too (a key or a
// gamepad's d-pad gives an exact 0 on the other axis); a stick at rest keeps its facing.
TEST_P(Facing, EveryPushTurnsTheModelAlongItsTravelAndRestKeepsItsFacing) {
  const FacingCase& c = GetParam();
  auto add = c.body == Body::kController ? std::function<void(SceneObject&)>(AddPlayerMovement)
                                         : [](SceneObject& o) { o.Add<game::PlayerMovement1>(); };
  PhysicsScene s(c.body, {0.0f, 0.0f, 0.0f}, 0.0f, add);
  // No push in the table leads to a yaw of 200 degrees; the nearest is 180, for the stick at (0,
  // -1). A model that failed to turn would give a dot product of at most about 0.94 and miss the
  // tolerance.
  s.model->set_euler_degrees({0.0f, 200.0f, 0.0f});
  const glm::quat before = s.model->rotation();
  const glm::vec3 start = s.player->position();
  s.stick->set_pointer_axes(c.stick);
  s.Seconds(0.2);
  const glm::vec3 moved = s.player->position() - start;
  if (c.turns) {
    // Only the horizontal distance counts, because the character starts slightly above the ground
    // and also drops during these 10 frames.
    EXPECT_GT(glm::length(glm::vec2(moved.x, moved.z)), 0.5f);
    const glm::vec3 forward = s.model->forward();
    // Normalised because a stick such as (0.5, -0.5) has length 0.71. A centred stick has no
    // direction to normalise, so this stays inside the turning branch.
    const glm::vec3 along = glm::normalize(glm::vec3(c.stick.x, 0.0f, c.stick.y));
    EXPECT_NEAR(glm::dot(forward, along), 1.0f, 1e-4f);
  } else {
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(s.model->rotation(), before)), 1.0f, 1e-6f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pushes, Facing,
    ::testing::Values(FacingCase{"controller_forward_only", Body::kController, {0.0f, 1.0f}, true},
                      FacingCase{
                          "controller_sideways_only", Body::kController, {-1.0f, 0.0f}, true},
                      FacingCase{"controller_diagonal", Body::kController, {-0.6f, 0.8f}, true},
                      FacingCase{"controller_at_rest", Body::kController, {0.0f, 0.0f}, false},
                      FacingCase{"rigid_body_forward_only", Body::kRigidBody, {0.0f, -1.0f}, true},
                      FacingCase{"rigid_body_sideways_only", Body::kRigidBody, {1.0f, 0.0f}, true},
                      FacingCase{"rigid_body_diagonal", Body::kRigidBody, {0.5f, -0.5f}, true},
                      FacingCase{"rigid_body_at_rest", Body::kRigidBody, {0.0f, 0.0f}, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PlayerMovementPhysics, FallsWithGrowingStepsUntilGroundedAndThenStopsFalling) {
  PhysicsScene s(Body::kController, {0.0f, 0.0f, 0.0f}, 0.0f, AddPlayerMovement);
  auto* movement = s.player->Get<game::PlayerMovement>();
  // Lifted well clear of the ground so that the first two steps both happen in the air.
  s.player->set_position(s.player->position() + glm::vec3(0.0f, 3.0f, 0.0f));
  s.Frames(1, 0.02);
  EXPECT_FLOAT_EQ(movement->v_movement.y, -0.5f * 0.02f);  // first step: not grounded yet
  s.Frames(1, 0.02);
  // Each airborne step adds gravity * step to the downward value: 0.5 * 0.02 = 0.01 after the
  // first, 0.02 after the second.
  EXPECT_FLOAT_EQ(movement->v_movement.y, -2.0f * 0.5f * 0.02f);
  s.Seconds(3.0);
  EXPECT_TRUE(s.controller().grounded());
  // Exact, because landing sets the value to zero rather than letting it fade.
  EXPECT_EQ(movement->v_movement.y, 0.0f);
  EXPECT_NEAR(s.Clearance(), 0.0f, 0.15f);
}

// --- The third-person controllers ---------------------------------------------------------

TEST(CharacterMovementPhysics, WalksAtPlayerSpeedFacingTheWayItGoes) {
  PhysicsScene s(Body::kController, {0.0f, 0.0f, 0.0f}, 0.0f,
                 [](SceneObject& o) { o.Add<game::CharacterMovement>(); });
  s.Seconds(1.0, 1.0 / 60);
  const glm::vec3 before = s.player->position();
  s.stick->set_pointer_axes({-1.0f, 0.0f});
  s.Seconds(2.0, 1.0 / 60);
  const glm::vec3 after = s.player->position();
  // 2 units a second for 2 seconds, towards -x, so the later position is subtracted from the
  // earlier one.
  EXPECT_NEAR(before.x - after.x, 4.0f, 0.05f);
  // Here the player object itself turns, whereas PlayerMovement turns the model child.
  EXPECT_NEAR(glm::dot(s.player->forward(), glm::vec3(-1.0f, 0.0f, 0.0f)), 1.0f, 1e-4f);
  // At rest it keeps its last facing.
  s.stick->set_pointer_axes({0.0f, 0.0f});
  s.Seconds(0.5, 1.0 / 60);
  EXPECT_NEAR(glm::dot(s.player->forward(), glm::vec3(-1.0f, 0.0f, 0.0f)), 1.0f, 1e-4f);
}

TEST(CharacterMovementPhysics, JumpsOnTheGroundButNotInTheAir) {
  PhysicsScene s(Body::kController, {0.0f, 0.0f, 0.0f}, 0.0f,
                 [](SceneObject& o) { o.Add<game::CharacterMovement>(); });
  auto* movement = s.player->Get<game::CharacterMovement>();
  const float dt = 1.0f / 60;
  s.Seconds(1.0, dt);
  ASSERT_TRUE(s.controller().grounded());
  const float rest_y = s.player->position().y;

  // The tap is queued before the frame that is to act on it.
  s.input.QueueTap("Space");
  s.Frames(1, dt);
  // Still true after the jump frame although the character has already risen, so this flag
  // describes the ground contact before the frame's move.
  EXPECT_TRUE(movement->groundedPlayer);
  // sqrt(1 x -3 x -9.81) = 5.42 up, less one frame of gravity.
  EXPECT_NEAR(movement->playerVelocity.y, std::sqrt(29.43f) - 9.81f * dt, 1e-4f);
  // About 5.26 units/s for one frame lifts it nearly 0.09.
  EXPECT_GT(s.player->position().y, rest_y + 0.05f);

  // After these frames the speed is down to about 4.44, still upwards, so the second tap arrives
  // on the way up.
  s.Frames(5, dt);
  ASSERT_FALSE(s.controller().grounded());
  const float rising = movement->playerVelocity.y;
  s.input.QueueTap("Space");
  s.Frames(1, dt);
  EXPECT_FALSE(movement->groundedPlayer);
  EXPECT_NEAR(movement->playerVelocity.y, rising - 9.81f * dt, 1e-4f);  // no second jump

  // Highest point near v^2 / 2g = 1.5 units (one jump height x 1.5), then back down.
  float top = 0.0f;
  for (int i = 0; i < 120; ++i) {
    s.Frames(1, dt);
    top = std::max(top, s.player->position().y - rest_y);
  }
  // Moving in whole frames shifts the peak by up to about 0.05 from the formula, inside the
  // tolerance.
  EXPECT_NEAR(top, 1.5f, 0.1f);
  EXPECT_TRUE(s.controller().grounded());
  EXPECT_NEAR(s.player->position().y, rest_y, 0.05f);
}

TEST(CharacterMovement1Physics, JumpsOnTheGroundButNotInTheAir) {
  PhysicsScene s(Body::kController, {0.0f, 0.0f, 0.0f}, 0.0f,
                 [](SceneObject& o) { o.Add<game::CharacterMovement1>(); });
  auto* movement = s.player->Get<game::CharacterMovement1>();
  const float dt = 1.0f / 60;
  s.Seconds(1.0, dt);
  EXPECT_EQ(movement->groundDistance, 1.0f);  // the default capsule's half height
  ASSERT_TRUE(movement->isGrounded());
  // In this component `gravity` acts as the current vertical speed: 0 on the ground, 7 at
  // take-off, then falling each airborne frame.
  EXPECT_EQ(movement->gravity, 0.0f);
  const float rest_y = s.player->position().y;

  s.input.QueueTap("Space");
  s.Frames(1, dt);
  EXPECT_EQ(movement->gravity, 7.0f);
  EXPECT_NEAR(s.player->position().y, rest_y, 0.02f);  // the jump moves from the next frame
  s.Frames(1, dt);
  // The vertical speed is applied doubled: 7 * 2 / 60 = 0.233. The tolerance is tight enough to
  // show that the frame moves with 7 and lowers the speed afterwards; moving with the lowered 6.51
  // would give 0.217.
  EXPECT_NEAR(s.player->position().y - rest_y, 7.0f * dt * 2.0f, 0.01f);
  EXPECT_FALSE(movement->isGrounded());
  // In the air gravity pulls at three times the world's: -9.81 x 3 x dt a frame.
  EXPECT_NEAR(movement->gravity, 7.0f - 9.81f * 3.0f * dt, 1e-4f);

  const float before = movement->gravity;
  s.input.QueueTap("Space");
  s.Frames(1, dt);
  EXPECT_NEAR(movement->gravity, before - 9.81f * 3.0f * dt, 1e-4f);  // no second jump

  // The speed drops by 29.43 a second, so a jump from 7 is over in about half a second.
  s.Seconds(2.0, dt);
  EXPECT_TRUE(movement->isGrounded());
  EXPECT_EQ(movement->gravity, 0.0f);
  EXPECT_NEAR(s.player->position().y, rest_y, 0.05f);
}

// `dr` is the raw heading the component stores and `yaw` the same angle within one turn: 450 - 360
// = 90, and -900 + 1080 = 180. Pure sideways input gives 900 * x; any forward input gives 0 and
// any backward input 180.
struct HeadingCase {
  const char* name;
  glm::vec2 stick;
  float dr;
  float yaw;  // the heading it turns to, degrees
};

class CharacterMovement1Heading : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(CharacterMovement1Heading, TurnsTowardsTheHeadingAtItsRate) {
  const HeadingCase& c = GetParam();
  PhysicsScene s(Body::kController, {0.0f, 0.0f, 0.0f}, 0.0f,
                 [](SceneObject& o) { o.Add<game::CharacterMovement1>(); });
  auto* movement = s.player->Get<game::CharacterMovement1>();
  s.Seconds(0.5, 1.0 / 60);
  // The targets lie 45 or 135 degrees away, all more than one frame's turn.
  s.player->set_euler_degrees({0.0f, 45.0f, 0.0f});  // every case has a turn to make
  const glm::quat start = s.player->rotation();
  s.stick->set_pointer_axes(c.stick);
  s.Frames(1, 1.0 / 60);
  EXPECT_EQ(movement->dr, c.dr);
  // 360 degrees a second: 6 degrees in the first frame.
  const float turned = glm::degrees(
      2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(s.player->rotation(), start)))));
  EXPECT_NEAR(turned, 6.0f, 0.01f);
  // With the first frame this allows 41 * 6 = 246 degrees, more than the longest turn of 135, so
  // the heading has arrived and must not overshoot.
  s.Frames(40, 1.0 / 60);
  const glm::quat want = engine::RotationFromEulerDegrees({0.0f, c.yaw, 0.0f});
  EXPECT_NEAR(std::abs(glm::dot(s.player->rotation(), want)), 1.0f, 1e-5f);
  // With the stick released the heading stays.
  s.stick->set_pointer_axes({0.0f, 0.0f});
  s.Frames(10, 1.0 / 60);
  // Were the stored heading reset to 0 on release, these 10 frames would already have turned the
  // player up to 60 degrees away.
  EXPECT_EQ(movement->dr, c.dr);
  EXPECT_NEAR(std::abs(glm::dot(s.player->rotation(), want)), 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Sticks, CharacterMovement1Heading,
    ::testing::Values(HeadingCase{"half_right_is_450", {0.5f, 0.0f}, 450.0f, 90.0f},
                      HeadingCase{"full_left", {-1.0f, 0.0f}, -900.0f, 180.0f},
                      HeadingCase{"back_overrides_sideways", {0.3f, -0.2f}, 180.0f, 180.0f},
                      HeadingCase{"forward_overrides_sideways", {-0.4f, 0.1f}, 0.0f, 0.0f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(CharacterMovement1Physics, MovesTwentyUnitsASecondAtFullDeflection) {
  PhysicsScene s(Body::kController, {0.0f, 0.0f, -40.0f}, 0.0f,
                 [](SceneObject& o) { o.Add<game::CharacterMovement1>(); });
  s.Seconds(0.5, 1.0 / 60);
  const glm::vec3 before = s.player->position();
  s.stick->set_pointer_axes({0.0f, 1.0f});
  s.Seconds(1.0, 1.0 / 60);
  // One frame covers 20 / 60 = 0.33 units, more than the tolerance, so even a single frame without
  // movement would fail.
  EXPECT_NEAR(s.player->position().z - before.z, 20.0f, 0.2f);
}

}  // namespace
