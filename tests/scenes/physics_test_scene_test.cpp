// The "PhysicsTest" scene: its pieces, the character walking it in-process (terrain, wall,
// water zone, the patrol creature noticing it), and the real binary driven by a script.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/movement_controller.h"
#include "engine/ui/controls.h"
#include "engine/ui/joystick.h"
#include "game/cameras/player_camera.h"
#include "game/creatures/ai_check.h"
#include "game/player/capsule_check.h"
#include "game/player/player_movement.h"
#include "game/screens/in_app_purchase.h"
#include "scenes/physics_test_scene.h"
#include "scenes/scene_catalogue.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

using engine::SceneObject;
using scenes::PhysicsTestLayout;

// Steps the scene in-process by hand: time passes only when Seconds runs frames. The accessors
// dereference their lookups directly, so Player2 and an active joystick must exist before player()
// or stick() is called.
struct TestScene {
  engine::Engine engine;
  engine::Input input;
  // Input is set as a service and added as a module before the scene loads, so it is already there
  // while the scene's objects are created.
  TestScene() {
    engine.services().input = &input;
    engine.AddModule(&input);
    scenes::RegisterScenes(engine);
    // EXPECT rather than ASSERT, because gtest's fatal assertions return from the function and
    // cannot be used in a constructor.
    EXPECT_TRUE(engine.LoadNow(scenes::kPhysicsTestSceneName));
  }
  engine::Scene& scene() { return *engine.scene(); }
  SceneObject& player() { return *scene().Find("Player2"); }
  engine::Joystick& stick() { return *engine::FindActiveJoystick(scene()); }
  void Seconds(double s) {
    // Adding 0.5 before the cast rounds to the nearest frame, so a product that lands just under a
    // whole number does not lose a step: 1.0 gives 50 frames of 0.02, 0.5 gives 25.
    for (int i = 0; i < static_cast<int>(s * 50.0 + 0.5); ++i) engine.RunFrame(0.02);
  }
};

class PhysicsTestScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // The count is static and outlives each test, so it is put back in TearDown. SetUp runs before
    // the test body builds its TestScene, so the scene loads with the count already at zero.
    saved_ = game::InAppurchase::count;
    game::InAppurchase::count = 0;  // moveSpeed 0.5: 25 units a second at 50 steps a second
  }
  void TearDown() override { game::InAppurchase::count = saved_; }
  int saved_ = 0;
};

// No frame is run here: every piece, including the built navigation data, has to be in place as
// soon as LoadNow returns.
TEST_F(PhysicsTestScene, HasEveryPieceTheMovementZonesAndPatrolNeed) {
  TestScene t;
  engine::Scene& s = t.scene();
  SceneObject& player = t.player();
  EXPECT_TRUE(player.CompareTag("Player"));
  EXPECT_NE(player.Get<engine::MovementController>(), nullptr);
  EXPECT_NE(player.Get<game::PlayerMovement>(), nullptr);
  EXPECT_NE(player.Get<game::CapsuleCheck>(), nullptr);
  EXPECT_NE(s.Find("Fixed Joystick"), nullptr);
  // stick() drives whatever FindActiveJoystick returns, so the other tests depend on it being this
  // one.
  EXPECT_EQ(engine::FindActiveJoystick(s), s.Find("Fixed Joystick")->Get<engine::Joystick>());
  EXPECT_NE(s.FindWithTag("WaterTrigger"), nullptr);
  EXPECT_NE(s.FindWithTag("AnimalRunFast"), nullptr);
  EXPECT_TRUE(s.FindWithTag("WaterTrigger")->Get<engine::BoxCollider>()->is_zone);
  EXPECT_NE(s.Find("Terrain")->Get<engine::TerrainCollider>(), nullptr);
  EXPECT_NE(s.Find("Wall"), nullptr);
  auto* ai = s.FindFirst<game::AICheck>();
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(ai->Player.get(), &player);
  EXPECT_NE(ai->_agent.get(), nullptr);
  EXPECT_TRUE(s.System<engine::NavigationSystem>().built());
  EXPECT_EQ(s.Find("PlayerCam")->Get<game::PlayerCamera>()->target.get(), &player);
}

