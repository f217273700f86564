// The hunting grounds of the levels as the level scene builds them: every target stands in
// its ground, on the navigation mesh, with a way to the character; the grounds are spread over
// the map (a pack or a herd shares one); the run's seed moves the animals within their grounds, and
// one seed always puts them in the same spots; no tree or rock stands at a level's start point or
// in a village.
#include <gtest/gtest.h>

#include <set>

#include <string>
#include <utility>
#include <vector>

#include "engine/nav/navigation_system.h"
#include "game/level/game_manager.h"
#include "game/level/level_catalogue.h"
#include "game/player/player_contact.h"
#include "level_scene_rig.h"
#include "scenes/main_scene/hunting_grounds.h"
#include "scenes/models/hunted_looks.h"
#include "scenes/world/outdoor_world.h"

namespace {

using engine::SceneObject;

// The level scene of one level, loaded with one seed and run for three frames.
class LevelScene : public testing_support::LevelSceneRig {
 public:
  using LevelSceneRig::LevelSceneRig;
  // The level's targets, by tag ("Enemy" first), where they stand now.
  std::vector<glm::vec3> Targets() {
    std::vector<glm::vec3> at;
    const game::LevelInfo& info = game::LevelOf(level());
    for (int k = 0; k < info.target_count; ++k) {
      SceneObject* o = scene().FindWithTag(std::string(game::kContactTagNames[size_t(k)]));
      at.push_back(o != nullptr ? o->position() : glm::vec3(1e9f));
    }
    return at;
  }
  int level() { return game().level_no; }
  glm::vec3 Character() { return scene().FindWithTag("Player")->position(); }
};

float Plan(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, EachTargetStandsInItsGroundOnTheMeshWithAWayToTheCharacter) {
  const int level = GetParam();
  const game::LevelInfo& grounds = game::LevelOf(level);
  for (uint64_t seed : {1u, 7u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    LevelScene run(level, seed);
    ASSERT_EQ(run.level(), level);
    auto& nav = run.scene().System<engine::NavigationSystem>();
    ASSERT_TRUE(nav.built());
    const glm::vec3 character = run.Character();
    const glm::vec2 start = grounds.start;
    EXPECT_LT(glm::length(glm::vec2(character.x, character.z) - start), 0.5f);
    const std::vector<glm::vec3> targets = run.Targets();
    for (size_t k = 0; k < targets.size(); ++k) {
      SCOPED_TRACE("tag " + std::string(game::kContactTagNames[k]));
      // In the ground of the way this run's seed picked: one of its grounds.
      const glm::vec3& at = targets[k];
      bool in_a_ground = false;
      for (int v = 0; v < game::kGroundVariants; ++v) {
        const scenes::Ground& ground = game::GroundIn(grounds.targets[k], v);
        in_a_ground = in_a_ground ||
                      glm::length(glm::vec2(at.x, at.z) - ground.centre) <= ground.radius + 0.5f;
      }
      EXPECT_TRUE(in_a_ground);
      glm::vec3 on_mesh;
      ASSERT_TRUE(nav.FindNearestPoint(at, &on_mesh, glm::vec3(1.0f, 3.0f, 1.0f)));
      EXPECT_LT(Plan(on_mesh, at), 1.0f);
      EXPECT_TRUE(nav.Connected(at, character)) << "no way from the target to the character";
      // A hunt is a journey: no target is within reach of the start point.
      EXPECT_GT(Plan(at, character), 135.0f);
    }
  }
}

TEST_P(EveryLevel, TheGroundsAreSpreadOverTheMapAndEachWayStartsElsewhere) {
  const game::LevelInfo& grounds = game::LevelOf(GetParam());
  const int count = game::LevelOf(GetParam()).target_count;
  std::set<std::pair<int, std::pair<float, float>>> first_legs;
  for (int v = 0; v < game::kGroundVariants; ++v) {
    SCOPED_TRACE("way " + std::to_string(v));
    for (int a = 0; a < count; ++a) {
      for (int b = a + 1; b < count; ++b) {
        // Two targets share a ground (a pack, a herd) or live far apart.
        const float apart = glm::length(game::GroundIn(grounds.targets[size_t(a)], v).centre -
                                        game::GroundIn(grounds.targets[size_t(b)], v).centre);
        if (apart > 0.0f) {
          EXPECT_GT(apart, 120.0f) << "grounds " << a << " and " << b;
        }
      }
    }
    // Each way's first leg goes to another target, or to the same one somewhere else.
    const int first = scenes::RouteOrder(grounds, v).front();
    const glm::vec2 at = game::GroundIn(grounds.targets[size_t(first)], v).centre;
    first_legs.insert({first, {at.x, at.y}});
  }
  EXPECT_EQ(first_legs.size(), static_cast<size_t>(game::kGroundVariants));
  // Each target has two to four grounds of its own.
  for (int k = 0; k < count; ++k) {
    std::set<std::pair<float, float>> own;
    for (int v = 0; v < game::kGroundVariants; ++v) {
      const glm::vec2 c = game::GroundIn(grounds.targets[size_t(k)], v).centre;
      own.insert({c.x, c.y});
    }
    EXPECT_GE(own.size(), 2u) << "target " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(HuntingGrounds, EveryLevel, ::testing::Range(0, game::kLevelCount),
                         [](const ::testing::TestParamInfo<int>& case_info) {
                           return "Level" + std::to_string(case_info.param);
                         });

TEST(HuntingGrounds, AnEscortStandsByItsTargetWhereverTheSeedPutIt) {
  for (int level : {7, 8, 9}) {
    const game::LevelInfo& record = game::LevelOf(level);
    int escorts = 0;
    for (const game::Guard& guard : record.guards) escorts += guard.escort ? guard.count : 0;
    ASSERT_GT(escorts, 0) << "level " << level;
    for (uint64_t seed : {1u, 7u}) {
      SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed));
      LevelScene run(level, seed);
      const std::vector<glm::vec3> targets = run.Targets();
      // A guard beside a target: within its ground's spread and the animals' spacing.
      int beside = 0;
      for (const SceneObject* guard : run.scene().FindAllWithTag("Guard")) {
        bool near = false;
        for (const glm::vec3& at : targets) near = near || Plan(guard->position(), at) < 10.0f;
        beside += near ? 1 : 0;
      }
      EXPECT_GE(beside, escorts);
    }
  }
}

TEST(HuntingGrounds, TwoSeedsAreTwoHuntsAndOneSeedIsAlwaysTheSameHunt) {
  for (int level : {0, 4, 9}) {
    SCOPED_TRACE("level " + std::to_string(level));
    std::vector<glm::vec3> first = LevelScene(level, 3).Targets();
    std::vector<glm::vec3> again = LevelScene(level, 3).Targets();
    std::vector<glm::vec3> other = LevelScene(level, 4).Targets();
    ASSERT_EQ(first.size(), other.size());
    for (size_t k = 0; k < first.size(); ++k) {
      EXPECT_EQ(first[k], again[k]) << "tag " << k;
      EXPECT_GT(Plan(first[k], other[k]), 1.0f) << "tag " << k << " did not move";
    }
  }
}

TEST(HuntingGrounds, TreesAndRocksKeepClearOfEveryStartPointAndVillage) {
  LevelScene run(0, 1);
  SceneObject* scenery = run.scene().Find("Scenery");
  ASSERT_NE(scenery, nullptr);
  ASSERT_GT(scenery->child_count(), 150u);
  // Where the characters start (each level's start point), and what the villages of every
  // level build, whether or not that level is the one played.
  std::vector<std::pair<glm::vec3, float>> keep_clear;
  for (const auto& col : run.game().PlayerCols) keep_clear.emplace_back(col->position(), 18.0f);
  ASSERT_EQ(keep_clear.size(), size_t(game::kLevelCount));
  int villages = 0;
  for (size_t level = 0; level < run.game().Levels->child_count(); ++level) {
    const SceneObject& content = *run.game().Levels->child(level);
    for (size_t i = 0; i < content.child_count(); ++i) {
      const SceneObject& village = *content.child(i);
      if (village.name() != "Village") continue;
      ++villages;
      for (size_t j = 0; j < village.child_count(); ++j) {
        const SceneObject& part = *village.child(j);
        // A cottage reaches 3.2 units from its middle, the chapel 6.4.
        if (part.name() == "House") keep_clear.emplace_back(part.position(), 5.0f);
        if (part.name() == "Church") keep_clear.emplace_back(part.position(), 8.0f);
      }
    }
  }
  EXPECT_EQ(villages, 13);
  for (size_t i = 0; i < scenery->child_count(); ++i) {
    const SceneObject& thing = *scenery->child(i);
    for (const auto& [at, clearance] : keep_clear) {
      EXPECT_GE(Plan(thing.position(), at), clearance)
          << thing.name() << " at " << thing.position().x << ", " << thing.position().z;
    }
  }
}

TEST(HuntingGrounds, AGroundWithNoRoomLeftPutsTheAnimalAtItsCentre) {
  // Every spot of this ground lies in the lake.
  scenes::GroundPlacer placer(5, {{{0.0f, 0.0f}, 40.0f}}, {});
  const scenes::Placement p = placer.Place({{0.0f, 0.0f}, 10.0f});
  EXPECT_EQ(p.at, glm::vec2(0.0f, 0.0f));
  // Clear of the trees it is given, and of the spots it gave before.
  scenes::GroundPlacer clear(5, {}, {{100.0f, 100.0f}});
  std::vector<glm::vec2> spots;
  for (int i = 0; i < 6; ++i) spots.push_back(clear.Place({{100.0f, 100.0f}, 12.0f}).at);
  for (size_t i = 0; i < spots.size(); ++i) {
    EXPECT_GE(glm::length(spots[i] - glm::vec2(100.0f, 100.0f)), 3.0f);
    for (size_t j = 0; j < i; ++j) EXPECT_GE(glm::length(spots[i] - spots[j]), 4.0f);
  }
}

TEST(HuntingGrounds, EveryTargetOfEveryLevelHasAClassAndALook) {
  for (int level = 0; level < game::kLevelCount; ++level) {
    for (int k = 0; k < game::LevelOf(level).target_count; ++k) {
      const game::HuntedField field = game::LevelOf(level).targets[size_t(k)].creature;
      const game::CreatureMember* member = game::FindHuntedMember(game::NamesOf(field).class_name);
      ASSERT_NE(member, nullptr) << "level " << level << " tag " << k;
      EXPECT_NE(scenes::HuntedLookOf(member->species), nullptr) << member->species;
    }
  }
  EXPECT_EQ(scenes::HuntedLookOf("Zebra"), nullptr);
}

}  // namespace
