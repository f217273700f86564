// The six grazing animals on scenes built by hand (no navigation mesh: an agent then holds its
// place and keeps the destination exactly as set): their start poses, which run flag moves
// them, the run-away point, and the water poses.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_agent.h"
#include "game/creatures/grazer_collision.h"
#include "game/player/player_collision.h"
#include "game/screens/in_app_purchase.h"

namespace {

using engine::SceneObject;
using game::GrazerCollision;
using game::PlayerCollision;
using Bools = std::map<std::string, bool>;

using AddFn = GrazerCollision& (*)(SceneObject&);
// Every instantiation has the signature of AddFn, so its address can sit in the table below. The
// new component comes back as its base class, which is how the tests handle all members alike.
template <class T>
GrazerCollision& AddAs(SceneObject& o) {
  return o.Add<T>();
}

// The members as the game's design tables them.
struct Member {
  // Has to equal the class_name in the game's own member table, because it is compared and looked
  // up there. It also becomes the test name suffix, so it must be unique and made of letters,
  // digits or underscores.
  const char* name;
  AddFn add;
  bool runs_on_run_fast1;  // GiraffeCollision; the others run on isRunFast
  // The Bools maps are compared as whole maps, so a parameter written in addition to the expected
  // ones fails the test just as a wrong value does.
  Bools start;
  Bools in_water;      // after entering a water zone, from the start poses
  Bools out_of_water;  // after leaving it again
  Bools left_only;     // after leaving a water zone it never entered
};

// The animator keeps what was written earlier, so a water row repeats the start poses and adds its
// own pair. The zebra starts with two entries, gains isJump true and isGallop false on entering,
// and has both flipped on leaving. The buffalo and giraffe rows repeat the start poses because
// water writes nothing for them.
const Member kMembers[] = {
    {"ZebraCollision",
     &AddAs<game::ZebraCollision>,
     false,
     {{"isIdle", false}, {"isEating", true}},
     {{"isIdle", false}, {"isEating", true}, {"isJump", true}, {"isGallop", false}},
     {{"isIdle", false}, {"isEating", true}, {"isJump", false}, {"isGallop", true}},
     {{"isIdle", false}, {"isEating", true}, {"isJump", false}, {"isGallop", true}}},
    {"BuffaloCollision",
     &AddAs<game::BuffaloCollision>,
     false,
     {{"isIdle", false}, {"isEating", true}},
     {{"isIdle", false}, {"isEating", true}},
     {{"isIdle", false}, {"isEating", true}},
     {{"isIdle", false}, {"isEating", true}}},
    {"CrocodileCollision",
     &AddAs<game::CrocodileCollision>,
     false,
     {{"isIdle", false}, {"isEating", true}},
     {{"isIdle", false}, {"isEating", true}, {"isSwimTail", true}, {"isRun", false}},
     {{"isIdle", false}, {"isEating", true}, {"isSwimTail", false}, {"isRun", true}},
     {{"isIdle", false}, {"isEating", true}, {"isSwimTail", false}, {"isRun", true}}},
    {"GazelleCollision",
     &AddAs<game::GazelleCollision>,
     false,
     {},
     {{"isRunWithJump", true}, {"isRunFast", false}},
     {{"isRunWithJump", false}, {"isRunFast", true}},
     {{"isRunWithJump", false}, {"isRunFast", true}}},
    {"GiraffeCollision",
     &AddAs<game::GiraffeCollision>,
     true,
     {{"isDrinking", true}, {"isEating", false}},
     {{"isDrinking", true}, {"isEating", false}},
     {{"isDrinking", true}, {"isEating", false}},
     {{"isDrinking", true}, {"isEating", false}}},
    {"GorillaCollision1",
     &AddAs<game::GorillaCollision1>,
     false,
     {{"isIdle", false}, {"isEat", true}},
     {{"isIdle", false}, {"isEat", true}, {"isJump", true}, {"isRun", false}},
     {{"isIdle", false}, {"isEat", true}, {"isJump", false}, {"isRun", true}},
     {{"isIdle", false}, {"isEat", true}, {"isJump", false}, {"isRun", true}}},
};

// One grazing animal, the player's contact component and two characters (shop indices 0, 1).
struct Field {
  explicit Field(const Member& m, bool run_fast = false, bool run_fast1 = false) {
    // The lambda refers to the constructor's arguments, which is fine because LoadNow runs it
    // before the constructor returns. A later load of this scene would find those references dead.
    e.registry().Register("T", [&](engine::Scene& s) {
      SceneObject& player = s.Create("Player");
      player.set_tag("Player");
      playercol = &player.Add<PlayerCollision>();
      playercol->isRunFast = run_fast;
      playercol->isRunFast1 = run_fast1;
      characters[0] = &s.Create("Character0");
      characters[1] = &s.Create("Character1");
      characters[0]->set_position({4.0f, 0.0f, 6.0f});
      characters[1]->set_position({-10.0f, 0.0f, 2.0f});
      animal = &s.Create("Animal");
      animal->set_position({1.0f, 0.0f, 2.0f});
      // The animation state machine sits on the model, a child of the animal.
      animator = &animal->AddChild("Model").Add<engine::Animator>();
      agent = &animal->Add<engine::NavAgent>();
      grazer = &m.add(*animal);
      // The order matters: InAppurchase::count indexes this list, so 0 and 1 pick a character and
      // 2 is one past the end.
      grazer->Player = {characters[0], characters[1]};
      // Neither zone object gets a collider. The tests send the enter and leave events themselves,
      // and the tag tells the two apart.
      water = &s.Create("Lake");
      water->set_tag("WaterTrigger");
      other = &s.Create("Meadow");
      other->set_tag("AnimalRunFast");
    });
    e.LoadNow("T");
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.RunFrame(1.0 / 60);
  }
  // Owns the scene, and through it everything the raw pointers below refer to.
  engine::Engine e;
  PlayerCollision* playercol = nullptr;
  SceneObject* characters[2] = {};
  SceneObject* animal = nullptr;
  SceneObject* water = nullptr;
  SceneObject* other = nullptr;
  engine::Animator* animator = nullptr;
  engine::NavAgent* agent = nullptr;
  GrazerCollision* grazer = nullptr;
};

// The shop index is static and outlives a test, and some tests leave it at 1 or 2, so it is reset
// on both sides.
class Grazers : public ::testing::TestWithParam<Member> {
 protected:
  void SetUp() override { game::InAppurchase::count = 0; }
  void TearDown() override { game::InAppurchase::count = 0; }
};

TEST_P(Grazers, StartsInItsGrazingPoseAndFindsItsParts) {
  const Member& m = GetParam();
  Field f(m);
  // Loading alone runs no start code; the poses appear with the first frame.
  EXPECT_TRUE(f.animator->bools().empty()) << "nothing is written before it starts";
  f.Frames(1);
  EXPECT_EQ(f.animator->bools(), m.start);
  EXPECT_EQ(f.grazer->m_animator.get(), f.animator);
  EXPECT_EQ(f.grazer->_agent.get(), f.agent);
  EXPECT_EQ(f.grazer->playercol.get(), f.playercol);
  EXPECT_EQ(f.grazer->EnemyDistanceRun, 24.0f);
  EXPECT_EQ(f.grazer->member().class_name, m.name);
  // Compares addresses: the lookup must return the very table entry the component uses, not an
  // equal copy.
  EXPECT_EQ(game::FindGrazerMember(m.name), &f.grazer->member());
  // A lookup by class finds the member.
  EXPECT_EQ(f.e.scene()->FindFirst<GrazerCollision>(), f.grazer);
}

TEST_P(Grazers, WaterChangesTheGaitOfTheMembersThatWade) {
  const Member& m = GetParam();
  Field f(m);
  // The start poses have to be written first, since the expected water maps contain them.
  f.Frames(1);
  // Zones with other tags are ignored.
  f.animal->SendZoneEntered(*f.other);
  f.animal->SendZoneLeft(*f.other);
  EXPECT_EQ(f.animator->bools(), m.start);
  f.animal->SendZoneEntered(*f.water);
  EXPECT_EQ(f.animator->bools(), m.in_water);
  f.animal->SendZoneLeft(*f.water);
  EXPECT_EQ(f.animator->bools(), m.out_of_water);
}

// The exit handler does not depend on an earlier entry, so left_only equals out_of_water in every
// row.
TEST_P(Grazers, LeavingWaterItNeverEnteredStillWritesTheExitGait) {
  const Member& m = GetParam();
  Field f(m);
  f.Frames(1);
  f.animal->SendZoneLeft(*f.water);
  EXPECT_EQ(f.animator->bools(), m.left_only);
}

TEST_P(Grazers, RunsAwayFromTheSelectedCharacterOnlyWhileItsRunFlagIsSet) {
  const Member& m = GetParam();
  for (bool run_fast : {false, true}) {
    for (bool run_fast1 : {false, true}) {
      SCOPED_TRACE(std::string("isRunFast ") + (run_fast ? "on" : "off") + ", isRunFast1 " +
                   (run_fast1 ? "on" : "off"));
      // A fresh scene for each combination, because a destination once set stays and would leak
      // into the next case.
      Field f(m, run_fast, run_fast1);
      f.Frames(3);
      const bool runs = m.runs_on_run_fast1 ? run_fast1 : run_fast;
      EXPECT_EQ(f.agent->has_destination(), runs);
      if (runs) {
        // At (1, 0, 2) from the character at (4, 0, 6): the point beyond, as far again.
        EXPECT_EQ(f.agent->destination(), glm::vec3(-2.0f, 0.0f, -2.0f));
      }
    }
  }
}

TEST_P(Grazers, RenewsTheDestinationEveryFrameAndKeepsTheLastOneWhenTheFlagFalls) {
  const Member& m = GetParam();
  // Raises only the member's own flag: isRunFast1 for the giraffe, isRunFast for the rest.
  Field f(m, !m.runs_on_run_fast1, m.runs_on_run_fast1);
  f.Frames(1);
  EXPECT_EQ(f.agent->destination(), glm::vec3(-2.0f, 0.0f, -2.0f));
  // Without a mesh the animal is still at (1, 0, 2), now 1 east of the character, so the point
  // lies 1 further east at x = 2.
  f.characters[0]->set_position({0.0f, 0.0f, 2.0f});
  f.Frames(1);
  EXPECT_EQ(f.agent->destination(), glm::vec3(2.0f, 0.0f, 2.0f));
  // The selected character is the one at the shop index.
  game::InAppurchase::count = 1;
  // The second character is at x = -10, 11 west of the animal, which gives 1 + 11 = 12.
  f.Frames(1);
  EXPECT_EQ(f.agent->destination(), glm::vec3(12.0f, 0.0f, 2.0f));
  // The run flag falls (a kill clears isRunFast): the destination stays the last one.
  f.playercol->isRunFast = false;
  f.playercol->isRunFast1 = false;
  // Were the destination still renewed, it would become (-28, 0, -26).
  f.characters[1]->set_position({30.0f, 0.0f, 30.0f});
  f.Frames(5);
  EXPECT_EQ(f.agent->destination(), glm::vec3(12.0f, 0.0f, 2.0f));
}

TEST_P(Grazers, ASelectedIndexWithoutACharacterLeavesTheAgentAlone) {
  const Member& m = GetParam();
  // Both flags are up, so the missing character is the only thing that can keep the agent idle.
  Field f(m, true, true);
  game::InAppurchase::count = 2;
  f.Frames(3);
  EXPECT_FALSE(f.agent->has_destination());
}

INSTANTIATE_TEST_SUITE_P(Members, Grazers, ::testing::ValuesIn(kMembers),
                         [](const ::testing::TestParamInfo<Member>& param) {
                           return std::string(param.param.name);
                         });

TEST(GrazerMembers, TheTableHasTheSixClassesInOrder) {
  std::vector<std::string> names;
  for (const auto& m : game::GrazerMembers()) names.emplace_back(m.class_name);
  EXPECT_EQ(names, (std::vector<std::string>{"ZebraCollision", "BuffaloCollision",
                                             "CrocodileCollision", "GazelleCollision",
                                             "GiraffeCollision", "GorillaCollision1"}));
  // One character longer than a real entry, so a prefix match would be caught.
  EXPECT_EQ(game::FindGrazerMember("BuffaloCollision1"), nullptr)
      << "the hunted buffalo is not a grazer";
}

// The result is twice the animal's position minus the character's, height included: 2 * 1 - 3 = -1
// in the second case. When both stand on one spot it is that spot. Small whole numbers are exact
// in floats, so plain equality works.
TEST(RunAwayDestination, IsThePointBeyondAsFarAsTheCharacter) {
  EXPECT_EQ(game::grazing::RunAwayDestination({1, 0, 2}, {4, 0, 6}), glm::vec3(-2, 0, -2));
  EXPECT_EQ(game::grazing::RunAwayDestination({0, 1, 0}, {0, 3, 0}), glm::vec3(0, -1, 0));
  EXPECT_EQ(game::grazing::RunAwayDestination({5, 0, 5}, {5, 0, 5}), glm::vec3(5, 0, 5));
}

}  // namespace
