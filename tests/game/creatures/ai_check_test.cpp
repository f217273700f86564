// The patrol attacker on a real navigation mesh and real sphere tests: random walk points in
// their drawing order, the walk point's ground test and its 1-unit radius, chasing "Player2",
// stopping and facing it in reach, and the attack cool-down.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "game/creatures/ai_check.h"

namespace {

using engine::Engine;
using engine::NavAgent;
using engine::Scene;
using engine::SceneObject;
using game::AICheck;

constexpr uint64_t kSeed = 11;
constexpr double kFrame = 1.0 / 60;

// Flat ground 80 x 80 (top at y = 0, ground layer), the creature at the origin with its agent
// and AICheck, and "Player2": a sphere on the player layer at `player_at`.
struct PatrolScene {
  Engine engine{kSeed};
  SceneObject* creature = nullptr;
  SceneObject* player = nullptr;
  AICheck* ai = nullptr;
  NavAgent* agent = nullptr;

  explicit PatrolScene(glm::vec3 player_at, const std::function<void(AICheck&)>& tune = {}) {
    engine.registry().Register("T", [&](Scene& s) {
      SceneObject& ground = s.Create("Ground");
      ground.set_position({0.0f, -0.5f, 0.0f});
      auto& box = ground.Add<engine::BoxCollider>();
      box.size = {80.0f, 1.0f, 80.0f};
      box.layer = engine::layer::kGround;
      player = &s.Create("Player2");
      player->set_position(player_at);
      auto& sphere = player->Add<engine::SphereCollider>();
      sphere.layer = engine::layer::kPlayer;
      sphere.follow_object = true;  // the tests move it
      creature = &s.Create("Raptor");
      agent = &creature->Add<NavAgent>();
      agent->set_speed(4.0f);
      ai = &creature->Add<AICheck>();
      ai->whatIsGround = engine::MaskOf(engine::layer::kGround);
      ai->whatIsPlayer = engine::MaskOf(engine::layer::kPlayer);
      ai->walkPointRange = 8.0f;
      ai->sightRange = 10.0f;
      ai->attackRange = 3.0f;
      ai->timeBetweenAttacks = 2.0f;
      if (tune) tune(*ai);
      s.System<engine::NavigationSystem>().Build();
    });
    engine.LoadNow("T");
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
  }
  void MovePlayer(glm::vec3 at) { player->set_position(at); }
  float Flat(glm::vec3 a, glm::vec3 b) const {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
  }
};

const glm::vec3 kFarAway{35.0f, 0.5f, 35.0f};

TEST(AICheck, FindsPlayer2AndItsAgentAtCreation) {
  PatrolScene s(kFarAway);
  EXPECT_EQ(s.ai->Player.get(), s.player);
  EXPECT_EQ(s.ai->_agent.get(), s.agent);
  EXPECT_FALSE(s.ai->Player1);
}

TEST(AICheck, PatrolDrawsZThenXInTheSquareAndHeadsThere) {
  PatrolScene s(kFarAway);
  const glm::vec3 p = s.creature->position();
  s.Frames(1);
  EXPECT_FALSE(s.ai->playerInsightRange);
  EXPECT_FALSE(s.ai->playerInAttackRange);
  ASSERT_TRUE(s.ai->walkPointSet);
  // The engine's source draws a (z offset) first, then b (x offset).
  engine::Random mirror(kSeed);
  const float a = mirror.Range(-8.0f, 8.0f);
  const float b = mirror.Range(-8.0f, 8.0f);
  EXPECT_EQ(s.ai->walkPoint, glm::vec3(p.x + b, p.y, p.z + a));
  EXPECT_EQ(s.agent->destination(), s.ai->walkPoint);
}

TEST(AICheck, PatrolWandersFromPointToPointInsideItsRange) {
  PatrolScene s(kFarAway);
  std::set<std::pair<float, float>> points;
  glm::vec3 before = s.creature->position();
  float travelled = 0.0f;
  for (int i = 0; i < 60 * 30; ++i) {
    const glm::vec3 p = s.creature->position();
    s.Frames(1);
    if (s.ai->walkPointSet) {
      points.insert({s.ai->walkPoint.x, s.ai->walkPoint.z});
      EXPECT_LE(std::abs(s.ai->walkPoint.x - p.x), 8.0f);
      EXPECT_LE(std::abs(s.ai->walkPoint.z - p.z), 8.0f);
    }
    travelled += s.Flat(s.creature->position(), before);
    before = s.creature->position();
  }
  EXPECT_GE(points.size(), 4u);  // it reached points and drew new ones
  EXPECT_GT(travelled, 20.0f);
}

TEST(AICheck, WithRangeZeroThePointIsItsOwnPlaceAndIsDroppedInTheSameStep) {
  PatrolScene s(kFarAway, [](AICheck& ai) { ai.walkPointRange = 0.0f; });
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 p = s.creature->position();
    s.Frames(1);
    EXPECT_FALSE(s.ai->walkPointSet);
    EXPECT_EQ(s.ai->walkPoint, p);
    EXPECT_EQ(s.agent->destination(), p);  // it was accepted, then dropped
  }
}

TEST(AICheck, APointWithoutGroundBelowIsDiscardedAndTheOldDestinationKept) {
  // The ground sits on a layer the creature does not count as ground.
  PatrolScene s(kFarAway, [](AICheck& ai) { ai.whatIsGround = engine::MaskOf(12); });
  const glm::vec3 earlier{3.0f, 0.0f, 3.0f};
  s.agent->set_destination(earlier);
  glm::vec3 last = s.ai->walkPoint;
  for (int i = 0; i < 5; ++i) {
    s.Frames(1);
    EXPECT_FALSE(s.ai->walkPointSet);
    EXPECT_NE(s.ai->walkPoint, last);  // one new draw per frame
    last = s.ai->walkPoint;
    EXPECT_EQ(s.agent->destination(), earlier);
  }
}

