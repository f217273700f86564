// The background life of the level scene, where the level design puts it: each of the six
// grazing kinds stands in its grounds and bolts from the character when it comes through the
// herd's run-fast zone; crocodiles lie in the water; a village's people run from a character
// who charges in, and one that reaches the church fails the level, while a character who keeps
// clear of the village never scares them; its people and creatures walk round its cottages, which
// the navigation mesh leaves out. None of it is a target.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"
#include "game/creatures/civilian.h"
#include "game/creatures/grazer_collision.h"
#include "game/level/game_manager.h"
#include "game/level/target_finder.h"
#include "game/player/animal_alarm.h"
#include "game/player/player_collision.h"
#include "level_scene_rig.h"
#include "scenes/main_scene/hunting_grounds.h"
#include "scenes/world/outdoor_world.h"

namespace {

using engine::SceneObject;
using testing_support::LevelSceneRig;

float Plan(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Level 0 holds a herd of every kind and two villages.
class Level0 : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig_.loaded());
    ASSERT_TRUE(rig_.StartPlaying());
    content_ = rig_.game().Levels->child(0);
    character_ = rig_.game().Player[0].get();
    player_ = character_->Get<game::PlayerCollision>();
  }
  SceneObject* Herd(const std::string& name) { return content_->FindChild("Herd" + name); }
  std::vector<SceneObject*> Villages() {
    std::vector<SceneObject*> found;
    for (size_t i = 0; i < content_->child_count(); ++i) {
      if (content_->child(i)->name() == "Village") found.push_back(content_->child(i));
    }
    return found;
  }
  std::vector<SceneObject*> Houses(SceneObject& village) {
    std::vector<SceneObject*> found;
    for (size_t i = 0; i < village.child_count(); ++i) {
      if (village.child(i)->name() == "House") found.push_back(village.child(i));
    }
    return found;
  }
  // Puts the character at (x, z) on the ground, still.
  void Stand(glm::vec2 at) {
    character_->set_position(scenes::OnGround(at.x, at.y) + glm::vec3(0.0f, 0.3f, 0.0f));
  }

  LevelSceneRig rig_{0, 5};
  SceneObject* content_ = nullptr;
  SceneObject* character_ = nullptr;
  game::PlayerCollision* player_ = nullptr;
};

struct KindCase {
  const char* name;        // the herd "Herd<name>" and each animal's object name
  const char* class_name;  // its grazer class
  bool PlayerCollision_run1;
};

class EveryKind : public Level0, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EveryKind, GrazesInItsGroundsAndBoltsWhenTheCharacterComesThrough) {
  const KindCase& kind = GetParam();
  SceneObject* herd = Herd(kind.name);
  ASSERT_NE(herd, nullptr);
  EXPECT_TRUE(herd->active_in_hierarchy());
  SceneObject* zone = herd->FindChild("RunFast");
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->tag(), "AnimalRunFast");

  const game::LevelInfo& grounds = game::LevelOf(0);
  const scenes::Herd* plan = nullptr;
  for (const scenes::Herd& h : grounds.herds) {
    if (std::string(h.kind) == kind.class_name) plan = &h;
  }
  ASSERT_NE(plan, nullptr);
  std::vector<SceneObject*> animals;
  for (size_t i = 0; i < herd->child_count(); ++i) {
    SceneObject* a = herd->child(i);
    if (a->name() != kind.name) continue;
    animals.push_back(a);
    auto* grazer = a->Get<game::GrazerCollision>();
    ASSERT_NE(grazer, nullptr);
    EXPECT_EQ(grazer->member().class_name, kind.class_name);
    EXPECT_EQ(a->tag(), "");  // never a target
    EXPECT_LE(glm::length(glm::vec2(a->position().x, a->position().z) - plan->ground.centre),
              plan->ground.radius + 1.0f);
  }
  ASSERT_EQ(static_cast<int>(animals.size()), plan->count);

  // Calm while the character is far away.
  const glm::vec3 before = animals[0]->position();
  rig_.Frames(60);
  EXPECT_LT(Plan(animals[0]->position(), before), 0.5f);
  EXPECT_FALSE(player_->isRunFast);

  // The character walks into the grounds, 14 units from the first animal, on the side of the
  // herd's middle: the herd runs off.
  const glm::vec2 at(before.x, before.z);
  glm::vec2 from_middle = at - plan->ground.centre;
  from_middle = glm::length(from_middle) > 0.5f ? glm::normalize(from_middle) : glm::vec2(1, 0);
  Stand(at - from_middle * 14.0f);
  rig_.Frames(3);
  EXPECT_TRUE(player_->isRunFast);
  EXPECT_TRUE(player_->isRunFast1);
  const float start_gap = Plan(animals[0]->position(), character_->position());
  rig_.Frames(150);
  EXPECT_GT(Plan(animals[0]->position(), character_->position()), start_gap + 8.0f)
      << kind.name << " did not bolt";

  // Out of the grounds again, the alarm is over.
  Stand(plan->ground.centre + glm::vec2(0.0f, zone->Get<engine::SphereCollider>()->radius + 30));
  rig_.Frames(3);
  EXPECT_FALSE(player_->isRunFast);
  EXPECT_FALSE(player_->isRunFast1);
  EXPECT_EQ(rig_.game().Minimap->Get<game::TargetFinder>()->open_targets(), 2);
}

