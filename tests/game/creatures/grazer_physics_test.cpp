// Grazing animals in a scene with real physics and navigation: a zebra runs from the character
// over the navigation mesh, wades through a lake (a real "WaterTrigger" zone) changing its
// gait on the way in and out, and stops running when the run flag falls.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "game/creatures/grazer_collision.h"
#include "game/player/player_collision.h"
#include "game/screens/in_app_purchase.h"
#include "support/physics_rig.h"

namespace {

using engine::SceneObject;

float Flat(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Ground 80 x 40 around the origin, a lake zone from x = 6 to x = 14, the zebra at the origin
// and the character 4 m to its west.
struct Savanna {
  Savanna() {
    game::InAppurchase::count = 0;
    e.registry().Register("T", [this](engine::Scene& s) {
      physics_test::AddBox(s, "Ground", {0.0f, -0.5f, 0.0f}, {80.0f, 1.0f, 40.0f},
                           engine::layer::kGround);
      SceneObject& lake = s.Create("Lake");
      lake.set_tag("WaterTrigger");
      lake.set_position({10.0f, 1.0f, 0.0f});
      auto& zone = lake.Add<engine::BoxCollider>();
      zone.size = {8.0f, 4.0f, 40.0f};
      zone.is_zone = true;
      zone.layer = engine::layer::kZone;

      SceneObject& player = s.Create("Player");
      player.set_tag("Player");
      playercol = &player.Add<game::PlayerCollision>();
      playercol->isRunFast = true;
      character = &player;
      character->set_position({-4.0f, 0.0f, 0.0f});

      zebra = &s.Create("Zebra");
      animator = &zebra->AddChild("Model").Add<engine::Animator>();
      auto& body = zebra->Add<engine::CapsuleCollider>();
      body.center = {0.0f, 1.0f, 0.0f};
      body.layer = engine::layer::kCreature;
      body.follow_object = true;
      agent = &zebra->Add<engine::NavAgent>();
      agent->set_speed(6.0f);
      auto& grazer = zebra->Add<game::ZebraCollision>();
      grazer.Player = {character};
      s.System<engine::NavigationSystem>().Build();
    });
    e.LoadNow("T");
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.RunFrame(1.0 / 50);
  }
  engine::Engine e;
  game::PlayerCollision* playercol = nullptr;
  SceneObject* character = nullptr;
  SceneObject* zebra = nullptr;
  engine::Animator* animator = nullptr;
  engine::NavAgent* agent = nullptr;
};

TEST(GrazerInTheWorld, RunsAwayThroughTheLakeChangingGaitAndStopsWhenTheFlagFalls) {
  Savanna w;
  ASSERT_TRUE(w.e.scene()->System<engine::NavigationSystem>().built());
  w.Frames(1);
  EXPECT_EQ(w.animator->GetBool("isEating"), true);
  EXPECT_TRUE(w.agent->on_nav_mesh());

  // Runs east, away from the character; in the lake it jumps, beyond it gallops again.
  float entered_at = -1.0f, left_at = -1.0f;
  for (int frame = 0; frame < 50 * 8 && left_at < 0.0f; ++frame) {
    w.Frames(1);
    const float x = w.zebra->position().x;
    if (entered_at < 0.0f && w.animator->GetBool("isJump")) {
      entered_at = x;
      EXPECT_FALSE(w.animator->GetBool("isGallop"));
    }
    if (entered_at >= 0.0f && left_at < 0.0f && w.animator->GetBool("isGallop")) {
      left_at = x;
      EXPECT_FALSE(w.animator->GetBool("isJump"));
    }
  }
  ASSERT_GT(entered_at, 0.0f) << "never entered the lake";
  ASSERT_GT(left_at, 0.0f) << "never left the lake";
  // The capsule (radius 0.5) touches the zone half a metre before its centre reaches it.
  EXPECT_NEAR(entered_at, 6.0f - 0.5f, 0.6f);
  EXPECT_NEAR(left_at, 14.0f + 0.5f, 0.6f);
  EXPECT_NEAR(w.zebra->position().z, 0.0f, 0.5f) << "ran straight away from the character";

  // A kill clears isRunFast: the zebra walks on to its last destination and stays there.
  w.playercol->isRunFast = false;
  const glm::vec3 last = w.agent->destination();
  w.Frames(50 * 6);
  const glm::vec3 stopped = w.zebra->position();
  // It brakes at the crowd's acceleration (8 m/s^2 from 6 m/s: about 2.3 m) and stays.
  EXPECT_LT(Flat(stopped, last), 2.5f);
  w.character->set_position(stopped + glm::vec3(1.0f, 0.0f, 0.0f));
  w.Frames(50 * 2);
  EXPECT_LT(Flat(w.zebra->position(), stopped), 1e-3f) << "moved without its run flag";
  EXPECT_EQ(w.agent->destination(), last);
}

TEST(GrazerInTheWorld, NeverMovesWithoutItsRunFlagHoweverCloseTheCharacter) {
  Savanna w;
  w.playercol->isRunFast = false;
  w.character->set_position({0.5f, 0.0f, 0.0f});
  w.Frames(1);
  const glm::vec3 start = w.zebra->position();
  w.Frames(50 * 3);
  EXPECT_LT(Flat(w.zebra->position(), start), 1e-3f);
  EXPECT_FALSE(w.agent->has_destination());
  EXPECT_FALSE(w.animator->GetBool("isJump"));
}

}  // namespace
