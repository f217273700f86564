// PlayerCollision's contact handling: the slot table of the ten levels, the cool-down, hits by
// the level's share, the kill, the carcass and marker steps, the win test in any order, the
// hand-over to the turntable camera, and a repeated kill.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "game/creatures/hunted_test_rig.h"
#include "game/level/level_catalogue.h"
#include "game/player/player_contact.h"
#include "game/player/player_state.h"

namespace {

using hunt_test::CreatureSpec;
using hunt_test::HuntRig;

// The targets of `level` as the slot table names them, each on its own object named after its
// tag, 60 units and more away (out of reach of their own bites).
std::vector<CreatureSpec> TargetsOf(int level) {
  std::vector<CreatureSpec> specs;
  for (int k = 0; k < game::kContactTags; ++k) {
    const game::TagSlot* cell = game::SlotOf(level, k);
    if (cell == nullptr) continue;
    const std::string tag(game::kContactTagNames[static_cast<size_t>(k)]);
    specs.push_back({std::string(game::HuntedFieldClass(cell->field)),
                     tag,
                     tag,
                     {60.0f + 10.0f * static_cast<float>(k), 0.0f, 0.0f},
                     cell->slot});
  }
  return specs;
}

// One attacking bump into the creature tagged `tag`, then the cool-down.
void Hit(HuntRig& rig, const std::string& tag) {
  rig.player().HandleContact(tag);
  rig.Run(0.52);
}

int MarkersOf(HuntRig& rig, const std::string& name) {
  const engine::SceneObject* o = &rig.object(name);
  int n = 0;
  for (const auto& m : rig.minimap().markers()) n += m.target.get() == o ? 1 : 0;
  return n;
}

TEST(SlotTable, AgreesWithTheLevelCatalogueAndNamesTheClasses) {
  const char* const classes[10][5] = {
      {"AnkyCollision", "AnkyCollision1", "", "", ""},
      {"CompCollision", "CompCollision1", "CompCollision2", "", ""},
      {"DimeCollision", "DimeCollision1", "DimeCollision2", "", ""},
      {"DiloCollision", "DiloCollision1", "DiloCollision2", "", ""},
      {"RaptorCollision", "PteraCollision", "RaptorCollision1", "PteraCollision1", ""},
      {"AnkyCollision", "AnkyCollision1", "CompCollision2", "", ""},
      {"DimeCollision", "DimeCollision1", "DimeCollision2", "", ""},
      {"OviCollision", "PteraCollision", "OviCollision1", "PteraCollision1", ""},
      {"RaptorCollision", "TricCollision", "RaptorCollision1", "TricCollision1", ""},
      {"DimeCollision", "PteraCollision", "DimeCollision1", "PteraCollision1", "DimeCollision2"},
  };
  const float shares[10] = {0.2f, 0.25f, 0.2f, 0.2f, 0.2f, 0.25f, 0.2f, 0.2f, 0.2f, 0.25f};
  for (int level = 0; level < 10; ++level) {
    const game::LevelInfo& info = game::LevelOf(level);
    std::vector<int> slots;
    for (int k = 0; k < 5; ++k) {
      const game::TagSlot* cell = game::SlotOf(level, k);
      EXPECT_EQ(cell ? game::HuntedFieldClass(cell->field) : "", classes[level][k])
          << "level " << level << " tag " << k;
      if (cell != nullptr) slots.push_back(cell->slot);
    }
    EXPECT_EQ(slots, std::vector<int>(info.slots().begin(), info.slots().end())) << level;
    EXPECT_EQ(game::SlotsOf(level)->record_fields, info.target_count) << level;
    EXPECT_EQ(game::SlotsOf(level)->life_per_hit, shares[level]) << level;
  }
  EXPECT_EQ(game::SlotOf(10, 0), nullptr);
  EXPECT_EQ(game::SlotOf(-1, 0), nullptr);
  EXPECT_EQ(game::ContactTagIndex("Enemy4"), 4);
  EXPECT_EQ(game::ContactTagIndex("Enemy"), 0);
  EXPECT_EQ(game::ContactTagIndex("enemy"), -1);
  EXPECT_EQ(game::ContactTagIndex("Enemy5"), -1);
  EXPECT_EQ(game::ContactTagIndex("Player"), -1);
}

TEST(ContactHits, TheHitThatEmptiesTheBarKills) {
  struct Case {
    int level;
    int hits;
  };
  for (const Case c : {Case{0, 5}, Case{1, 4}, Case{4, 5}, Case{5, 4}, Case{9, 4}}) {
    HuntRig rig(c.level, TargetsOf(c.level));
    rig.BeginPlay();
    rig.button().isAttack = true;
    game::HuntedCreature& target = rig.creature("Enemy");
    int hits = 0;
    while (!target.enemyDeath && hits < 20) {
      EXPECT_GT(target.life_image()->fill_amount(), 0.0f);
      Hit(rig, "Enemy");
      ++hits;
    }
    EXPECT_EQ(hits, c.hits) << "level " << c.level;
    EXPECT_EQ(target.life_image()->fill_amount(), 0.0f);
  }
  // Why a tolerance: five hits of 0.2 leave about 3e-8 in single precision, a bar drawn as
  // empty; that hit is the kill.
  float f = 1.0f;
  for (int i = 0; i < 5; ++i) f -= 0.2f;
  EXPECT_GT(f, 0.0f);
  EXPECT_TRUE(game::IsBarEmpty(f));
  EXPECT_FALSE(game::IsBarEmpty(0.001f));
}

TEST(ContactHits, TheCoolDownAndBumpsThatDoNoHarm) {
  HuntRig rig(0, TargetsOf(0));
  rig.BeginPlay();
  game::PlayerCollision& player = rig.player();
  game::HuntedCreature& anky = rig.creature("Enemy");

  // Without the attack button: the cool-down starts, no life is lost.
  player.HandleContact("Enemy");
  EXPECT_TRUE(player.alreadyHit);
  EXPECT_EQ(anky.life_image()->fill_amount(), 1.0f);
  rig.button().isAttack = true;
  player.HandleContact("Enemy");
  EXPECT_EQ(anky.life_image()->fill_amount(), 1.0f) << "still in the cool-down";
  rig.Run(0.52);
  EXPECT_FALSE(player.alreadyHit);

  // A tag that has no creature in level 0: only the cool-down.
  player.HandleContact("Enemy3");
  EXPECT_TRUE(player.alreadyHit);
  rig.Run(0.52);
  // Any other tag: nothing at all.
  player.HandleContact("Player");
  player.HandleContact("WaterTrigger");
  EXPECT_FALSE(player.alreadyHit);

  // A landed hit: the share, and the creature runs away for 0.5 s.
  player.HandleContact("Enemy1");
  game::HuntedCreature& anky1 = rig.creature("Enemy1");
  EXPECT_FLOAT_EQ(anky1.life_image()->fill_amount(), 0.8f);
  EXPECT_EQ(anky.life_image()->fill_amount(), 1.0f);
  EXPECT_TRUE(anky1.playerHit);
  const double cleared = rig.RunUntil([&] { return !anky1.playerHit; }, 2.0);
  EXPECT_NEAR(cleared, 0.5, 1.5 / 60);
}

TEST(ContactHits, Level9AddressesTheSecondAndThirdDimetrodonByEnemy2AndEnemy4) {
  HuntRig rig(9, TargetsOf(9));
  rig.BeginPlay();
  rig.button().isAttack = true;
  ASSERT_NE(rig.scene().FindFirst<game::DimeCollision1>(), nullptr);
  Hit(rig, "Enemy2");
  EXPECT_FLOAT_EQ(rig.scene().FindFirst<game::DimeCollision1>()->dimeLife->fill_amount(), 0.75f);
  Hit(rig, "Enemy4");
  EXPECT_FLOAT_EQ(rig.scene().FindFirst<game::DimeCollision2>()->dimeLife->fill_amount(), 0.75f);
  EXPECT_EQ(rig.scene().FindFirst<game::DimeCollision>()->dimeLife->fill_amount(), 1.0f);
  EXPECT_FLOAT_EQ(rig.scene().FindFirst<game::PteraCollision1>()->pteraLife->fill_amount(), 1.0f);
}

TEST(ContactHits, TheKillTheCarcassAndTheMarker) {
  HuntRig rig(0, TargetsOf(0));
  rig.BeginPlay();
  rig.button().isAttack = true;
  rig.player().isRunFast = true;
  game::HuntedCreature& anky = rig.creature("Enemy1");
  engine::SceneObject& body = anky.object();
  for (int i = 0; i < 4; ++i) Hit(rig, "Enemy1");
  ASSERT_FALSE(anky.enemyDeath);
  rig.player().HandleContact("Enemy1");
  const double killed_at = rig.now();

  EXPECT_TRUE(anky.enemyDeath);
  EXPECT_FALSE(body.Get<engine::NavAgent>()->enabled());
  EXPECT_EQ(body.Get<engine::NavAgent>()->speed(), 0.0f);
  EXPECT_EQ(body.Get<engine::RigidBody>()->frozen(), engine::FrozenAxes::All());
  EXPECT_FALSE(anky.HealthBar->active_self());
  EXPECT_FALSE(rig.player().isRunFast);
  EXPECT_TRUE(rig.player().enemyEat1);
  EXPECT_TRUE(anky.playerHit);

  // The carcass step, 1 s after the kill: the collider goes and the record field closes.
  EXPECT_TRUE(body.Get<engine::CapsuleCollider>()->enabled());
  const double carcass = rig.RunUntil([&] { return rig.button().eat1 == 1; }, 3.0);
  EXPECT_NEAR(carcass, 1.0, 1.5 / 60);
  EXPECT_FALSE(body.Get<engine::CapsuleCollider>()->enabled());
  EXPECT_EQ(rig.button().eat, 1) << "the other target is still open";
  EXPECT_FALSE(rig.game().success_canvas);

  // The marker leaves the minimap 3 s after the carcass step; the other creature keeps its.
  EXPECT_EQ(MarkersOf(rig, "Enemy1"), 1);
  const double unmarked = rig.RunUntil([&] { return MarkersOf(rig, "Enemy1") == 0; }, 5.0);
  EXPECT_NEAR(rig.now() - killed_at, 4.0, 1.5 / 60);
  EXPECT_NEAR(unmarked, 3.0, 1.5 / 60);
  EXPECT_EQ(MarkersOf(rig, "Enemy"), 1);
  // The dead creature keeps showing its death pose.
  EXPECT_TRUE(anky.m_animator->GetBool("isDeath"));
}

// Kills the targets of `level` in the order `order` (indices into its tags) and checks that
// the level is won at the kill routine of the last one and not before, with the turntable view
// 0.5 s later.
void PlayInOrder(int level, const std::vector<int>& order) {
  SCOPED_TRACE("level " + std::to_string(level));
  HuntRig rig(level, TargetsOf(level));
  rig.BeginPlay();
  rig.button().isAttack = true;
  const std::vector<CreatureSpec> targets = TargetsOf(level);
  ASSERT_EQ(order.size(), targets.size());
  for (size_t n = 0; n < order.size(); ++n) {
    const std::string& tag = targets[static_cast<size_t>(order[n])].tag;
    game::HuntedCreature& c = rig.creature(tag);
    while (!c.enemyDeath) {
      ASSERT_FALSE(rig.game().success_canvas) << "won with " << tag << " alive";
      rig.player().HandleContact(tag);
      if (!c.enemyDeath) rig.Run(0.52);
    }
    if (n + 1 < order.size()) {
      rig.Run(1.6);  // its carcass step has run
      EXPECT_FALSE(rig.game().success_canvas) << "won before the last target";
      EXPECT_FALSE(rig.player_turntable().active_self());
    }
  }
  const double won = rig.RunUntil([&] { return rig.game().success_canvas; }, 3.0);
  EXPECT_NEAR(won, 1.0, 1.5 / 60);
  EXPECT_FALSE(rig.game().timecheck);
  EXPECT_FALSE(rig.player_turntable().active_self());
  const double view = rig.RunUntil([&] { return rig.player_turntable().active_self(); }, 3.0);
  EXPECT_NEAR(won + view, 1.5, 1.5 / 60);
  // The hand-over: HUD put away, buttons 0 to 2, controls, minimap and follow camera hidden.
  for (int b = 0; b < 3; ++b) EXPECT_FALSE(rig.Shown("Button" + std::to_string(b)));
  EXPECT_TRUE(rig.Shown("Button3"));
  EXPECT_FALSE(rig.Shown("PlayerControl"));
  EXPECT_FALSE(rig.Shown("Minimap"));
  EXPECT_FALSE(rig.Shown("PlayerCam"));
  EXPECT_EQ(rig.object("Maincanvas").child(2)->Get<engine::Animator>()->current_state(),
            "PlayerLife1");
  EXPECT_TRUE(game::AllTargetsDown(rig.button(), static_cast<int>(order.size())));
}

TEST(ContactWin, EveryOrderOfLevel4WinsAtTheLastKillRoutine) {
  std::vector<int> order = {0, 1, 2, 3};
  do {
    PlayInOrder(4, order);
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(ContactWin, EveryLevelWinsForwardsAndBackwards) {
  for (int level = 0; level < 10; ++level) {
    std::vector<int> order(static_cast<size_t>(game::SlotsOf(level)->record_fields));
    std::iota(order.begin(), order.end(), 0);
    PlayInOrder(level, order);
    std::reverse(order.begin(), order.end());
    PlayInOrder(level, order);
  }
}

TEST(ContactWin, AHitOnACreatureAtZeroKillsItAgainButWinsAndBanksOnce) {
  HuntRig rig(0, TargetsOf(0));
  rig.BeginPlay();
  rig.button().isAttack = true;
  for (const char* tag : {"Enemy", "Enemy1"}) {
    while (!rig.creature(tag).enemyDeath) Hit(rig, tag);
  }
  // The last kill's carcass step is 1 s away; hit the carcass again in the meantime.
  rig.player().isRunFast = true;
  rig.player().HandleContact("Enemy1");
  EXPECT_FALSE(rig.player().isRunFast) << "the kill steps ran again";
  EXPECT_EQ(rig.creature("Enemy1").life_image()->fill_amount(), 0.0f);
  rig.Run(3.0);
  ASSERT_TRUE(rig.game().success_canvas);
  EXPECT_EQ(rig.button().eat1, 1);
  EXPECT_EQ(rig.engine().prefs().GetInt("TotalScore"), 600) << "banked once";
  rig.Run(5.0);
  EXPECT_EQ(MarkersOf(rig, "Enemy1"), 0);
  EXPECT_EQ(rig.engine().prefs().GetInt("TotalScore"), 600);
}

TEST(ContactWin, ALastKillAfterThePlayerDiedDoesNotWin) {
  std::vector<CreatureSpec> creatures = TargetsOf(0);
  creatures.push_back({"BearCollision", "Bear", "", {2.0f, 0.0f, 0.0f}, -1});
  HuntRig rig(0, creatures);
  rig.BeginPlay();
  rig.button().isAttack = true;
  while (!rig.creature("Enemy").enemyDeath) Hit(rig, "Enemy");
  for (int i = 0; i < 5; ++i) Hit(rig, "Enemy1");
  rig.player().HandleContact("Enemy1");
  ASSERT_TRUE(rig.creature("Enemy1").enemyDeath);
  // Within the second before the kill routine, another creature's bite ends the level.
  rig.game().playerLife->set_fill_amount(0.01f);
  ASSERT_TRUE(rig.creature("Bear").enemyAttack);
  rig.creature("Bear").Bite(rig.player_object());
  ASSERT_TRUE(rig.game().fail_canvas);
  rig.Run(2.0);
  EXPECT_EQ(rig.button().eat1, 1) << "the record still closes";
  EXPECT_FALSE(rig.game().success_canvas);
  EXPECT_EQ(rig.engine().prefs().GetInt("TotalScore"), 0);
}

}  // namespace