INSTANTIATE_TEST_SUITE_P(Wildlife, EveryKind,
                         ::testing::Values(KindCase{"Zebra", "ZebraCollision", false},
                                           KindCase{"Buffalo", "BuffaloCollision", false},
                                           KindCase{"Crocodile", "CrocodileCollision", false},
                                           KindCase{"Gazelle", "GazelleCollision", false},
                                           KindCase{"Giraffe", "GiraffeCollision", true},
                                           KindCase{"Gorilla", "GorillaCollision1", false}),
                         [](const auto& kind) { return std::string(kind.param.name); });

TEST_F(Level0, CrocodilesLieInTheLakeAndSwim) {
  SceneObject* herd = Herd("Crocodile");
  ASSERT_NE(herd, nullptr);
  int in_water = 0;
  for (size_t i = 0; i < herd->child_count(); ++i) {
    SceneObject* croc = herd->child(i);
    if (croc->name() != "Crocodile") continue;
    auto* animator = croc->Get<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    in_water += animator->GetBool("isSwimTail") ? 1 : 0;
  }
  EXPECT_GT(in_water, 0);
}

TEST_F(Level0, AVillageHasItsPeopleAndItsChurch) {
  const std::vector<SceneObject*> villages = Villages();
  ASSERT_EQ(villages.size(), 2u);
  for (SceneObject* village : villages) {
    int men = 0;
    int women = 0;
    for (size_t i = 0; i < village->child_count(); ++i) {
      men += village->child(i)->Get<game::Civilian_Male>() != nullptr ? 1 : 0;
      women += village->child(i)->Get<game::Civilian_Female>() != nullptr ? 1 : 0;
    }
    EXPECT_GT(men, 0);
    EXPECT_GT(women, 0);
    SceneObject* church = village->FindChild("Church");
    ASSERT_NE(church, nullptr);
    EXPECT_EQ(church->tag(), "Church");
    EXPECT_EQ(village->FindChild("RunFast")->tag(), "AnimalRunFast");
  }
}

TEST_F(Level0, ChargingIntoAVillageFromAcrossItsSquareScaresItsPeopleIntoTheChurch) {
  SceneObject* village = Villages().front();
  const glm::vec3 middle = village->position();
  const glm::vec3 church = village->FindChild("Church")->position();
  const glm::vec2 to_church = glm::normalize(glm::vec2(church.x - middle.x, church.z - middle.z));
  // In the square, on the side away from the church: the people flee towards it.
  Stand(glm::vec2(middle.x, middle.z) - to_church * 9.0f);
  for (int i = 0; i < 40 && !rig_.game().fail_canvas; ++i) rig_.Frames(15);
  EXPECT_TRUE(rig_.game().fail_canvas) << "nobody reached the church";
  EXPECT_FALSE(rig_.game().timecheck);
  EXPECT_EQ(rig_.game().end_cause, game::GameManager::EndCause::kChurch);
}

TEST_F(Level0, ACarefulHunterWhoKeepsOutOfTheVillageNeverScaresItsPeople) {
  SceneObject* village = Villages().front();
  const float alarm = village->FindChild("RunFast")->Get<engine::SphereCollider>()->radius;
  const glm::vec3 middle = village->position();
  const glm::vec3 church = village->FindChild("Church")->position();
  const glm::vec2 to_church = glm::normalize(glm::vec2(church.x - middle.x, church.z - middle.z));
  Stand(glm::vec2(middle.x, middle.z) - to_church * (alarm + 4.0f));
  rig_.Frames(600);
  EXPECT_FALSE(player_->isRunFast);
  EXPECT_FALSE(rig_.game().fail_canvas);
  EXPECT_TRUE(rig_.game().timecheck);
}

// Where `point` lies in a cottage's plan: x across its front, z from front to back; the walls
// cover |x| <= 2.5, |z| <= 2.
glm::vec2 InHousePlan(const SceneObject& house, const glm::vec3& point) {
  const glm::vec3 local = glm::inverse(house.rotation()) * (point - house.position());
  return {local.x, local.z};
}

bool InsideWalls(const SceneObject& house, const glm::vec3& point, float margin) {
  const glm::vec2 p = InHousePlan(house, point);
  const auto& walls = *house.Get<engine::BoxCollider>();
  return std::abs(p.x) < walls.size.x * 0.5f + margin &&
         std::abs(p.y) < walls.size.z * 0.5f + margin;
}

