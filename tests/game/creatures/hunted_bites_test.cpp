// The bite handler: the cool-down, harmless contacts, bites to death for every bite damage,
// the killing bite and the end-of-level routines A and B, the hyena pack and the crocodiles'
// bite counter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/creatures/hunted_test_rig.h"

namespace {

using hunt_test::CreatureSpec;
using hunt_test::HuntRig;

// A creature two units in front of the character: in its attack band from its first check.
std::vector<CreatureSpec> OneCreature(const std::string& cls) {
  // The object is named "Creature" whatever its class, so a test that uses this spec fetches it
  // with rig.creature("Creature").
  return {{cls, "Creature", "Enemy", {0.0f, 0.0f, 2.0f}, 0}};
}

// Bites from a full bar of 1.0 until it is empty, so each count is 1 divided by the damage,
// rounded up. At 0.06, 16 bites take 0.96 and leave 0.04, so the 17th kills; at 0.07, 14 bites
// leave 0.02 and the 15th kills.
TEST(Bites, FromAFullBarEachBiteDamageKillsAtItsCount) {
  struct Case {
    float damage;
    int bites;
  };
  // 0.025 and 0.02 leave a crumb of about 4e-7 after 40 (50) bites: the bar reads empty, and
  // that bite kills.
  const Case cases[] = {{0.04f, 25}, {0.1f, 10},  {0.06f, 17},  {0.05f, 20},
                        {0.07f, 15}, {0.08f, 13}, {0.025f, 40}, {0.02f, 50}};
  for (const Case& c : cases) {
    // The first class in the member table with this damage stands for the others that share it.
    // The exact float comparison needs the table to hold the very same value; a changed damage
    // leaves the pointer null and the assertion below stops the test.
    const game::CreatureMember* member = nullptr;
    for (const game::CreatureMember& m : game::kHuntedMembers) {
      if (m.bite_damage == c.damage) {
        member = &m;
        break;
      }
    }
    ASSERT_NE(member, nullptr) << c.damage;
    // A new rig for each case starts again with a full bar and clear end-of-level flags.
    HuntRig rig(0, OneCreature(std::string(member->class_name)));
    rig.BeginPlay();
    game::HuntedCreature& creature = rig.creature("Creature");
    // Only an attacking creature's bite takes life, so without this the loop below would run to
    // its cap.
    ASSERT_TRUE(creature.enemyAttack);
    int bites = 0;
    // The cap of 100, twice the largest expected count, ends the loop if the bar never empties.
    while (rig.life() > 0.0f && bites < 100) {
      // Checked before each bite: the level must still be running while life is left, so that only
      // the last bite can lose it.
      EXPECT_FALSE(rig.game().fail_canvas) << member->class_name << " after " << bites;
      creature.Bite(rig.player_object());
      ++bites;
      // Half a second lets the cool-down run out, so the next call counts as a new bite.
      rig.Run(0.5);
    }
    EXPECT_EQ(bites, c.bites) << member->class_name;
    EXPECT_TRUE(rig.game().fail_canvas) << member->class_name;
    EXPECT_TRUE(rig.player().isDeath) << member->class_name;
  }
}

TEST(Bites, AtMostOneBiteEveryHalfSecondAndOnlyInAnAttackPose) {
  HuntRig rig(0, OneCreature("AnkyCollision"));
  rig.BeginPlay();
  game::HuntedCreature& anky = rig.creature("Creature");
  engine::SceneObject& player = rig.player_object();

  anky.Bite(player);
  EXPECT_FLOAT_EQ(rig.life(), 0.96f);
  EXPECT_TRUE(anky.alreadyHit);
  rig.Run(0.3);
  anky.Bite(player);  // 0.3 s after the first: ignored
  EXPECT_FLOAT_EQ(rig.life(), 0.96f);
  rig.Run(0.3);
  anky.Bite(player);  // 0.6 s after the first: bites
  EXPECT_FLOAT_EQ(rig.life(), 0.92f);

  // Outside an attack pose a contact does no harm but still starts the cool-down.
  rig.Run(0.6);
  // No frames run between here and the two bites below, so the half-second distance check cannot
  // find the character at 2 units and turn the flag back on.
  anky.enemyAttack = false;
  anky.Bite(player);
  EXPECT_FLOAT_EQ(rig.life(), 0.92f);
  EXPECT_TRUE(anky.alreadyHit);
  // Attacking again, yet the harmless contact just before has started the cool-down, so this bite
  // is ignored too.
  anky.enemyAttack = true;
  anky.Bite(player);
  EXPECT_FLOAT_EQ(rig.life(), 0.92f);

  // Any other tag is ignored and leaves the cool-down alone.
  rig.Run(0.6);
  // The cool-down must be over first, or the check after the rock's contact could not tell whether
  // that contact started it.
  ASSERT_FALSE(anky.alreadyHit);
  engine::SceneObject& rock = rig.scene().Create("Rock");
  rock.set_tag("Enemy");
  anky.Bite(rock);
  EXPECT_FALSE(anky.alreadyHit);
  EXPECT_FLOAT_EQ(rig.life(), 0.92f);
}

TEST(Bites, TheKillingBiteFailsTheLevelAndHandsOverHalfASecondLater) {
  HuntRig rig(0, OneCreature("AnkyCollision"));
  rig.BeginPlay();
  game::HuntedCreature& anky = rig.creature("Creature");
  // The bar holds exactly one bite of this class (0.04), so a single contact empties it.
  rig.game().playerLife->set_fill_amount(0.04f);
  anky.Bite(rig.player_object());

  EXPECT_EQ(rig.life(), 0.0f);
  EXPECT_TRUE(rig.player().isDeath);
  EXPECT_TRUE(anky.playerDeath);
  EXPECT_TRUE(anky.enemyIdle);
  EXPECT_FALSE(anky._agent->enabled());
  EXPECT_EQ(anky._agent->speed(), 0.0f);
  EXPECT_EQ(anky.object().Get<engine::RigidBody>()->frozen(), engine::FrozenAxes::All());
  EXPECT_TRUE(rig.game().fail);
  EXPECT_TRUE(rig.game().fail_canvas);
  EXPECT_FALSE(rig.game().timecheck);
  EXPECT_EQ(rig.game().end_cause, game::GameManager::EndCause::kKilled);

  // The failure is raised as a request flag; one frame lets the controller clear it and count the
  // loss in skip. That counter is class-wide, so expecting 1 relies on it standing at 0 when the
  // rig starts.
  rig.Frames(1);
  EXPECT_FALSE(rig.game().fail) << "the controller takes the request";
  EXPECT_EQ(game::GameManager::skip, 1);
  // The wait is measured from one frame after the bite, so it can come out a frame short of 0.5 s.
  // The tolerance of 1.5 frames (0.025 s) leaves room for that.
  const double waited = rig.RunUntil([&] { return rig.creature_turntable().active_self(); }, 2.0);
  EXPECT_NEAR(waited, 0.5, 1.5 / 60);
  // Routine A: the HUD put away, buttons 0 to 2 and the controls, minimap and camera hidden.
  EXPECT_EQ(rig.object("Maincanvas").child(0)->Get<engine::Animator>()->current_state(), "Score1");
  EXPECT_EQ(rig.object("Maincanvas").child(3)->Get<engine::Animator>()->current_state(), "Pause1");
  EXPECT_EQ(rig.object("camButton").Get<engine::Animator>()->current_state(), "Cam1");
  for (int b = 0; b < 3; ++b) EXPECT_FALSE(rig.Shown("Button" + std::to_string(b))) << b;
  EXPECT_TRUE(rig.Shown("Button3"));
  EXPECT_TRUE(rig.Shown("Button4"));
  EXPECT_FALSE(rig.Shown("PlayerControl"));
  EXPECT_FALSE(rig.Shown("Minimap"));
  EXPECT_FALSE(rig.Shown("PlayerCam"));

  // The winner holds its idle pose and stops steering.
  rig.Run(1.0);
  // The second just run covers at least one distance check, which finds the character dead, picks
  // the idle pose and clears enemyAttack.
  EXPECT_TRUE(anky.m_animator->GetBool("isIdle"));
  EXPECT_FALSE(anky.enemyAttack);
}

TEST(Bites, EndRoutineBHidesByEatingAndWater) {
  struct Case {
    bool eating, water;
    std::vector<int> hidden;
  };
  // Eating decides first: with it set, only button 4 is hidden and water makes no difference.
  // Without it, water swaps button 2 for button 3.
  const Case cases[] = {
      {false, false, {0, 1, 2}}, {false, true, {0, 1, 3}}, {true, false, {4}}, {true, true, {4}}};
  for (const Case& c : cases) {
    HuntRig rig(0, OneCreature("LionCollision"));
    rig.BeginPlay();
    rig.player().isEating = c.eating;
    rig.player().isWaterTrigger = c.water;
    // 0.01 is below the smallest damage tried in the first test (0.02), so one bite kills without
    // this test knowing the lion's own figure.
    rig.game().playerLife->set_fill_amount(0.01f);
    rig.creature("Creature").Bite(rig.player_object());
    rig.Run(0.6);
    ASSERT_TRUE(rig.creature_turntable().active_self());
    for (int b = 0; b < 5; ++b) {
      // Buttons not listed must still be shown, so hiding too many fails as well as hiding too
      // few.
      const bool hide = std::find(c.hidden.begin(), c.hidden.end(), b) != c.hidden.end();
      EXPECT_EQ(rig.Shown("Button" + std::to_string(b)), !hide)
          << "eating " << c.eating << " water " << c.water << " button " << b;
    }
  }
}

TEST(Bites, ABiteOnAnEmptyBarKillsAgainButFailsTheLevelOnce) {
  HuntRig rig(0, {{"AnkyCollision", "First", "Enemy", {0.0f, 0.0f, 2.0f}, 0},
                  {"BearCollision", "Second", "", {2.0f, 0.0f, 0.0f}, -1}});
  rig.BeginPlay();
  rig.game().playerLife->set_fill_amount(0.04f);
  rig.creature("First").Bite(rig.player_object());
  // The controller takes the first failure here and clears the request, so a second request from
  // the bear would show up in `fail` below.
  rig.Frames(1);
  ASSERT_EQ(game::GameManager::skip, 1);

  // The bear's last check still found it attacking: its bite on the empty bar kills again.
  game::HuntedCreature& bear = rig.creature("Second");
  ASSERT_TRUE(bear.enemyAttack);
  bear.Bite(rig.player_object());
  EXPECT_TRUE(bear.playerDeath);
  EXPECT_FALSE(bear._agent->enabled());
  EXPECT_FALSE(rig.game().fail) << "a lost level is not failed a second time";
  rig.Run(0.6);
  // Read after 0.6 s, so a second loss counted in a later frame would be caught too.
  EXPECT_EQ(game::GameManager::skip, 1) << "one loss counts once towards the skip offer";
  EXPECT_TRUE(rig.creature_turntable().active_self());
}

TEST(Bites, AKillingBiteAfterAWinDoesNotFailTheLevel) {
  HuntRig rig(0, OneCreature("AnkyCollision"));
  rig.BeginPlay();
  // The win is set by hand, and the frame that follows lets the controller handle it before the
  // bite arrives.
  rig.game().success = true;
  rig.game().success_canvas = true;
  rig.game().timecheck = false;
  rig.Frames(1);
  rig.game().playerLife->set_fill_amount(0.04f);
  rig.creature("Creature").Bite(rig.player_object());
  // The character still dies; only the level's result is protected by the win.
  EXPECT_TRUE(rig.player().isDeath);
  EXPECT_FALSE(rig.game().fail);
  EXPECT_FALSE(rig.game().fail_canvas);
}

// The two siblings stand 50 units away on either side, far outside the default radii, so they take
// no part in the attack and can be frozen only through their links to the biter.
TEST(Bites, TheHyenaPackFreezesOnlyLivingSiblings) {
  HuntRig rig(0, {{"HyenaCollision", "Hyena", "", {0.0f, 0.0f, 2.0f}, -1},
                  {"HyenaCollision1", "Hyena1", "", {0.0f, 0.0f, 50.0f}, -1},
                  {"HyenaCollision2", "Hyena2", "", {0.0f, 0.0f, -50.0f}, -1}});
  rig.BeginPlay();
  auto& hyena = rig.creature<game::HyenaCollision>("Hyena");
  auto& hyena1 = rig.creature<game::HyenaCollision1>("Hyena1");
  auto& hyena2 = rig.creature<game::HyenaCollision2>("Hyena2");
  // Each hyena must be linked to the two others and not to itself, whichever of the three classes
  // it is.
  EXPECT_EQ(hyena.Hyena1.get(), &hyena1);
  EXPECT_EQ(hyena.Hyena2.get(), &hyena2);
  EXPECT_EQ(hyena1.Hyena.get(), &hyena);
  EXPECT_EQ(hyena1.Hyena2.get(), &hyena2);
  EXPECT_EQ(hyena2.Hyena.get(), &hyena);
  EXPECT_EQ(hyena2.Hyena1.get(), &hyena1);

  // Marked dead by hand before the bite, so this sibling must be passed over while the living one
  // is frozen just like the biter.
  hyena2.enemyDeath = true;
  rig.game().playerLife->set_fill_amount(0.04f);
  hyena.Bite(rig.player_object());
  ASSERT_TRUE(hyena.playerDeath);
  EXPECT_TRUE(hyena1.playerDeath);
  EXPECT_TRUE(hyena1.enemyIdle);
  EXPECT_FALSE(hyena1._agent->enabled());
  EXPECT_EQ(hyena1._agent->speed(), 0.0f);
  EXPECT_EQ(hyena1.object().Get<engine::RigidBody>()->frozen(), engine::FrozenAxes::All());
  EXPECT_FALSE(hyena2.playerDeath);
  EXPECT_FALSE(hyena2.enemyIdle);
  EXPECT_TRUE(hyena2._agent->enabled());
  EXPECT_FALSE(hyena2.object().Get<engine::RigidBody>()->frozen().any());
}

TEST(Bites, AHyenaWithoutSiblingsStillKills) {
  HuntRig rig(0, OneCreature("HyenaCollision1"));
  rig.BeginPlay();
  auto& hyena = rig.creature<game::HyenaCollision1>("Creature");
  // With no other hyena in the scene both links stay empty, and the killing bite must pass over
  // them and still fail the level.
  EXPECT_FALSE(hyena.Hyena);
  EXPECT_FALSE(hyena.Hyena2);
  rig.game().playerLife->set_fill_amount(0.04f);
  hyena.Bite(rig.player_object());
  EXPECT_TRUE(rig.game().fail_canvas);
}

TEST(Bites, TheCrocodilesCountTheirAttackingBitesInTheLog) {
  HuntRig rig(0, {{"CrocodileCollision1", "Croc", "", {0.0f, 0.0f, 5.0f}, -1},
                  {"CrocodileCollision2", "Croc2", "", {0.0f, 0.0f, 50.0f}, -1}});
  rig.BeginPlay();
  auto& croc = rig.creature("Croc");
  auto& croc2 = rig.creature("Croc2");
  // At 5 units the crocodile runs ("isRun") and its bites hurt.
  EXPECT_TRUE(croc.m_animator->GetBool("isRun"));
  ASSERT_TRUE(croc.enemyAttack);
  // Held by reference, so lines written later show up here without fetching the log again.
  const auto& lines = rig.engine().log().lines();
  const size_t before = lines.size();

  croc.Bite(rig.player_object());
  ASSERT_EQ(lines.size(), before + 1);
  EXPECT_EQ(lines.back(), "HitPlayer: 1");
  EXPECT_FLOAT_EQ(rig.life(), 0.93f);

  croc2.Bite(rig.player_object());  // far away: not attacking
  // Each crocodile has its own counter: this one writes 0 although the other has already counted
  // 1. A contact outside an attack pose is logged but not counted.
  EXPECT_EQ(lines.back(), "HitPlayer: 0");
  EXPECT_FLOAT_EQ(rig.life(), 0.93f);

  croc.Bite(rig.player_object());  // in the cool-down: no line
  // Two lines since the start, one from each crocodile; the contact in the cool-down added none.
  EXPECT_EQ(lines.size(), before + 2);
  rig.Run(0.6);
  croc.Bite(rig.player_object());
  // The ignored contact was not counted either, so the first crocodile goes from 1 to 2.
  EXPECT_EQ(lines.back(), "HitPlayer: 2");
  // Only the crocodiles write the line.
  HuntRig other(0, OneCreature("AnkyCollision"));
  other.BeginPlay();
  const size_t quiet = other.engine().log().lines().size();
  other.creature("Creature").Bite(other.player_object());
  EXPECT_EQ(other.engine().log().lines().size(), quiet);
}

}  // namespace