struct ReachCase {
  const char* name;
  float offset;  // walk point's distance from the creature
  bool kept;
};

class WalkPointReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(WalkPointReach, IsDroppedOnlyStrictlyWithinOneUnit) {
  const ReachCase& c = GetParam();
  PatrolScene s(kFarAway);
  s.agent->set_enabled(false);  // hold the creature exactly where it is put
  s.creature->set_position({2.0f, 0.0f, 2.0f});
  s.ai->walkPointSet = true;
  s.ai->walkPoint = glm::vec3(2.0f + c.offset, 0.0f, 2.0f);
  s.ai->Patroling();
  EXPECT_EQ(s.ai->walkPointSet, c.kept);
  EXPECT_EQ(s.agent->destination(), s.ai->walkPoint);
}

INSTANTIATE_TEST_SUITE_P(Distances, WalkPointReach,
                         ::testing::Values(ReachCase{"exactly_one", 1.0f, true},
                                           ReachCase{"just_inside", 0.99f, false},
                                           ReachCase{"far", 5.0f, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(AICheck, ChasesWhenSeenAttacksInReachAndResumesItsWalkPointAfter) {
  PatrolScene s(kFarAway);
  s.Frames(1);
  ASSERT_TRUE(s.ai->walkPointSet);
  const glm::vec3 held = s.ai->walkPoint;

  // In sight (the sphere's edge within 10), out of reach: chase.
  const glm::vec3 p = s.creature->position();
  const glm::vec3 target = p + glm::vec3(-7.0f, 0.5f, 0.0f);
  s.MovePlayer(target);
  s.Frames(1);
  EXPECT_TRUE(s.ai->playerInsightRange);
  EXPECT_FALSE(s.ai->playerInAttackRange);
  EXPECT_EQ(s.agent->destination(), target);
  EXPECT_EQ(s.ai->walkPoint, held);
  EXPECT_TRUE(s.ai->walkPointSet);

  // It closes in until the attack sphere touches the player, then stops and faces it.
  int frames = 0;
  while (!s.ai->playerInAttackRange && frames < 600) {
    s.Frames(1);
    ++frames;
  }
  ASSERT_TRUE(s.ai->playerInAttackRange) << "never got within reach";
  EXPECT_TRUE(s.ai->alreadyAttack);
  const glm::vec3 stopped = s.creature->position();
  EXPECT_EQ(s.agent->destination(), stopped);
  EXPECT_LT(s.Flat(stopped, target), 3.5f + 0.2f);
  EXPECT_GT(glm::dot(s.creature->forward(), glm::normalize(target - stopped)), 0.999f);
  EXPECT_EQ(s.ai->walkPoint, held);

  // The player goes: back to the same walk point.
  s.MovePlayer(kFarAway);
  s.Frames(1);
  EXPECT_FALSE(s.ai->playerInsightRange);
  EXPECT_EQ(s.agent->destination(), held);
}

TEST(AICheck, InReachForFiveSecondsStartsTheCoolDownThreeTimes) {
  PatrolScene s({2.0f, 0.5f, 0.0f});
  std::vector<double> starts;
  bool was = false;
  for (int i = 0; i < 5 * 60; ++i) {
    s.Frames(1);
    ASSERT_TRUE(s.ai->playerInAttackRange) << i;
    if (s.ai->alreadyAttack && !was) starts.push_back(s.engine.clock().scaled_time());
    was = s.ai->alreadyAttack;
  }
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_NEAR(starts[1] - starts[0], 2.0, 2.5 * kFrame);
  EXPECT_NEAR(starts[2] - starts[0], 4.0, 3.5 * kFrame);
  // The creature held still throughout.
  EXPECT_LT(s.Flat(s.creature->position(), glm::vec3(0.0f)), 0.3f);
}

TEST(AICheck, InReachButOutOfSightDoesNothing) {
  // sightRange 10, attackRange 12, the player's sphere (radius 0.5) 11 away: only the attack
  // sphere touches it.
  PatrolScene s({0.0f, 0.5f, 11.0f}, [](AICheck& ai) {
    ai.sightRange = 10.0f;
    ai.attackRange = 12.0f;
  });
  const glm::vec3 earlier{-4.0f, 0.0f, -4.0f};
  s.agent->set_destination(earlier);
  s.Frames(30);
  EXPECT_FALSE(s.ai->playerInsightRange);
  EXPECT_TRUE(s.ai->playerInAttackRange);
  EXPECT_EQ(s.agent->destination(), earlier);
  EXPECT_FALSE(s.ai->walkPointSet);
  EXPECT_FALSE(s.ai->alreadyAttack);
}

TEST(AICheck, SeesOnlyTheLayersOfItsPlayerMask) {
  PatrolScene s({2.0f, 0.5f, 0.0f},
                [](AICheck& ai) { ai.whatIsPlayer = engine::MaskOf(engine::layer::kCreature); });
  s.Frames(1);
  EXPECT_FALSE(s.ai->playerInsightRange);
  EXPECT_FALSE(s.ai->playerInAttackRange);
  EXPECT_TRUE(s.ai->walkPointSet);  // patrolling
}

}  // namespace
