// Steering, every frame: chase, run away, go home, and the flags that stop it. The agent's
// destination reads back exactly what the steering set, so no navigation mesh is needed.
#include <gtest/gtest.h>

#include "game/creatures/hunted_test_rig.h"

namespace {

using hunt_test::HuntRig;

// Player1 is filled by hand, so the result does not wait on a range check. While playerHit is set,
// the destination is the target's position mirrored through the creature's own: 2 * (1, 0, 2) -
// (4, 0, 6) = (-2, 0, -2). Clearing the flag turns the very next frame back into a chase.
TEST(Steering, RunsAwayToThePointBeyondItselfWhileHit) {
  HuntRig rig(0, {{"AnkyCollision", "Anky", "Enemy", {1.0f, 0.0f, 2.0f}, 0}});
  rig.player_object().set_position({4.0f, 0.0f, 6.0f});
  auto& anky = rig.creature("Anky");
  anky.Player1 = {&rig.player_object()};
  anky.playerHit = true;
  rig.Frames(1);
  EXPECT_EQ(anky._agent->destination(), glm::vec3(-2.0f, 0.0f, -2.0f));
  EXPECT_EQ(game::RunAwayPoint({1, 0, 2}, {4, 0, 6}), glm::vec3(-2.0f, 0.0f, -2.0f));
  anky.playerHit = false;
  rig.Frames(1);
  EXPECT_EQ(anky._agent->destination(), glm::vec3(4.0f, 0.0f, 6.0f));
}

TEST(Steering, ChasesItsTargetEveryFrameEvenFarBehind) {
  HuntRig rig(0, {{"CompCollision", "Comp", "Enemy", {0.0f, 0.0f, 10.0f}, 2}});
  auto& comp = rig.creature("Comp");
  rig.Run(0.6);  // a check in the run band acquires the target
  ASSERT_EQ(comp.Player1[0], &rig.player_object());
  // Each jump is followed by a single frame, far less than the 0.6 s given to a range check, so
  // the destination has to follow the target by itself. From z = 10 the gaps along z are 15, 40
  // and 110.
  for (float z : {-5.0f, -30.0f, -100.0f}) {
    rig.player_object().set_position({3.0f, 0.0f, z});
    rig.Frames(1);
    EXPECT_EQ(comp._agent->destination(), glm::vec3(3.0f, 0.0f, z));
  }
  // Long enough for another check at the last gap: it sets the idle animation but leaves Player1
  // alone, so an idle creature can still be steering towards its target.
  rig.Run(0.6);
  EXPECT_EQ(comp.Player1[0], &rig.player_object()) << "the far band keeps the target";
  EXPECT_TRUE(comp.m_animator->GetBool("isIdle"));
}

TEST(Steering, PauseDeathAndTheWinnerStopIt) {
  struct Case {
    const char* what;
    void (*set)(game::HuntedCreature&, game::PlayerCollision&);
  };
  // The setters take both objects because the pause flag lives on the player while the two death
  // flags live on the creature.
  const Case cases[] = {
      {"paused", [](game::HuntedCreature&, game::PlayerCollision& p) { p.isPause = true; }},
      {"dead", [](game::HuntedCreature& c, game::PlayerCollision&) { c.enemyDeath = true; }},
      {"killed the player",
       [](game::HuntedCreature& c, game::PlayerCollision&) { c.playerDeath = true; }},
  };
  for (const Case& c : cases) {
    for (bool with_target : {true, false}) {
      HuntRig rig(0, {{"AnkyCollision", "Anky", "Enemy", {0.0f, 0.0f, 10.0f}, 0}});
      auto& anky = rig.creature("Anky");
      if (with_target) anky.Player1 = {&rig.player_object()};
      rig.Frames(1);
      // This point is neither home (0, 0, 10), nor the player's new place (1, 0, 1), nor the
      // run-away point (-1, 0, 19), so steering of any kind would overwrite it.
      anky._agent->set_destination({7.0f, 0.0f, 7.0f});
      c.set(anky, rig.player());
      rig.player_object().set_position({1.0f, 0.0f, 1.0f});
      // The hit is raised as well, to show that each stopping flag also wins over running away.
      anky.playerHit = true;
      rig.Frames(3);
      EXPECT_EQ(anky._agent->destination(), glm::vec3(7.0f, 0.0f, 7.0f))
          << c.what << (with_target ? " with a target" : " without a target");
    }
  }
}

TEST(Steering, WithoutATargetItGoesHomeAndRunsAwayOnlyWhenAwayFromHome) {
  HuntRig rig(0, {{"AnkyCollision", "Anky", "Enemy", {0.0f, 0.0f, 40.0f}, 0}});
  auto& anky = rig.creature("Anky");
  // The rig's constructor has already run one frame, so the start position is recorded and the
  // first destination set by now.
  EXPECT_EQ(anky.startpos, glm::vec3(0.0f, 0.0f, 40.0f));
  EXPECT_EQ(anky._agent->destination(), anky.startpos) << "goes home from the first frame";

  // Already heading home: a hit does not send it running.
  anky.playerHit = true;
  rig.Frames(2);
  EXPECT_EQ(anky._agent->destination(), anky.startpos);

  // Heading elsewhere: a hit sends it away from the character, then it goes home again.
  anky._agent->set_destination({5.0f, 0.0f, 5.0f});
  rig.Frames(1);
  // The creature stands at z = 40 and the character at the origin, so mirroring gives 2 * 40 - 0 =
  // 80.
  EXPECT_EQ(anky._agent->destination(), glm::vec3(0.0f, 0.0f, 80.0f));
  anky.playerHit = false;
  rig.Frames(1);
  EXPECT_EQ(anky._agent->destination(), anky.startpos);
  // Within 0.00001 counts as home.
  anky._agent->set_destination(anky.startpos + glm::vec3(0.000004f, 0.0f, 0.0f));
  anky.playerHit = true;
  rig.Frames(1);
  // The offset is kept exactly: the hit does not send the creature running, and the destination is
  // not snapped to startpos either.
  EXPECT_EQ(anky._agent->destination(), anky.startpos + glm::vec3(0.000004f, 0.0f, 0.0f));
}

TEST(Steering, BeyondItsGiveUpDistanceItLetsGoAndWalksHome) {
  HuntRig rig(0, {{"AnkyCollision", "Anky", "Enemy", {0.0f, 0.0f, 10.0f}, 0}});
  auto& anky = rig.creature("Anky");
  anky.range1 = 30;
  rig.Run(0.6);
  ASSERT_EQ(anky.Player1[0], &rig.player_object());
  // Out of the run radius but within the give-up distance: still chased.
  rig.player_object().set_position({0.0f, 0.0f, 38.0f});
  rig.Run(0.6);
  EXPECT_EQ(anky.Player1[0], &rig.player_object());
  rig.player_object().set_position({0.0f, 0.0f, 41.0f});
  rig.Run(0.6);
  EXPECT_EQ(anky.Player1[0], nullptr);
  EXPECT_EQ(anky._agent->destination(), glm::vec3(0.0f, 0.0f, 10.0f));
}

}  // namespace
