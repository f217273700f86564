// Zone sensing on the real physics world: water and run-fast zones entered and left by the
// character's capsule, and "Enemy" contacts by the controller's touch and by a falling body.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/movement_controller.h"
#include "engine/physics/rigid_body.h"
#include "game/player/capsule_check.h"
#include "game/player/player_collision.h"

namespace {

using engine::Engine;
using engine::Scene;
using engine::SceneObject;
using game::CapsuleCheck;

// Ground, zones along +x (two overlapping water zones at x = 10 and 12, a run-fast zone at
// x = 20, an "AnimalAlert" zone at x = 30), an "Enemy" box at x = 40, an "Eating" box at
// x = -10, five creatures with agents, and the character at the origin with a movement
// controller, CapsuleCheck (creatures 0 to 3 in Animals, or `animals` of them) and a
// PlayerCollision whose flags must stay as the scene set them.
struct ZoneScene {
  Engine engine;
  SceneObject* character = nullptr;
  CapsuleCheck* check = nullptr;
  game::PlayerCollision* collision = nullptr;
  std::vector<SceneObject*> creatures;

  explicit ZoneScene(int animals = 4) {
    engine.registry().Register("T", [&, animals](Scene& s) {
      SceneObject& ground = s.Create("Ground");
      ground.set_position({0.0f, -0.5f, 0.0f});
      auto& floor = ground.Add<engine::BoxCollider>();
      floor.size = {200.0f, 1.0f, 40.0f};
      floor.layer = engine::layer::kGround;
      Zone(s, "Water", "WaterTrigger", 10.0f, 4.0f);
      Zone(s, "Water2", "WaterTrigger", 12.0f, 4.0f);
      Zone(s, "RunFast", "AnimalRunFast", 20.0f, 2.0f);
      Zone(s, "Alert", "AnimalAlert", 30.0f, 2.0f);
      Solid(s, "Enemy", "Enemy", 40.0f);
      Solid(s, "Carcass", "Eating", -10.0f);
      for (int i = 0; i < 5; ++i) {
        SceneObject& c = s.Create("Creature" + std::to_string(i));
        c.set_position({-20.0f + 3.0f * static_cast<float>(i), 0.0f, 10.0f});
        c.Add<engine::NavAgent>();
        creatures.push_back(&c);
      }
      character = &s.Create("Dino");
      character->set_position({0.0f, 1.1f, 0.0f});
      character->Add<engine::MovementController>();
      check = &character->Add<CapsuleCheck>();
      for (int i = 0; i < animals; ++i) check->Animals.push_back(creatures[static_cast<size_t>(i)]);
      collision = &character->Add<game::PlayerCollision>();
      collision->isWaterTrigger = true;  // the scene's values
      collision->isRunFast = true;
    });
    engine.LoadNow("T");
    Frames(2);
  }
  static void Zone(Scene& s, const char* name, const char* tag, float x, float width) {
    SceneObject& z = s.Create(name);
    z.set_tag(tag);
    z.set_position({x, 1.0f, 0.0f});
    auto& box = z.Add<engine::BoxCollider>();
    box.size = {width, 4.0f, 4.0f};
    box.is_zone = true;
  }
  static void Solid(Scene& s, const char* name, const char* tag, float x) {
    SceneObject& o = s.Create(name);
    o.set_tag(tag);
    o.set_position({x, 1.0f, 0.0f});
    o.Add<engine::BoxCollider>().size = glm::vec3(2.0f);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(1.0 / 50);
  }
  // Walks the character by controller moves, one per frame, to x.
  void WalkTo(float x) {
    auto& controller = *character->Get<engine::MovementController>();
    for (int i = 0; i < 400 && std::abs(character->position().x - x) > 0.05f; ++i) {
      const float dx = std::clamp(x - character->position().x, -0.25f, 0.25f);
      controller.Move({dx, -0.05f, 0.0f});
      Frames(1);
    }
  }
  int StoppedAgents() const {
    int n = 0;
    for (SceneObject* c : creatures) n += c->Get<engine::NavAgent>()->enabled() ? 0 : 1;
    return n;
  }
  bool AgentEnabled(int i) const {
    return creatures[static_cast<size_t>(i)]->Get<engine::NavAgent>()->enabled();
  }
};

TEST(CapsuleCheck, WaterFollowsTheZonesAndLeavingEitherOverlappingZoneClearsIt) {
  ZoneScene s;
  EXPECT_FALSE(s.check->isWaterTrigger);
  s.WalkTo(9.0f);  // in the first water zone only
  EXPECT_TRUE(s.check->isWaterTrigger);
  s.WalkTo(11.0f);  // in both
  EXPECT_TRUE(s.check->isWaterTrigger);
  s.WalkTo(13.0f);  // out of the first, still in the second: not counted, so out
  EXPECT_FALSE(s.check->isWaterTrigger);
  s.WalkTo(11.0f);  // back into the first
  EXPECT_TRUE(s.check->isWaterTrigger);
  s.WalkTo(4.0f);  // out of both
  EXPECT_FALSE(s.check->isWaterTrigger);
}

TEST(CapsuleCheck, RunFastStaysAfterLeavingItsZoneAndFallsAtAnEnemyTouch) {
  ZoneScene s;
  s.WalkTo(20.0f);
  EXPECT_TRUE(s.check->isRunFast);
  s.WalkTo(30.0f);  // out of it and through an "AnimalAlert" zone
  EXPECT_TRUE(s.check->isRunFast);
  EXPECT_FALSE(s.check->isDeath);
  EXPECT_EQ(s.StoppedAgents(), 0);
  s.WalkTo(45.0f);  // runs into the enemy
  EXPECT_FALSE(s.check->isRunFast);
  EXPECT_TRUE(s.check->isDeath);
}

TEST(CapsuleCheck, AnEnemyTouchStopsTheFirstFourCreaturesEveryTime) {
  ZoneScene s;
  s.WalkTo(45.0f);
  ASSERT_TRUE(s.check->isDeath);
  EXPECT_EQ(s.StoppedAgents(), 4);
  EXPECT_TRUE(s.AgentEnabled(4));  // not in the list
  // Started again, they are stopped again by the next touch; death stays.
  for (SceneObject* c : s.creatures) c->Get<engine::NavAgent>()->set_enabled(true);
  s.WalkTo(30.0f);
  EXPECT_EQ(s.StoppedAgents(), 0);
  s.WalkTo(45.0f);
  EXPECT_EQ(s.StoppedAgents(), 4);
  EXPECT_TRUE(s.check->isDeath);
  // The player state of PlayerCollision is not this component's.
  EXPECT_TRUE(s.collision->isWaterTrigger);
  EXPECT_TRUE(s.collision->isRunFast);
  EXPECT_FALSE(s.collision->isDeath);
}

TEST(CapsuleCheck, ABodyFallingOnTheCharacterCountsAsAContact) {
  ZoneScene s;
  SceneObject& rock = s.engine.scene()->Create("Rock");
  rock.set_tag("Enemy");
  rock.set_position({0.0f, 4.0f, 0.0f});
  rock.Add<engine::SphereCollider>().layer = engine::layer::kCreature;
  rock.Add<engine::RigidBody>();
  for (int i = 0; i < 100 && !s.check->isDeath; ++i) s.Frames(1);
  EXPECT_TRUE(s.check->isDeath);
  EXPECT_EQ(s.StoppedAgents(), 4);
}

TEST(CapsuleCheck, OtherTagsAndAShortListAreHarmless) {
  ZoneScene s(2);
  s.WalkTo(-12.0f);  // into the "Eating" box
  EXPECT_FALSE(s.check->isDeath);
  EXPECT_FALSE(s.check->isRunFast);
  EXPECT_EQ(s.StoppedAgents(), 0);
  s.WalkTo(45.0f);
  EXPECT_TRUE(s.check->isDeath);
  EXPECT_EQ(s.StoppedAgents(), 2);  // all it lists
}

}  // namespace
