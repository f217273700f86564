// The capsule movement controller against real Bullet geometry: terrain, walls, steps, falls.
#include <gtest/gtest.h>

#include <cmath>

#include "support/physics_rig.h"

namespace {

using engine::MovementController;
using engine::Scene;
using engine::SceneObject;
using physics_test::AddBox;
using physics_test::AddFlatGround;
using physics_test::EventLog;
using physics_test::World;

// Moves its controller by `step` every physics step, falling when not grounded, and notes
// what the controller said right after each Move.
class Walker : public engine::Behaviour {
 public:
  glm::vec3 step{0.0f};
  float fall_speed = 0.0f;  // metres per step, grows while airborne
  // These three lists gain one entry per physics step, so the same index means the same step in
  // each.
  std::vector<bool> grounded;
  std::vector<glm::vec3> positions;
  std::vector<size_t> hits_seen_in_move;  // events the log had when Move returned

 protected:
  // Needs a MovementController and an EventLog on the same object; neither pointer is checked.
  // AddPlayer adds both before the Walker.
  void OnPhysicsStep() override {
    auto* controller = object().Get<MovementController>();
    auto* log = object().Get<EventLog>();
    const size_t before = log->hits.size();
    // grounded() still holds the result of the previous Move here. Once on the ground the fall is
    // zero and Move gets no downward part, so keeping contact on a downhill stretch is left to the
    // controller. In the air the fall adds up: 0.02, 0.04, 0.06 m and so on.
    fall_speed = controller->grounded() ? 0.0f : fall_speed + 0.02f;
    controller->Move(step + glm::vec3(0.0f, -fall_speed, 0.0f));
    // Counted straight after Move, before anything else runs, so a hit that was queued for later
    // would be missing from this number.
    hits_seen_in_move.push_back(log->hits.size() - before);
    grounded.push_back(controller->grounded());
    positions.push_back(object().position());
  }
};

// The position is the capsule's centre, with the feet 1 m below it: y = 1.0 stands on flat ground
// at height 0.
SceneObject& AddPlayer(Scene& s, glm::vec3 position, glm::vec3 step) {
  SceneObject& p = s.Create("Player");
  p.set_position(position);
  p.Add<EventLog>();
  p.Add<MovementController>();
  p.Add<Walker>().step = step;
  return p;
}

// Heights stay between 0.5 and 5.5. The slope is at most 0.4 along x and 0.5 along z, under about
// 33 degrees, so the walk meets no face as steep as the ramp tested below.
float Hills(float x, float z) {
  return 3.0f + 2.0f * std::sin(x * 0.2f) * std::cos(z * 0.15f) + 0.5f * std::sin(z * 0.4f);
}

TEST(MovementController, WalksOverTerrainAndStaysOnIt) {
  World w([](Scene& s) {
    SceneObject& t = s.Create("Terrain");
    auto& terrain = t.Add<engine::TerrainCollider>();
    terrain.layer = engine::layer::kGround;
    // 64 m by 64 m with a grid point every metre. The walk runs from (8, 8) to about (56, 40) and
    // so never reaches an edge.
    terrain.SetHeightFunction(Hills, 64.0f, 64.0f, 1.0f);
    AddPlayer(s, glm::vec3(8.0f, Hills(8.0f, 8.0f) + 1.2f, 8.0f), glm::vec3(0.12f, 0.0f, 0.08f));
  });
  auto& terrain = *w.Find("Terrain").Get<engine::TerrainCollider>();
  w.Run(400);  // 48 m along x, 32 along z: over several hills and valleys
  auto& walker = *w.Find("Player").Get<Walker>();
  ASSERT_EQ(walker.positions.size(), 400u);
  int grounded_steps = 0;
  // The player starts with its feet 0.2 m above the ground, so the first ten steps are left for
  // landing. That leaves the 390 steps counted below.
  for (size_t i = 10; i < walker.positions.size(); ++i) {
    const glm::vec3 p = walker.positions[i];
    const float feet = p.y - 1.0f;
    // Ground height is taken under the capsule's centre. On a slope the round bottom touches off
    // to one side, which lifts the feet a little above this value; hence the looser upper bound.
    const float ground = terrain.HeightAt(p.x, p.z);
    EXPECT_GT(feet, ground - 0.05f) << "sank into the terrain at step " << i;
    EXPECT_LT(feet, ground + 0.3f) << "floated off the terrain at step " << i;
    grounded_steps += walker.grounded[i] ? 1 : 0;
  }
  // An exact count: a single airborne step, such as a hop over a crest, would fail it.
  EXPECT_EQ(grounded_steps, 390) << "kept the ground over the whole walk";
  EXPECT_NEAR(walker.positions.back().x, 8.0f + 0.12f * 400, 1.0f);
  EXPECT_NEAR(walker.positions.back().z, 8.0f + 0.08f * 400, 1.0f);
}

TEST(MovementController, StopsAtAWallAndReportsItDuringTheMove) {
  World w([](Scene& s) {
    AddFlatGround(s);
    AddBox(s, "Wall", glm::vec3(5.0f, 1.5f, 0.0f), glm::vec3(1.0f, 3.0f, 20.0f));
    AddPlayer(s, glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.1f, 0.0f, 0.0f));
  });
  // Unhindered, 100 steps of 0.1 m would end at x = 10, far behind the wall.
  w.Run(100);
  SceneObject& player = w.Find("Player");
  const auto& walker = *player.Get<Walker>();
  const auto& log = *player.Get<EventLog>();
  // The wall's face is at x = 4.5; the capsule (radius 0.5) stops a skin short of it.
  EXPECT_LT(player.position().x, 4.0f);
  EXPECT_GT(player.position().x, 3.8f);
  EXPECT_NEAR(player.position().z, 0.0f, 1e-3f);
  EXPECT_TRUE(walker.grounded.back());
  bool wall_hit = false;
  for (const auto& hit : log.hits) {
    // The log also holds ground hits, whose normals point up, so only the wall's hits are checked
    // for direction.
    if (hit.other->name() != "Wall") continue;
    wall_hit = true;
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    // The step was 0.1 m long but the expected value is 1, so the direction is reported at unit
    // length.
    EXPECT_NEAR(hit.move_direction.x, 1.0f, 1e-3f);
  }
  EXPECT_TRUE(wall_hit);
  // Every hit was in the log by the time Move returned (the ground, at least, every step).
  for (size_t n : walker.hits_seen_in_move) EXPECT_GE(n, 1u);
}

