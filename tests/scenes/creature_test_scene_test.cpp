// The "CreatureTest" scene with real physics and navigation: a creature notices the character
// inside 24 units, chases it round the rock wall across the navigation mesh, bites only in its
// attack poses and at most once every 0.5 s, runs away for 0.5 s after each landed attack of
// the player, and the bite that empties the life bar fails the level and shows the turntable
// camera 0.5 s later. Killing both targets wins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation_system.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/minimap.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "game/creatures/hunted_creatures.h"
#include "game/level/game_manager.h"
#include "game/player/player_button.h"
#include "game/player/player_collision.h"
#include "game/screens/in_app_purchase.h"
#include "scenes/creature_test_scene.h"
#include "scenes/scene_catalogue.h"
#include "support/fake_ad_sdk.h"

namespace {

using engine::SceneObject;
constexpr double kStep = 0.02;  // one physics step a frame

// Notes every contact the creature's body begins, with what the creature and the life bar
// showed at that moment (it runs after the creature's own handler).
class ContactProbe : public engine::Behaviour {
 public:
  struct Seen {
    double t;
    bool enemy_attack;  // as the last distance check left it
    float life_before;
    float life_after;
  };
  std::vector<Seen> seen;
  game::HuntedCreature* creature = nullptr;
  engine::Image* life = nullptr;
  float last_life = 1.0f;

 protected:
  void OnFrame() override { last_life = life->fill_amount(); }
  void OnContactBegan(const engine::Contact& c) override {
    if (c.other == nullptr || !c.other->CompareTag("Player")) return;
    seen.push_back(
        {scene().scheduler().now(), creature->enemyAttack, last_life, life->fill_amount()});
    last_life = life->fill_amount();
  }
};

class CreatureTestScene : public ::testing::Test {
 protected:
  void SetUp() override {
    game::InAppurchase::count = 0;
    game::GameManager::skip = 0;
    game::GameManager::d = 0;
    e_.services().prefs = prefs_.get();
    e_.services().ads = &ads_;
    scenes::RegisterScenes(e_);
    ASSERT_TRUE(e_.LoadNow(scenes::kCreatureTestSceneName));
    Run(2.1);
    game().StartOk();  // as the player confirms the instruction panel
    anky_ = &Find("Anky");
    creature_ = anky_->Get<game::AnkyCollision>();
    stick_ = Find("Fixed Joystick").Get<engine::Joystick>();
  }
  void TearDown() override { e_.UnloadScene(); }

  engine::Scene& scene() { return *e_.scene(); }
  // Active or not.
  SceneObject& Find(const std::string& name) {
    SceneObject* found = nullptr;
    scene().VisitAll([&](SceneObject& o) {
      if (found == nullptr && o.name() == name) found = &o;
    });
    return *found;
  }
  game::GameManager& game() { return *scene().FindFirst<game::GameManager>(); }
  game::PlayerCollision& player() { return *scene().FindFirst<game::PlayerCollision>(); }
  SceneObject& character() { return Find("Player"); }
  double now() { return scene().scheduler().now(); }
  void Run(double seconds) {
    const int n = static_cast<int>(seconds / kStep + 0.5);
    for (int i = 0; i < n; ++i) e_.RunFrame(kStep);
  }
  double RunUntil(const std::function<bool()>& done, double limit) {
    const double start = now();
    while (now() - start < limit) {
      e_.RunFrame(kStep);
      if (done()) return now() - start;
    }
    return -1.0;
  }
  float Distance() { return glm::distance(anky_->position(), character().position()); }
  // Puts the character at (x, z) on the ground.
  void Place(float x, float z) {
    character().set_position({x, scenes::CreatureTestGround(x, z), z});
  }