TEST_F(PhysicsTestScene, TheCharacterWalksTheTerrainIntoTheWaterAndUpToTheWall) {
  TestScene t;
  SceneObject& player = t.player();
  auto& controller = *player.Get<engine::MovementController>();
  auto& check = *player.Get<game::CapsuleCheck>();
  // Gives the character time to settle on the ground before the start position is taken.
  t.Seconds(1.0);
  ASSERT_TRUE(controller.grounded());
  const glm::vec3 start = player.position();

  // West for a second: 25 units over the hills, into the middle of the water zone.
  t.stick().set_pointer_axes({-1.0f, 0.0f});
  // The stick keeps its axes until they are set again, so the push lasts for all 50 frames: 50 *
  // 0.5 = 25 units.
  t.Seconds(1.0);
  EXPECT_NEAR(player.position().x, start.x - 25.0f, 0.3f);
  EXPECT_TRUE(controller.grounded());
  EXPECT_TRUE(check.isWaterTrigger);
  // And back out of it.
  t.stick().set_pointer_axes({1.0f, 0.0f});
  // The same 25 units eastwards bring the character back near its starting x.
  t.Seconds(1.0);
  EXPECT_FALSE(check.isWaterTrigger);

  // North into the wall: blocked at its face.
  t.stick().set_pointer_axes({0.0f, 1.0f});
  // Two seconds would cover 50 units unblocked, so the final z is set by the wall and not by the
  // time running out.
  t.Seconds(2.0);
  // kWallZ is the wall's centre, so half the thickness comes off to get the side facing the
  // character, whose own centre stops a further radius plus skin width short.
  const float face = PhysicsTestLayout::kWallZ - 0.5f * PhysicsTestLayout::kWallThickness;
  EXPECT_NEAR(player.position().z, face - controller.radius - controller.skin_width, 0.1f);
  EXPECT_TRUE(controller.grounded());
}

TEST_F(PhysicsTestScene, ThePatrolCreatureChasesTheCharacterWhenItComesNear) {
  TestScene t;
  auto& ai = *t.scene().FindFirst<game::AICheck>();
  t.Seconds(1.0);
  EXPECT_FALSE(ai.playerInsightRange);
  // Put the character next to the creature, on the ground.
  const glm::vec3 near = t.scene().Find("Anky")->position() + glm::vec3(8.0f, 0.0f, 0.0f);
  // The height is sampled at the new x and z because the ground is uneven. A standing character's
  // position is about 1.08 above the ground, so 1.2 leaves a small drop and no overlap.
  t.player().set_position({near.x, scenes::PhysicsTestGround(near.x, near.z) + 1.2f, near.z});
  t.Seconds(0.5);
  EXPECT_TRUE(ai.playerInsightRange);
  // Sight is checked after half a second, then 200 more frames let the creature close the gap and
  // start its attack.
  t.Seconds(4.0);
  EXPECT_TRUE(ai.playerInAttackRange);
  EXPECT_TRUE(ai.alreadyAttack);
}

// The real binary: `stick` pushes the joystick and the dump's tagged positions show the move.
TEST(PhysicsTestSceneBinary, AScriptPushesTheStickAndTheDumpShowsTheCharacterMoved) {
  testing_support::TempDir data;
  // The first wait lets the character settle before the first dump; the stick is released and 0.2
  // seconds pass before the second. This is a separate process, so the fixture's reset of the
  // count does not reach it.
  const auto run = testing_support::RunGame({"--headless", "--scene", "PhysicsTest"},
                                            "wait 1\n"
                                            "dump\n"
                                            "stick 1 0\n"
                                            "wait 1\n"
                                            "stick 0 0\n"
                                            "wait 0.2\n"
                                            "dump\n"
                                            "quit\n",
                                            data.str());
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text << run.trace_text;
  const auto dumps = run.Events("dump");
  // Fatal, because both dumps are indexed below.
  ASSERT_EQ(dumps.size(), 2u);
  // Returns the first tagged entry with the name. A missing one records a failure and yields the
  // origin, since a fatal assertion cannot be used in a lambda that returns a value.
  auto position_of = [](const testing_support::JsonValue& dump, const std::string& name) {
    for (const auto& entry : dump["tagged"].array) {
      if (entry["name"].str() == name) {
        const auto& p = entry["pos"];
        return glm::vec3(static_cast<float>(p[0].number), static_cast<float>(p[1].number),
                         static_cast<float>(p[2].number));
      }
    }
    ADD_FAILURE() << "no tagged " << name;
    return glm::vec3(0.0f);
  };
  EXPECT_EQ(dumps[0]["scene"].str(), "PhysicsTest");
  const glm::vec3 before = position_of(dumps[0], "Player2");
  const glm::vec3 after = position_of(dumps[1], "Player2");
  // One second at 25 units a second (0.5 a physics step, 50 steps), over the hills.
  EXPECT_NEAR(after.x - before.x, 25.0f, 0.6f);
  EXPECT_NEAR(after.z, before.z, 0.05f);
  // Takes off the standing height, 1.0 + 0.08, to compare the character's feet with the ground at
  // its new x and z, not at the starting point.
  EXPECT_NEAR(after.y - 1.0f - 0.08f, scenes::PhysicsTestGround(after.x, after.z), 0.2f);
}

}  // namespace