TEST_F(Level0, TheNavigationMeshLeavesOutTheCottagesOfTheLevelPlayed) {
  auto& nav = rig_.scene().System<engine::NavigationSystem>();
  ASSERT_TRUE(nav.built());
  int houses = 0;
  for (SceneObject* village : Villages()) {
    for (SceneObject* house : Houses(*village)) {
      ++houses;
      // No walkable ground in the walls: the mesh point nearest the cottage's middle lies out
      // past its walls, by the margin the mesh keeps from them.
      glm::vec3 nearest;
      ASSERT_TRUE(nav.FindNearestPoint(house->position(), &nearest, glm::vec3(8.0f, 4.0f, 8.0f)));
      EXPECT_FALSE(InsideWalls(*house, nearest, 0.5f))
          << "mesh at " << nearest.x << ", " << nearest.z << " inside a cottage";
    }
  }
  EXPECT_EQ(houses, 8);

  // The mesh's input is the world and the played level's cottages (a box is twelve triangles),
  // and nothing else of the level; so the mesh, and its key in the cache, is the level's own.
  const engine::NavBuildStats level0 = nav.last_build();
  LevelSceneRig level1(1, 5);
  const engine::NavBuildStats without =
      level1.scene().System<engine::NavigationSystem>().last_build();
  EXPECT_TRUE(game::LevelOf(1).villages.empty());
  EXPECT_EQ(level0.input_triangles - without.input_triangles, 12 * houses);
  EXPECT_NE(level0.input_hash, without.input_hash);
  EXPECT_NE(level0.cache_key, without.cache_key);
}

TEST_F(Level0, APersonRunsRoundACottageNotThroughIt) {
  SceneObject* village = Villages().front();
  SceneObject* house = Houses(*village).front();
  SceneObject* person = village->FindChild("Civilian_Male");
  ASSERT_NE(person, nullptr);
  auto* agent = person->Get<engine::NavAgent>();
  ASSERT_NE(agent, nullptr);
  // From 4 units before the cottage's front wall to 4 units behind its back wall: the straight
  // way runs through the cottage.
  const glm::vec3 across = house->rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
  const glm::vec3 back = house->rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  const glm::vec3 from = house->position() - back * 6.0f + across * 0.3f;
  const glm::vec3 to = house->position() + back * 6.0f + across * 0.3f;
  ASSERT_TRUE(agent->Warp(scenes::OnGround(from.x, from.z)));
  ASSERT_TRUE(agent->set_destination(scenes::OnGround(to.x, to.z)));
  int frames_in_walls = 0;
  bool arrived = false;
  for (int frame = 0; frame < 600 && !arrived; ++frame) {
    rig_.Frames(1);
    const glm::vec3 at = person->position();
    frames_in_walls += InsideWalls(*house, at, 0.0f) ? 1 : 0;
    arrived = Plan(at, to) < 1.0f;
  }
  EXPECT_EQ(frames_in_walls, 0) << "walked through the cottage";
  EXPECT_TRUE(arrived) << "did not get round the cottage";
}

}  // namespace

namespace {

// The fair village: for every level with villages, a character that walks all the way round a
// village just outside its red ring, even while a herd's alarm has the run flags up, frightens
// nobody there: no villager moves, and none reaches the church.
class EveryVillageLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryVillageLevel, WalkingRoundJustOutsideTheRingFrightensNobody) {
  const int level = GetParam();
  LevelSceneRig rig(level, 3);
  ASSERT_TRUE(rig.loaded());
  ASSERT_TRUE(rig.StartPlaying());
  SceneObject& content = *rig.game().Levels->child(static_cast<size_t>(level));
  SceneObject& character = *rig.game().Player[0];
  auto* player = character.Get<game::PlayerCollision>();
  int villages = 0;
  for (size_t v = 0; v < content.child_count(); ++v) {
    SceneObject& village = *content.child(v);
    if (village.name() != "Village") continue;
    ++villages;
    const float ring = village.FindChild("RunFast")->Get<engine::SphereCollider>()->radius;
    ASSERT_NE(village.FindChild("FrightRing"), nullptr);
    std::vector<std::pair<SceneObject*, glm::vec3>> people;
    for (size_t i = 0; i < village.child_count(); ++i) {
      SceneObject* o = village.child(i);
      if (o->Get<game::Civilian>() != nullptr) people.emplace_back(o, o->position());
    }
    ASSERT_FALSE(people.empty());
    const glm::vec3 middle = village.position();
    for (int step = 0; step <= 240; ++step) {
      const float a = 6.2831853f * static_cast<float>(step) / 240.0f;
      const glm::vec2 at =
          glm::vec2(middle.x, middle.z) + (ring + 1.5f) * glm::vec2(std::sin(a), std::cos(a));
      character.set_position(scenes::OnGround(at.x, at.y) + glm::vec3(0.0f, 0.3f, 0.0f));
      // A herd's alarm elsewhere raises the same flags; the guards' bites are not the point.
      player->isRunFast = true;
      player->isRunFast1 = true;
      rig.game().playerLife->set_fill_amount(1.0f);
      rig.Frames(2);
    }
    for (const auto& [person, was] : people) {
      EXPECT_LT(Plan(person->position(), was), 1.0f)
          << "level " << level << ": " << person->name() << " took fright";
    }
    EXPECT_NE(rig.game().end_cause, game::GameManager::EndCause::kChurch) << "level " << level;
  }
  EXPECT_GT(villages, 0);
}

INSTANTIATE_TEST_SUITE_P(Villages, EveryVillageLevel, ::testing::Values(0, 2, 4, 6, 9));

}  // namespace