TEST(MovementController, SlidesAlongAWallWhenMovingDiagonally) {
  World w([](Scene& s) {
    AddFlatGround(s, 80.0f);
    AddBox(s, "Wall", glm::vec3(2.0f, 1.5f, 0.0f), glm::vec3(1.0f, 3.0f, 80.0f));
    AddPlayer(s, glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.1f, 0.0f, 0.1f));
  });
  w.Run(200);
  SceneObject& player = w.Find("Player");
  // The wall's face is at x = 1.5 and the capsule's radius is 0.5, so the centre is held just
  // below 1.0, reached after about ten steps.
  EXPECT_LT(player.position().x, 1.0f);
  EXPECT_GT(player.position().x, 0.8f);
  // Along the wall the move keeps its full 0.1 per step.
  EXPECT_NEAR(player.position().z, 20.0f, 0.3f);
  // Roughly 190 of the 200 steps press against the wall; 150 leaves some slack.
  EXPECT_GE(player.Get<EventLog>()->Count("hit:Wall"), 150);
}

TEST(MovementController, ClimbsStepsUpToTheStepOffsetOnly) {
  struct Case {
    float step_height;
    bool climbs;
  };
  // The two heights lie on either side of the controller's step offset.
  for (const Case c : {Case{0.2f, true}, Case{0.6f, false}}) {
    SCOPED_TRACE(c.step_height);
    World w([&](Scene& s) {
      AddFlatGround(s);
      // Centred at half its height, the box stands on the ground with its top at step_height. It
      // spans x from 4 to 8, so 60 steps of 0.1 m end in the middle of it if the climb works.
      AddBox(s, "Step", glm::vec3(6.0f, c.step_height / 2, 0.0f),
             glm::vec3(4.0f, c.step_height, 4.0f));
      AddPlayer(s, glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.1f, 0.0f, 0.0f));
    });
    w.Run(60);
    SceneObject& player = w.Find("Player");
    if (c.climbs) {
      EXPECT_GT(player.position().x, 5.0f);
      EXPECT_NEAR(player.position().y - 1.0f, c.step_height, 0.15f);
      EXPECT_TRUE(player.Get<MovementController>()->grounded());
    } else {
      // Blocked at the face: 4.0 less the radius 0.5 is 3.5.
      EXPECT_LT(player.position().x, 3.6f);
      EXPECT_NEAR(player.position().y - 1.0f, 0.0f, 0.15f);
    }
  }
}

