// The distance check, table-driven: the 13 pose sets cell by cell as the game's design tables
// them (the clearing rule and every exception), and then every one of the 41 classes in every
// band and situation, as the animation parameters, `enemyAttack` and the target show it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "game/creatures/hunted_creatures.h"
#include "game/player/player_button.h"
#include "game/player/player_collision.h"
#include "game/screens/in_app_purchase.h"

namespace {

using game::PoseBand;
using game::PoseSituation;

// A cell as the design writes it: "isRun" alone follows the rule (every other parameter of the
// set false); "isWalk -isIdle" sets isWalk and clears only isIdle.
struct ExpectedSet {
  const char* name;
  // Compared with the game's list in order, so the order matters here. "isDeath" is left out
  // because the clearing rule sets the listed names false, and death must never be cleared.
  std::vector<std::string> parameters;
  // Rows and columns must follow the numeric values of PoseSituation and PoseBand, because the
  // test below casts its loop indices to those enums.
  const char* cells[4][4];  // [attacking, player dead, idle, dead][attack, jump, run, far]
};

// clang-format off
const std::vector<ExpectedSet> kExpected = {
  {"Anky", {"isAttack", "isIdle", "isRun", "isWalk"},
   {{"isAttack", "isAttack", "isRun", "isIdle"},
    {"isIdle", "isIdle", "isIdle", "isIdle"},
    {"isIdle", "isIdle", "isIdle", "isIdle"},
    {"isDeath", "isDeath", "isDeath", "isDeath"}}},
  {"Bear", {"isAttack", "isIdle", "isRun", "isWalk"},
   {{"isAttack", "isAttack", "isRun", "isWalk"},
    {"isIdle", "isIdle", "isIdle", "isIdle"},
    {"isIdle", "isIdle", "isIdle", "isIdle"},
    {"isDeath", "isDeath", "isDeath", "isDeath"}}},
  {"Buffalo", {"isAttack", "isAttackRun", "isIdle", "isRun", "isMastticate"},
   {{"isAttack -isAttackRun -isIdle -isRun", "isAttackRun -isAttack -isIdle -isRun", "isRun",
     "isMastticate -isIdle"},
    {"isIdle -isAttack -isAttackRun -isRun", "isIdle -isAttack -isAttackRun -isRun", "isIdle",
     "isIdle"},
    {"isIdle -isAttack -isAttackRun -isRun", "isIdle -isAttack -isAttackRun -isRun", "isIdle",
     "isIdle -isMastticate"},
    {"isDeath -isAttack -isAttackRun -isRun", "isDeath -isAttack -isAttackRun -isRun",
     "isDeath -isAttack -isAttackRun -isMastticate -isRun", "isDeath -isIdle -isMastticate"}}},
  {"Cheetah", {"isAttack", "isJump", "isRun", "isWalk", "isIdle"},
   {{"isAttack -isJump -isRun", "isJump -isAttack -isRun", "isRun -isAttack -isJump -isWalk",
     "isWalk -isIdle"},
    {"isIdle -isAttack -isJump -isRun", "isIdle -isAttack -isJump -isRun",
     "isIdle -isAttack -isJump -isRun", "isIdle -isAttack -isJump -isRun"},
    {"isIdle -isAttack -isJump -isRun", "isIdle -isAttack -isJump -isRun",
     "isIdle -isAttack -isJump -isRun", "isIdle -isWalk"},
    {"isDeath -isAttack -isJump -isRun", "isDeath -isAttack -isJump -isRun",
     "isDeath -isAttack -isJump -isRun -isWalk", "isDeath -isIdle -isWalk"}}},
  {"Comp", {"isAttack", "isRunAttack", "isRun", "isWalk", "isIdle"},
   {{"isAttack", "isRunAttack", "isRun", "isIdle"},
    {"isIdle", "isIdle", "isIdle", "isIdle"},
    {"isIdle", "isIdle", "isIdle", "isIdle"},
    {"isDeath -isAttack -isRun -isRunAttack -isWalk", "isDeath", "isDeath", "isDeath"}}},
  {"Crocodile", {"isAttack", "isRun", "isIdle"},
   {{"isAttack", "isRun", "isRun", "isIdle"},
    {"isIdle", "isIdle", "isIdle", "isIdle"},
    {"isIdle", "isIdle", "isIdle", "isIdle"},
    {"isDeath -isAttack -isRun", "isDeath -isAttack -isRun", "isDeath -isAttack -isRun",
     "isDeath -isIdle"}}},
  {"Dilo", {"isAttack", "isRunAttack", "isRun", "isWalk", "isIdle"},
   {{"isAttack", "isRunAttack", "isRun", "isIdle"},
    {"isIdle", "isIdle", "isIdle", "isIdle"},
    {"isIdle", "isIdle", "isIdle", "isIdle"},
    {"isDeath", "isDeath", "isDeath", "isDeath"}}},
  {"Dime", {"isAttack", "isRunAttack", "isRun", "isWalk", "isIdle"},
   {{"isAttack", "isRunAttack", "isWalk", "isIdle"},
    {"isIdle", "isIdle", "isIdle", "isIdle"},
    {"isIdle", "isIdle", "isIdle", "isIdle"},
    {"isDeath -isAttack -isRun -isRunAttack -isWalk", "isDeath", "isDeath", "isDeath"}}},
  {"Elephant", {"isAttack", "isAttackRun", "isRun", "isWalk", "isIdle"},
   {{"isAttack", "isAttackRun", "isRun", "isWalk"},
    {"isIdle", "isIdle", "isIdle", "isIdle"},
    {"isIdle", "isIdle", "isIdle", "isIdle"},
    {"isDeath", "isDeath", "isDeath", "isDeath"}}},
  {"Giraffe", {"isAttack", "isDrinking", "isEating", "isRun", "isWalk"},
   {{"isAttack", "isAttack", "isRun", "isDrinking -isAttack -isEating -isRun"},
    {"isDrinking", "isDrinking", "isDrinking", "isDrinking"},
    {"isDrinking", "isDrinking", "isDrinking", "isDrinking"},
    {"isDeath", "isDeath", "isDeath", "isDeath"}}},
  {"Gorilla", {"isAttackBox", "isJump", "isRun", "isWalk", "isIdle"},
   {{"isAttackBox -isJump -isRun", "isJump -isAttackBox -isRun",
     "isRun -isAttackBox -isJump -isWalk", "isWalk -isIdle"},
    {"isIdle -isAttackBox -isJump -isRun", "isIdle -isAttackBox -isJump -isRun",
     "isIdle -isAttackBox -isJump -isRun", "isIdle -isAttackBox -isJump -isRun"},
    {"isIdle -isAttackBox -isJump -isRun", "isIdle -isAttackBox -isJump -isRun",
     "isIdle -isAttackBox -isJump -isRun", "isIdle -isWalk"},
    {"isDeath -isAttackBox -isJump -isRun", "isDeath -isAttackBox -isJump -isRun",
     "isDeath -isAttackBox -isJump -isRun -isWalk", "isDeath -isIdle -isWalk"}}},
  {"Lion", {"isAttack", "isJump", "isRun", "isWalk", "isIdle", "isRoaring"},
   {{"isAttack -isJump -isRun", "isJump -isAttack -isRun", "isRun -isAttack -isJump -isWalk",
     "isWalk -isIdle"},
    {"isRoaring -isAttack -isIdle -isJump -isRun", "isRoaring -isAttack -isIdle -isJump -isRun",
     "isRoaring -isAttack -isIdle -isJump -isRun", "isRoaring -isAttack -isIdle -isJump -isRun"},
    {"isIdle -isAttack -isJump -isRun", "isIdle -isAttack -isJump -isRun",
     "isIdle -isAttack -isJump -isRun", "isIdle -isWalk"},
    {"isDeath -isAttack -isJump -isRun", "isDeath -isAttack -isJump -isRun",
     "isDeath -isAttack -isJump -isRun -isWalk", "isDeath -isIdle -isWalk"}}},
  {"Ptera", {"isAttack", "isFly", "isIdle", "isRun"},
   {{"isAttack", "isAttack", "isFly", "isIdle"},
    {"isIdle", "isIdle", "isIdle", "isIdle"},
    {"isIdle", "isIdle", "isIdle", "isIdle"},
    {"isDeath", "isDeath", "isDeath", "isDeath"}}},
};

// Each class and its pose set, as the member table names them.
const std::map<std::string, std::string> kPoseSetOfClass = {
  {"AnkyCollision", "Anky"}, {"AnkyCollision1", "Anky"}, {"BearCollision", "Bear"},
  {"BuffaloCollision1", "Buffalo"}, {"BullCollision", "Buffalo"}, {"CheetahCollision", "Cheetah"},
  {"CompCollision", "Comp"}, {"CompCollision1", "Comp"}, {"CompCollision2", "Comp"},
  {"CrocodileCollision1", "Crocodile"}, {"CrocodileCollision2", "Crocodile"},
  {"DiloCollision", "Dilo"}, {"DiloCollision1", "Dilo"}, {"DiloCollision2", "Dilo"},
  {"DimeCollision", "Dime"}, {"DimeCollision1", "Dime"}, {"DimeCollision2", "Dime"},
  {"ElephantCollision", "Elephant"}, {"GiraffeCollision1", "Giraffe"},
  {"GiraffeCollision2", "Giraffe"}, {"GorillaCollision", "Gorilla"}, {"HippoCollision", "Bear"},
  {"HyenaCollision", "Cheetah"}, {"HyenaCollision1", "Cheetah"}, {"HyenaCollision2", "Cheetah"},
  {"LionCollision", "Lion"}, {"LionessCollision", "Lion"}, {"LionessCollision1", "Lion"},
  {"OviCollision", "Comp"}, {"OviCollision1", "Comp"}, {"PteraCollision", "Ptera"},
  {"PteraCollision1", "Ptera"}, {"RaptorCollision", "Comp"}, {"RaptorCollision1", "Comp"},
  {"RhinoCollision", "Bear"}, {"StegCollision", "Dime"}, {"StegCollision1", "Dime"},
  {"StegCollision2", "Dime"}, {"TigerCollision", "Cheetah"}, {"TricCollision", "Comp"},
  {"TricCollision1", "Comp"},
};
// clang-format on

struct Cell {
  std::string on;
  // A set, so a comparison looks at which parameters are cleared and not at the order in which the
  // game lists them.
  std::set<std::string> off;
};

// Turns a cell's text into what it sets and what it clears. "isWalk -isIdle" gives on = isWalk and
// off = {isIdle}; a bare "isRun" in the Anky set gives off = {isAttack, isIdle, isWalk}.
Cell Expand(const ExpectedSet& set, const std::string& text) {
  std::istringstream in(text);
  Cell cell;
  in >> cell.on;
  std::string word;
  bool listed = false;
  while (in >> word) {
    // Drops the leading minus. Every word after the first must carry one, or its first letter
    // would be lost.
    cell.off.insert(word.substr(1));
    listed = true;
  }
  // One listed exception is enough to switch the general rule off for the cell; the two are never
  // mixed.
  if (!listed) {
    for (const std::string& p : set.parameters) {
      // The parameter being set is itself in the set's list, so it has to be skipped here.
      if (p != cell.on) cell.off.insert(p);
    }
  }
  return cell;
}

const ExpectedSet& ExpectedNamed(const std::string& name) {
  for (const ExpectedSet& s : kExpected) {
    if (name == s.name) return s;
  }
  // The function returns a reference and so has nothing to give back for an unknown name. A gtest
  // ASSERT needs a void function; the exception makes the calling test fail instead.
  throw std::runtime_error("no expected pose set " + name);
}

TEST(PoseSets, EveryCellOfEverySetAsTabled) {
  // Equal sizes first, because the loop uses one index bound for both tables.
  ASSERT_EQ(game::kPoseSets.size(), kExpected.size());
  for (size_t i = 0; i < kExpected.size(); ++i) {
    const game::PoseSet& actual = game::kPoseSets[i];
    // Looked up by the name in the game's own entry, so the two tables may list their sets in
    // different orders.
    const ExpectedSet& expected = ExpectedNamed(std::string(actual.name));
    // A set's id must equal its position, so that the id can serve as an index into the table.
    EXPECT_EQ(static_cast<size_t>(actual.id), i);
    std::vector<std::string> parameters;
    // Only the first parameter_count entries are read; the array may have room for more. The
    // cells' off lists are read by their count in the same way.
    for (int p = 0; p < actual.parameter_count; ++p) {
      parameters.emplace_back(actual.parameters[static_cast<size_t>(p)]);
    }
    EXPECT_EQ(parameters, expected.parameters) << actual.name;
    for (int s = 0; s < 4; ++s) {
      for (int b = 0; b < 4; ++b) {
        const game::PoseCell& cell =
            actual.cell(static_cast<PoseSituation>(s), static_cast<PoseBand>(b));
        const Cell want = Expand(expected, expected.cells[s][b]);
        std::set<std::string> off;
        for (int o = 0; o < cell.off_count; ++o) off.emplace(cell.off[static_cast<size_t>(o)]);
        EXPECT_EQ(std::string(cell.on), want.on)
            << actual.name << " situation " << s << " band " << b;
        EXPECT_EQ(off, want.off) << actual.name << " situation " << s << " band " << b;
      }
    }
  }
}

// With no cell clearing it, a death pose once set stays true through every later distance check,
// whatever band or situation follows. The lion's roar keeps to the same rule.
TEST(PoseSets, DeathIsOnlySetTrueAndTheLionNeverStopsRoaring) {
  for (const game::PoseSet& set : game::kPoseSets) {
    for (const auto& row : set.cells) {
      for (const game::PoseCell& cell : row) {
        EXPECT_FALSE(cell.Clears("isDeath")) << set.name;
        if (set.name == "Lion") {
          EXPECT_FALSE(cell.Clears("isRoaring"));
        }
      }
    }
  }
}

// --- The check itself, on every class -------------------------------------------------------

// The player at the origin; every class on its own object, with an animator.
class DistanceCheck : public ::testing::Test {
 protected:
  // Builds one scene with all the hunted classes in it. The tests then move one creature at a time
  // next to the character, and mostly call distCheck themselves instead of waiting for its timer.
  void SetUp() override {
    // This counter is class-wide and outlives a scene, so it is reset to keep an earlier test from
    // affecting this one.
    game::InAppurchase::count = 0;
    engine_.registry().Register("T", [this](engine::Scene& s) {
      player_ = &s.Create("Player");
      player_->set_tag("Player");
      collision_ = &player_->Add<game::PlayerCollision>();
      buttons_ = &s.Create("PlayerButton").Add<game::PlayerButton>();
      for (const game::CreatureMember& m : game::kHuntedMembers) {
        engine::SceneObject& o = s.Create(std::string(m.class_name));
        // Parked far beyond the default run radius of 24, so a creature does not notice the
        // character until a test moves it closer.
        o.set_position({500.0f, 0.0f, 0.0f});
        o.Add<engine::Animator>();
        game::HuntedCreature* c = game::AddHuntedCreature(o, m.class_name);
        // Player is the character the distance is measured to; Player1 is the chase target, and
        // null there means that nothing is being chased.
        c->Player = {player_};
        c->Player1 = {nullptr};
        // Kept in member table order, which is why tests can pick a class by index. They assert
        // the class name first, so a reordered table stops them at once.
        creatures_.push_back(c);
      }
    });
    engine_.LoadNow("T");
    // One frame gets the first check over with while the creatures are still parked at 500 units.
    engine_.RunFrame(1.0 / 60);
  }