  // Before the engine: the scene, which goes with the engine, still talks to it.
  engine::FakeAdSdk ads_;
  engine::Engine e_;
  std::unique_ptr<engine::PreferenceStore> prefs_ = engine::PreferenceStore::OpenInMemory();
  SceneObject* anky_ = nullptr;
  game::AnkyCollision* creature_ = nullptr;
  engine::Joystick* stick_ = nullptr;
};

// Adds a probe to the creature's object (after its own behaviour, so it sees each contact's
// outcome).
ContactProbe& Probe(SceneObject& creature, engine::Image& life) {
  auto& probe = creature.Add<ContactProbe>();
  probe.creature = creature.Get<game::HuntedCreature>();
  probe.life = &life;
  probe.last_life = life.fill_amount();
  return probe;
}

TEST_F(CreatureTestScene, NoticesInside24UnitsAndChasesRoundTheWall) {
  ASSERT_TRUE(scene().System<engine::NavigationSystem>().built());
  const glm::vec3 home = anky_->position();
  // 24.5 units away: not noticed, the creature stays at home.
  Place(0.0f, 5.5f);
  Run(2.0);
  EXPECT_GT(Distance(), 24.0f);
  EXPECT_EQ(creature_->Player1[0], nullptr);
  EXPECT_LT(glm::distance(anky_->position(), home), 0.1f);

  // 23 units away: noticed at the next check, half a second at most.
  Place(0.0f, 7.0f);
  const double noticed = RunUntil([&] { return creature_->Player1[0] != nullptr; }, 1.0);
  ASSERT_GE(noticed, 0.0);
  EXPECT_LE(noticed, 0.5 + kStep);
  EXPECT_TRUE(creature_->m_animator->GetBool("isRun"));

  // It walks round the wall (10 units wide, straight between them) and reaches the character.
  float widest = 0.0f;
  const double reached = RunUntil(
      [&] {
        const glm::vec3 p = anky_->position();
        if (p.z > 13.0f && p.z < 17.0f) widest = std::max(widest, std::abs(p.x));
        // Its snout at the character's capsule: well inside the attack band.
        return Distance() < 3.5f;
      },
      15.0);
  ASSERT_GE(reached, 0.0) << "never reached the character";
  EXPECT_GT(widest, 5.0f) << "went through the wall";
  EXPECT_EQ(anky_->Get<engine::NavAgent>()->destination(), character().position());
  Run(0.6);
  EXPECT_TRUE(creature_->enemyAttack);
  EXPECT_TRUE(creature_->m_animator->GetBool("isAttack"));
}

TEST_F(CreatureTestScene, BitesOnlyInAnAttackPoseAndAtMostOnceEveryHalfSecond) {
  engine::Image& life = *game().playerLife;
  ContactProbe& probe = Probe(*anky_, life);
  // Ten units to the side of it: the run band, no attack pose yet.
  Place(10.0f, 30.0f);
  ASSERT_GE(RunUntil([&] { return creature_->Player1[0] != nullptr; }, 1.0), 0.0);
  ASSERT_FALSE(creature_->enemyAttack);
  // Dash into it right after that check: the contact comes before the next check.
  stick_->set_pointer_axes({-1.0f, 0.0f});
  ASSERT_GE(RunUntil([&] { return !probe.seen.empty(); }, 0.45), 0.0);
  stick_->set_pointer_axes({0.0f, 0.0f});
  EXPECT_FALSE(probe.seen.front().enemy_attack);
  EXPECT_EQ(life.fill_amount(), 1.0f) << "a contact outside an attack pose does no harm";

  // Now keep stepping back a little, so that the chasing creature touches the character
  // again every few tenths of a second.
  for (int i = 0; i < 24; ++i) {
    const glm::vec3 away = character().position() - anky_->position();
    stick_->set_pointer_axes(glm::normalize(glm::vec2(away.x, away.z)));
    Run(2 * kStep);
    stick_->set_pointer_axes({0.0f, 0.0f});
    Run(0.25);
  }

  std::vector<double> bites;
  int in_attack_pose = 0;
  for (const ContactProbe::Seen& s : probe.seen) {
    in_attack_pose += s.enemy_attack ? 1 : 0;
    if (s.life_after < s.life_before) {
      EXPECT_TRUE(s.enemy_attack) << "a bite at " << s.t << " outside an attack pose";
      EXPECT_NEAR(s.life_before - s.life_after, 0.04f, 1e-6f);
      bites.push_back(s.t);
    } else if (!s.enemy_attack) {
      EXPECT_EQ(s.life_after, s.life_before);
    }
  }
  EXPECT_GE(bites.size(), 3u) << probe.seen.size() << " contacts";
  EXPECT_GT(in_attack_pose, static_cast<int>(bites.size()))
      << "some contacts in an attack pose fell in the cool-down";
  for (size_t i = 1; i < bites.size(); ++i) {
    EXPECT_GE(bites[i] - bites[i - 1], 0.5 - 1e-6) << "bites " << i - 1 << " and " << i;
  }
  EXPECT_NEAR(life.fill_amount(), 1.0f - 0.04f * static_cast<float>(bites.size()), 1e-5f);
}

TEST_F(CreatureTestScene, RunsAwayForHalfASecondAfterEachLandedAttack) {
  engine::HoldButton* attack = Find("Attack").Get<engine::HoldButton>();
  ASSERT_TRUE(attack->Press());
  engine::Image& anky_life = *creature_->life_image();
  for (int hit = 1; hit <= 2; ++hit) {
    SCOPED_TRACE("hit " + std::to_string(hit));
    // Ten units off; the creature comes; the player dashes at it with the attack held.
    Place(anky_->position().x + 10.0f, anky_->position().z);
    ASSERT_GE(RunUntil([&] { return creature_->Player1[0] != nullptr && Distance() < 6.0f; }, 5.0),
              0.0);
    const float before = anky_life.fill_amount();
    const double landed = RunUntil(
        [&] {
          const glm::vec3 to = anky_->position() - character().position();
          stick_->set_pointer_axes(glm::normalize(glm::vec2(to.x, to.z)));
          return anky_life.fill_amount() < before;
        },
        2.0);
    stick_->set_pointer_axes({0.0f, 0.0f});
    ASSERT_GE(landed, 0.0);
    EXPECT_FLOAT_EQ(anky_life.fill_amount(), before - 0.2f);
    ASSERT_TRUE(creature_->playerHit);
    const double hit_at = now();
    const float d0 = Distance();
    // It heads for the point beyond itself, away from the character, and gains distance.
    Run(0.1);
    const glm::vec3 p = anky_->position();
    const glm::vec3 c = character().position();
    EXPECT_EQ(anky_->Get<engine::NavAgent>()->destination(), p + (p - c));
    ASSERT_GE(RunUntil([&] { return !creature_->playerHit; }, 1.0), 0.0);
    EXPECT_NEAR(now() - hit_at, 0.5, kStep + 1e-6);
    EXPECT_GT(Distance(), d0 + 0.5f) << "did not run away";
    // Then it chases again.
    Run(kStep);
    EXPECT_EQ(anky_->Get<engine::NavAgent>()->destination(), character().position());
    Run(0.6);  // the player's cool-down
  }
  attack->Release();
}

TEST_F(CreatureTestScene, TheBiteThatEmptiesTheBarFailsTheLevelAndShowsTheTurntable) {
  game().playerLife->set_fill_amount(0.04f);
  Place(0.0f, 20.0f);
  const double killed = RunUntil([&] { return player().isDeath; }, 15.0);
  ASSERT_GE(killed, 0.0);
  EXPECT_EQ(game().playerLife->fill_amount(), 0.0f);
  EXPECT_TRUE(game().fail_canvas);
  EXPECT_TRUE(creature_->playerDeath);
  EXPECT_FALSE(anky_->Get<engine::NavAgent>()->enabled());
  SceneObject& turntable = Find("CameraRotate");
  EXPECT_FALSE(turntable.active_self());
  const double shown = RunUntil([&] { return turntable.active_self(); }, 2.0);
  EXPECT_NEAR(shown, 0.5, kStep + 1e-6);
  EXPECT_FALSE(Find("PlayerCam").active_self());
  EXPECT_FALSE(Find("PlayerControl").active_self());
  // The winner stands still; the other creature never noticed.
  const glm::vec3 at = anky_->position();
  Run(2.0);
  EXPECT_LT(glm::distance(anky_->position(), at), 1e-3f);
  EXPECT_EQ(game::GameManager::skip, 1);
}

TEST_F(CreatureTestScene, KillingBothAnkylosaursWinsTheLevel) {
  engine::HoldButton* attack = Find("Attack").Get<engine::HoldButton>();
  ASSERT_TRUE(attack->Press());
  auto* anky1 = Find("Anky1").Get<game::AnkyCollision1>();
  double last_kill = -1.0;
  const double done = RunUntil(
      [&] {
        game::HuntedCreature* target =
            !creature_->enemyDeath ? static_cast<game::HuntedCreature*>(creature_) : anky1;
        if (target->enemyDeath) {
          stick_->set_pointer_axes({0.0f, 0.0f});
          if (last_kill < 0.0) last_kill = now();
          return game().success_canvas;
        }
        const glm::vec3 to = target->object().position() - character().position();
        const float len = glm::length(glm::vec2(to.x, to.z));
        stick_->set_pointer_axes(glm::vec2(to.x, to.z) / len * (len > 4.0f ? 0.4f : 0.1f));
        return false;
      },
      90.0);
  ASSERT_GE(done, 0.0) << "life " << game().playerLife->fill_amount();
  EXPECT_NEAR(now() - last_kill, 1.0, kStep + 1e-6) << "won at the last kill routine";
  EXPECT_EQ(player().Anky.get(), creature_);
  EXPECT_EQ(player().Anky1.get(), anky1);
  const double view = RunUntil([&] { return Find("CameraRotate").active_self(); }, 2.0);
  EXPECT_NEAR(view, 0.5, kStep + 1e-6);
  // Both leave the minimap 3 s after their carcass steps.
  Run(3.0);
  EXPECT_EQ(Find("Minimap").Get<engine::MinimapOverlay>()->marker_count(), 0u);
}

}  // namespace