TEST(MovementController, DoesNotWalkUpSlopesSteeperThanTheLimit) {
  World w([](Scene& s) {
    AddFlatGround(s);
    // A 60 degree ramp rising along +x, starting at x = 3.
    SceneObject& ramp = AddBox(s, "Ramp", glm::vec3(6.0f, 0.0f, 0.0f), glm::vec3(8.0f, 0.2f, 8.0f));
    ramp.set_euler_degrees(glm::vec3(0.0f, 0.0f, 60.0f));
    AddPlayer(s, glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.1f, 0.0f, 0.0f));
  });
  w.Run(100);
  SceneObject& player = w.Find("Player");
  // Standing height is 1.0, so this allows a lift of 0.6 m. At 60 degrees each metre forward would
  // raise the player by about 1.7 m, so a real climb soon passes the bound.
  EXPECT_LT(player.position().y, 1.6f) << "climbed a 60 degree slope";
  EXPECT_LT(player.position().x, 6.0f);
}

TEST(MovementController, GroundedOnTheGroundNotInTheAir) {
  World w([](Scene& s) {
    AddFlatGround(s);
    AddPlayer(s, glm::vec3(0.0f, 4.0f, 0.0f), glm::vec3(0.0f));
  });
  SceneObject& player = w.Find("Player");
  auto& controller = *player.Get<MovementController>();
  EXPECT_FALSE(controller.grounded()) << "before any move";
  w.Run(1);
  EXPECT_FALSE(controller.grounded()) << "3 m up, falling";
  // The feet have 3 m to fall. The growing fall adds up to about 3.06 m after 17 steps, so 60 are
  // ample.
  w.Run(60);
  EXPECT_TRUE(controller.grounded());
  EXPECT_NEAR(player.position().y, 1.0f + controller.skin_width, 0.02f);
  // A jump leaves the ground at once.
  player.Get<Walker>()->set_enabled(false);
  // Called directly with the Walker switched off, so nothing pulls the player down again. Move
  // acts at once: the checks below need no physics step.
  controller.Move(glm::vec3(0.0f, 0.5f, 0.0f));
  EXPECT_FALSE(controller.grounded());
  EXPECT_NEAR(player.position().y, 1.5f + controller.skin_width, 0.02f);
  // A controller that is switched off does not move.
  controller.set_enabled(false);
  EXPECT_EQ(controller.Move(glm::vec3(5.0f, 0.0f, 0.0f)), 0);
  EXPECT_NEAR(player.position().x, 0.0f, 1e-4f);
}

TEST(MovementController, PassesThroughZonesAndIgnoresMaskedLayers) {
  World w([](Scene& s) {
    AddFlatGround(s);
    SceneObject& zone = AddBox(s, "Zone", glm::vec3(3.0f, 1.0f, 0.0f), glm::vec3(1.0f, 2.0f, 4.0f));
    zone.Get<engine::BoxCollider>()->is_zone = true;
    AddBox(s, "Ghostly", glm::vec3(6.0f, 1.0f, 0.0f), glm::vec3(1.0f, 2.0f, 4.0f), 7);
    SceneObject& p = AddPlayer(s, glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.1f, 0.0f, 0.0f));
    // Clears only the bit of layer 7, the one Ghostly is on, so the ground still carries the
    // player.
    p.Get<MovementController>()->collides_with = engine::kAllLayers & ~engine::MaskOf(7);
  });
  w.Run(100);
  SceneObject& player = w.Find("Player");
  // The full 100 steps of 0.1 m. Being slowed by either box would show at this tolerance.
  EXPECT_NEAR(player.position().x, 10.0f, 0.01f);
  EXPECT_EQ(player.Get<EventLog>()->Count("hit:Zone"), 0);
  EXPECT_EQ(player.Get<EventLog>()->Count("hit:Ghostly"), 0);
  // The zone spans x from 2.5 to 3.5, so the capsule enters near x = 2 and leaves near x = 4. It
  // is told of the zone by events but never by a hit.
  EXPECT_EQ(player.Get<EventLog>()->Count("enter:Zone"), 1);
  EXPECT_EQ(player.Get<EventLog>()->Count("leave:Zone"), 1);
}

}  // namespace