  engine::Engine engine_;
  engine::SceneObject* player_ = nullptr;
  game::PlayerCollision* collision_ = nullptr;
  game::PlayerButton* buttons_ = nullptr;
  // Plain pointers to components that live in the scene; they hold only as long as that scene
  // stays loaded.
  std::vector<game::HuntedCreature*> creatures_;
};

// Every name the animator might hold, set to `value`.
void Prefill(engine::Animator& a, const ExpectedSet& set, bool value) {
  for (const std::string& p : set.parameters) a.SetBool(p, value);
  // Set separately because "isDeath" is not among a set's listed parameters.
  a.SetBool("isDeath", value);
}

// Tries 41 classes at 8 distances, in 6 situations and from 2 starting states, 3936 checks in all.
// Each starts from a known state and compares the animator's whole parameter map, so a stray write
// to another parameter fails as well.
TEST_F(DistanceCheck, EveryClassInEveryBandAndSituation) {
  struct Band {
    float distance;
    int band;  // 0..3, -1 for the boundary
  };
  // With the default radii 4, 6 and 24; the edges fall in the next band out.
  const Band bands[] = {{2.0f, 0},  {4.0f, 1},  {5.0f, 1},   {6.0f, 2},
                        {10.0f, 2}, {30.0f, 3}, {100.0f, 3}, {24.0f, -1}};
  struct Situation {
    const char* name;
    bool player_dead, dead, idle;
    int row;
  };
  // The rows also fix which condition wins when several hold: the character's death comes before
  // the creature's own, and the creature's death before its idle state.
  const Situation situations[] = {
      {"attacking", false, false, false, 0},
      {"player dead", true, false, false, 1},
      {"player dead and dead", true, true, true, 1},
      {"idle", false, false, true, 2},
      {"dead", false, true, false, 3},
      {"dead and idle", false, true, true, 3},
  };
  ASSERT_EQ(creatures_.size(), 41u);
  for (game::HuntedCreature* c : creatures_) {
    const std::string cls(c->member().class_name);
    // at() throws for a class missing from the map, so a new class cannot slip through without an
    // expected pose set.
    const ExpectedSet& set = ExpectedNamed(kPoseSetOfClass.at(cls));
    engine::Animator& animator = *c->m_animator;
    for (const Band& band : bands) {
      // The character stands at the origin, so z alone is the distance.
      c->object().set_position({0.0f, 0.0f, band.distance});
      for (const Situation& s : situations) {
        // The flags are written directly and distCheck is called with no frame in between, so
        // nothing but the check can change what is compared.
        collision_->isDeath = s.player_dead;
        c->enemyDeath = s.dead;
        c->enemyIdle = s.idle;
        // Both starting values are needed: from all true one sees what a cell clears, from all
        // false what it sets. A parameter the cell does not name must keep its value both times.
        for (bool prefill : {true, false}) {
          const std::string where = cls + " at " + std::to_string(band.distance) + ", " + s.name +
                                    (prefill ? ", all true before" : ", all false before");
          Prefill(animator, set, prefill);
          // Starts opposite to the prefill, so both old values are tried and a check that forgot
          // to write the flag would be caught.
          c->enemyAttack = !prefill;
          // Cleared each time, because a target left over from a run-band case would otherwise
          // carry over into the next one.
          c->Player1 = {nullptr};
          // A copy, not a reference, so it keeps the state from before the check.
          const std::map<std::string, bool> before = animator.bools();
          c->distCheck();

          // At exactly 24 neither the run band nor the far band applies: the pose, the attack flag
          // and the target must all stay as they were.
          if (band.band < 0) {
            EXPECT_EQ(animator.bools(), before) << where;
            EXPECT_EQ(c->enemyAttack, !prefill) << where << ": the boundary keeps enemyAttack";
            EXPECT_EQ(c->Player1[0], nullptr) << where;
            continue;
          }
          const Cell cell = Expand(set, set.cells[s.row][band.band]);
          // Starts from the old state, so that unnamed parameters are expected to stay. For a bull
          // attacking at 30 with all true before, the cell "isMastticate -isIdle" clears only
          // isIdle; isAttack, isAttackRun, isRun and isDeath stay true.
          std::map<std::string, bool> expected = before;
          for (const std::string& o : cell.off) expected[o] = false;
          expected[cell.on] = true;
          EXPECT_EQ(animator.bools(), expected) << where;

          const bool attacking = s.row == 0;
          // Both the attack band and the jump band count as attacking, since the creature can bite
          // in either; elsewhere the check must write false and not just leave the flag alone.
          EXPECT_EQ(c->enemyAttack, attacking && band.band <= 1) << where;
          // Only the run band picks a target. In the closer bands the check leaves the null set
          // above, so being near is not enough to start a chase.
          EXPECT_EQ(c->Player1[0], attacking && band.band == 2 ? player_ : nullptr) << where;
        }
      }
    }
    collision_->isDeath = false;
    c->enemyDeath = false;
    c->enemyIdle = false;
  }
}

// The target is dropped only when range1 is greater than the run radius and the distance is
// greater than range1. With range1 = 30, 29.9 keeps it and 30.5 drops it; with range1 = 24 even
// 100 keeps it, because 24 is not beyond the radius of 24.
TEST_F(DistanceCheck, AChaseEndsOnlyBeyondTheGiveUpDistance) {
  game::HuntedCreature& anky = *creatures_[0];
  ASSERT_EQ(anky.member().class_name, "AnkyCollision");
  struct Case {
    float distance;
    int range1;
    bool kept;
  };
  // A give-up distance not beyond the run radius (the default 0 too) never gives up; the
  // boundary itself writes nothing and keeps the target.
  for (const Case c : {Case{24.0f, 30, true}, Case{29.9f, 30, true}, Case{30.5f, 30, false},
                       Case{100.0f, 30, false}, Case{100.0f, 0, true}, Case{100.0f, 24, true},
                       Case{100.0f, 1000, true}}) {
    anky.range1 = c.range1;
    // Each case starts in the middle of a chase, since the case before may have ended it.
    anky.Player1 = {player_};
    anky.object().set_position({0.0f, 0.0f, c.distance});
    anky.distCheck();
    EXPECT_EQ(anky.Player1[0] != nullptr, c.kept) << c.distance << " range1 " << c.range1;
  }
  // The last case still has its target at 100 units, yet the creature shows its far pose: keeping
  // the target and choosing the pose are separate decisions.
  EXPECT_TRUE(anky.m_animator->GetBool("isIdle"));
}

// The distances bracket each notice range: a walking character is seen at 14 but not at 20, a
// creeping one at 9 but not at 14. Otherwise 20 is close enough.
TEST_F(DistanceCheck, AWalkingOrCreepingCharacterIsNoticedNearer) {
  game::HuntedCreature& anky = *creatures_[0];
  ASSERT_EQ(anky.member().class_name, "AnkyCollision");
  game::PlayerButton* buttons = buttons_;
  struct Case {
    bool walk;
    bool creep;
    float distance;
    bool noticed;
  };
  for (const Case c : {Case{false, false, 20.0f, true}, Case{true, false, 20.0f, false},
                       Case{true, false, 14.0f, true}, Case{false, true, 14.0f, false},
                       Case{false, true, 9.0f, true}}) {
    buttons->isWalk = c.walk;
    buttons->isCreeping = c.creep;
    // The shorter ranges matter only for a creature that is not yet chasing, so the target has to
    // be empty before each case.
    anky.Player1 = {nullptr};
    anky.object().set_position({0.0f, 0.0f, c.distance});
    anky.distCheck();
    EXPECT_EQ(anky.Player1[0] != nullptr, c.noticed)
        << c.distance << (c.walk ? " walking" : "") << (c.creep ? " creeping" : "");
    // Unnoticed it shows its far pose; noticed, it runs.
    EXPECT_EQ(anky.m_animator->GetBool("isRun"), c.noticed) << c.distance;
  }
  // Once noticed, a creeping character is still chased in the run band.
  buttons->isWalk = false;
  buttons->isCreeping = true;
  // A creeping character went unnoticed even at 14, so at 20 the target can remain only because it
  // was there before the check.
  anky.Player1 = {player_};
  anky.object().set_position({0.0f, 0.0f, 20.0f});
  anky.distCheck();
  EXPECT_EQ(anky.Player1[0], player_);
  buttons->isCreeping = false;
}

TEST_F(DistanceCheck, RadiiSetPerInstanceMoveTheBandsAndAnEmptyJumpBand) {
  game::HuntedCreature& bull = *creatures_[4];
  ASSERT_EQ(bull.member().class_name, "BullCollision");
  // The attack radius not below the jump radius leaves no jump band: 5 strikes.
  bull.EnemyDistanceAttack = 7.0f;
  bull.object().set_position({0.0f, 0.0f, 5.0f});
  bull.distCheck();
  EXPECT_TRUE(bull.m_animator->GetBool("isAttack"));
  EXPECT_FALSE(bull.m_animator->GetBool("isAttackRun"));
  EXPECT_TRUE(bull.enemyAttack);
  // A wider notice radius: 30 is now the run band.
  bull.EnemyDistanceRun = 40.0f;
  bull.object().set_position({0.0f, 0.0f, 30.0f});
  bull.distCheck();
  EXPECT_TRUE(bull.m_animator->GetBool("isRun"));
  EXPECT_EQ(bull.Player1[0], player_);
}

TEST_F(DistanceCheck, TheCheckRunsAtStartAndEveryHalfSecond) {
  game::HuntedCreature& anky = *creatures_[0];
  // Only the position changes here; the creature must notice it through its own timer, as this
  // test never calls distCheck.
  anky.object().set_position({0.0f, 0.0f, 10.0f});
  // Fewer than 0.5 s on, the run band has not been seen yet.
  for (int i = 0; i < 20; ++i) engine_.RunFrame(1.0 / 60);
  // With the frame from the set-up, 21 frames have passed, about 0.35 s.
  EXPECT_EQ(anky.Player1[0], nullptr);
  // Ten more make 31 frames, about 0.52 s, just past the second check.
  for (int i = 0; i < 10; ++i) engine_.RunFrame(1.0 / 60);
  EXPECT_EQ(anky.Player1[0], player_);
  EXPECT_TRUE(anky.m_animator->GetBool("isRun"));
}

TEST(HuntedClasses, LookupsByClassFindEachOneAndTheStartPose) {
  engine::Engine e;
  e.registry().Register("T", [](engine::Scene& s) {
    for (const game::CreatureMember& m : game::kHuntedMembers) {
      engine::SceneObject& o = s.Create(std::string(m.class_name));
      o.Add<engine::Animator>();
      ASSERT_NE(game::AddHuntedCreature(o, m.class_name), nullptr);
    }
    // An unknown class name must give null and not a creature of some other class.
    EXPECT_EQ(game::AddHuntedCreature(s.Create("x"), "SpinoCollision"), nullptr);
  });
  e.LoadNow("T");
  engine::Scene& s = *e.scene();
  // All the classes share one base, so these lookups show that a search by exact class does not
  // stop at the first hunted creature it meets.
  EXPECT_EQ(&s.FindFirst<game::DimeCollision1>()->object(), s.Find("DimeCollision1"));
  EXPECT_EQ(&s.FindFirst<game::AnkyCollision>()->object(), s.Find("AnkyCollision"));
  EXPECT_EQ(&s.FindFirst<game::HyenaCollision2>()->object(), s.Find("HyenaCollision2"));
  int idle = 0;
  for (const game::CreatureMember& m : game::kHuntedMembers) {
    // Here the search is by the base class, which must find whichever derived class the object
    // carries.
    auto* c = s.Find(std::string(m.class_name))->Get<game::HuntedCreature>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->member().class_name, m.class_name);
    EXPECT_EQ(c->EnemyDistanceRun, 24.0f);
    EXPECT_EQ(c->EnemyDistanceJump, 6.0f);
    EXPECT_EQ(c->EnemyDistanceAttack, 4.0f);
    // No frame has been run since loading and the scene has no character, so an idle pose seen
    // here comes from creation and not from a timed distance check.
    const bool shows_idle = c->m_animator->GetBool("isIdle");
    EXPECT_EQ(shows_idle, m.idle_at_creation) << m.class_name;
    idle += shows_idle ? 1 : 0;
  }
  // Fixes the total as well, because the loop compares each class only with its own table entry
  // and would accept a flag changed there.
  EXPECT_EQ(idle, 22);
  // Each species' own field names reach the one life image.
  auto* anky = s.FindFirst<game::AnkyCollision>();
  // ankyLife is written under its species' name and read back through the common life_image(),
  // which must return the same pointer.
  engine::Image image;
  anky->ankyLife = &image;
  EXPECT_EQ(anky->life_image(), &image);
}

// Guards the table against a quiet edit: the classes of routine B are compared by name, the two
// additions only by how many classes have them.
TEST(HuntedClasses, MemberTableTotalsAndTheClassesOfRoutineB) {
  std::set<std::string> routine_b;
  int pack = 0, counters = 0;
  for (const game::CreatureMember& m : game::kHuntedMembers) {
    if (m.end_routine == game::EndRoutine::kB) routine_b.emplace(m.class_name);
    pack += m.addition == game::MemberAddition::kPack ? 1 : 0;
    counters += m.addition == game::MemberAddition::kBiteCounter ? 1 : 0;
  }
  // Compared as a set, so the order of the member table does not matter, but a class too many or
  // too few does.
  const std::set<std::string> expected = {
      "BuffaloCollision1", "CheetahCollision", "CrocodileCollision1", "CrocodileCollision2",
      "GorillaCollision",  "HyenaCollision",   "HyenaCollision1",     "HyenaCollision2",
      "LionCollision",     "LionessCollision", "LionessCollision1",   "TigerCollision"};
  EXPECT_EQ(routine_b, expected);
  // The bite tests show these additions at work: the three hyena classes freeze their siblings,
  // and the two crocodile classes log their bites.
  EXPECT_EQ(pack, 3);
  EXPECT_EQ(counters, 2);
}

}  // namespace
