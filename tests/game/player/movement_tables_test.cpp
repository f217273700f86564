// The animation tables of PlayerMovement and PlayerMovement1, row for row: joystick axes, held
// buttons and player flags go in through the scene's joystick, PlayerButton and
// PlayerCollision; the model's animation parameters come out.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/ui/joystick.h"
#include "game/player/player_button.h"
#include "game/player/player_collision.h"
#include "game/player/player_movement.h"
#include "game/player/player_movement1.h"
#include "game/screens/in_app_purchase.h"
#include "support/test_names.h"

namespace {

using engine::Animator;
using engine::Engine;
using engine::Scene;
using engine::SceneObject;

// Flags of a case, one letter each: A attack, S swim, W walk, C creep, E eat (PlayerButton),
// D death, water (PlayerCollision).
struct Flags {
  // Not a letter: the tables give the place its own column, so empty flags with water true mean
  // "in water, nothing pressed, alive".
  bool water = false;
  bool attack = false, swim = false, walk = false, creep = false, eat = false, death = false;
};

// Letters may come in any order and repeats change nothing. A letter outside the six is skipped
// without an error, so check the spelling of a new row. Example: "ASD" with water true gives
// water, attack, swim and death true, the other three false.
Flags Parse(const std::string& letters, bool water) {
  Flags f;
  f.water = water;
  for (char c : letters) {
    // The comparison binds tighter than |=, so a match raises the flag and a mismatch keeps what
    // an earlier letter set. A plain assignment would let the last letter wipe out the ones before
    // it.
    f.attack |= c == 'A';
    f.swim |= c == 'S';
    f.walk |= c == 'W';
    f.creep |= c == 'C';
    f.eat |= c == 'E';
    f.death |= c == 'D';
  }
  return f;
}

// The "Player" object with its model (an Animator), the joystick, the player state, and the
// movement component under test on the player.
template <class Movement>
struct TableScene {
  Engine engine;
  // The four pointers own nothing. They point at components of the scene loaded in the constructor
  // and hold only while that scene stays loaded.
  Animator* animator = nullptr;
  engine::Joystick* stick = nullptr;
  game::PlayerCollision* collision = nullptr;
  game::PlayerButton* buttons = nullptr;

  TableScene() {
    // The builder captures this to fill the pointers, so a TableScene must stay where it was
    // constructed; a copy or move would leave the registered builder writing to the old object.
    engine.registry().Register("T", [this](Scene& s) {
      s.Create("Fixed Joystick").Add<engine::Joystick>();
      SceneObject& state = s.Create("PlayerState");
      collision = &state.Add<game::PlayerCollision>();
      buttons = &state.Add<game::PlayerButton>();
      SceneObject& player = s.Create("Dino");
      // Name and tag differ here, so a lookup by the name "Player" would miss this object and only
      // the tag leads to it.
      player.set_tag("Player");
      // The Animator sits on a child, not on the player itself, and exists before the movement
      // component is added.
      animator = &player.AddChild("Model").Add<Animator>();
      player.Add<Movement>();
    });
    // The builder has to run inside this call: the next line reads the loaded scene, and the tests
    // use the pointers straight after construction.
    engine.LoadNow("T");
    stick = engine.scene()->Find("Fixed Joystick")->template Get<engine::Joystick>();
  }

  // Writes each input a row can vary, the false ones too, so nothing is left over from an earlier
  // call on the same scene. It stores inputs only; the tests look at the animator after a Frame.
  void Set(float h, float v, const Flags& f) {
    stick->set_pointer_axes({h, v});
    collision->isWaterTrigger = f.water;
    collision->isDeath = f.death;
    buttons->isAttack = f.attack;
    buttons->isSwimWalk = f.swim;
    buttons->isWalk = f.walk;
    buttons->isCreeping = f.creep;
    buttons->isEating = f.eat;
  }
  void Frame() { engine.RunFrame(1.0 / 60); }
};

// ---------------------------------------------------------------------------------------------
// PlayerMovement: one of five parameters true, or the death row.

const std::vector<std::string> kFive{"isIdle", "isWalk", "isRun", "isAttack", "isRunAttack"};

// The flags go through Parse. An expected value of "death" is no animator parameter: it stands for
// "isDeath" true with the five of kFive false.
struct Row0Case {
  const char* name;
  float h, v;
  bool water;
  const char* flags;
  const char* expected;  // the parameter set true, or "death"
};

class PlayerMovementTable : public ::testing::TestWithParam<Row0Case> {};

TEST_P(PlayerMovementTable, SetsTheRowsParameterAndClearsTheOtherFour) {
  const Row0Case& c = GetParam();
  // Both starts are needed. From all false, the expected parameter must be set; from all true, the
  // other four must be cleared. With a single start, a parameter that was left untouched could
  // match by chance.
  for (bool seed : {false, true}) {
    TableScene<game::PlayerMovement> s;
    for (const auto& name : kFive) s.animator->SetBool(name, seed);
    // Not seeded with the others: the component leaves "isDeath" alone outside the death row, so a
    // true start would stay true and fail the rows that expect no death.
    s.animator->SetBool("isDeath", false);
    s.Set(c.h, c.v, Parse(c.flags, c.water));
    s.Frame();
    const std::string expected = c.expected;
    const bool death = expected == "death";
    for (const auto& name : kFive) {
      // For "idle_land" this asks for true on "isIdle" and false on the rest. For a death row the
      // first half is false, so all five are expected false, whatever the seed.
      EXPECT_EQ(s.animator->GetBool(name), !death && name == expected) << name << " seed " << seed;
    }
    EXPECT_EQ(s.animator->GetBool("isDeath"), death) << "seed " << seed;
  }
}

// Extra letters in a row pin the priority between flags. "AWD" while moving on land gives
// "isRunAttack", so attack beats walk and death; "WD" gives "isWalk" on land but death in water.
// Without the extra letters a row would still pass but no longer check the order. Row names become
// test names as they stand, so they must be unique and use letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, PlayerMovementTable,
    ::testing::Values(
        // Moving, anywhere, attack.
        Row0Case{"moving_land_attack", 1.0f, 0.0f, false, "AWD", "isRunAttack"},
        Row0Case{"moving_water_attack", 0.0f, -0.3f, true, "ASD", "isRunAttack"},
        // Moving in water: swim or alive walks; dead without swim is the death row.
        Row0Case{"moving_water_swim", 0.5f, 0.5f, true, "S", "isWalk"},
        Row0Case{"moving_water_swim_dead", 0.5f, 0.5f, true, "SD", "isWalk"},
        Row0Case{"moving_water_alive", -1.0f, 0.0f, true, "", "isWalk"},
        Row0Case{"moving_water_walk_button", 0.2f, 0.0f, true, "W", "isWalk"},
        Row0Case{"moving_water_dead", 0.2f, 0.0f, true, "D", "death"},
        Row0Case{"moving_water_dead_walk_button", 0.2f, 0.0f, true, "WD", "death"},
        // Moving on land: walk button, then death, then walking anyway ("isRun" never).
        Row0Case{"moving_land_walk", 0.0f, 1.0f, false, "W", "isWalk"},
        Row0Case{"moving_land_walk_dead", 0.0f, 1.0f, false, "WD", "isWalk"},
        Row0Case{"moving_land_dead", 0.0f, 1.0f, false, "D", "death"},
        Row0Case{"moving_land_dead_swim_button", 0.0f, 1.0f, false, "SD", "death"},
        Row0Case{"moving_land_plain", 0.0f, 1.0f, false, "", "isWalk"},
        Row0Case{"moving_land_swim_button", 0.7f, -0.7f, false, "S", "isWalk"},
        // Idle.
        Row0Case{"idle_land_attack", 0.0f, 0.0f, false, "AWD", "isAttack"},
        Row0Case{"idle_water_attack", 0.0f, 0.0f, true, "ASD", "isAttack"},
        Row0Case{"idle_water_swim", 0.0f, 0.0f, true, "S", "isWalk"},
        Row0Case{"idle_water_swim_dead", 0.0f, 0.0f, true, "SD", "isWalk"},
        Row0Case{"idle_land_walk_in_place", 0.0f, 0.0f, false, "W", "isWalk"},
        Row0Case{"idle_land_walk_dead", 0.0f, 0.0f, false, "WD", "isWalk"},
        Row0Case{"idle_water_dead", 0.0f, 0.0f, true, "D", "death"},
        Row0Case{"idle_water_dead_walk_button", 0.0f, 0.0f, true, "WD", "death"},
        Row0Case{"idle_land_dead", 0.0f, 0.0f, false, "D", "death"},
        Row0Case{"idle_land_dead_swim_button", 0.0f, 0.0f, false, "SD", "death"},
        Row0Case{"idle_land", 0.0f, 0.0f, false, "", "isIdle"},
        Row0Case{"idle_water", 0.0f, 0.0f, true, "", "isIdle"},
        Row0Case{"idle_water_walk_button", 0.0f, 0.0f, true, "W", "isIdle"},
        Row0Case{"idle_land_swim_button", 0.0f, 0.0f, false, "S", "isIdle"},
        Row0Case{"idle_land_creep_and_eat_are_not_read", 0.0f, 0.0f, false, "CE", "isIdle"}),
    [](const auto& param) { return std::string(param.param.name); });

// One scene serves the whole sweep, so animator state carries over from one combination to the
// next. That is what lets the test see whether "isDeath" is cleared later.
TEST(PlayerMovementTable, NeverSetsRunAndNeverClearsDeath) {
  TableScene<game::PlayerMovement> s;
  // Every combination of stick, place and flags: "isRun" stays false, and after the first
  // death row "isDeath" stays true whatever follows.
  bool dead = false;
  // Six inputs, one bit each, give 64 combinations. Example: 48 is 32 + 16, a moving stick and
  // death on land with no button held. The first death row comes at 16, as the death bit is clear
  // below that.
  for (int bits = 0; bits < 64; ++bits) {
    Flags f;
    f.water = bits & 1;
    // The mask yields 0 or the bit's own value, here 2, and the conversion to bool makes any
    // nonzero value true.
    f.attack = bits & 2;
    f.swim = bits & 4;
    f.walk = bits & 8;
    f.death = bits & 16;
    const float h = (bits & 32) ? 0.4f : 0.0f;
    s.Set(h, 0.0f, f);
    s.Frame();
    EXPECT_FALSE(s.animator->GetBool("isRun")) << bits;
    int true_count = 0;
    for (const auto& name : kFive) true_count += s.animator->GetBool(name) ? 1 : 0;
    // Taken from the animator, not from f.death, because a button can beat death: 18 is attack
    // plus death and counts as an attack row. Once true it stays true for the rest of the sweep.
    dead = dead || s.animator->GetBool("isDeath");
    // At most one, not exactly one, since a death row leaves all five false.
    EXPECT_LE(true_count, 1) << bits;
    if (dead) {
      EXPECT_TRUE(s.animator->GetBool("isDeath")) << bits;
    }
  }
  // Guards the check inside the loop: had "isDeath" never been raised, that check would never have
  // run and the test would prove nothing about it.
  EXPECT_TRUE(dead);
}

TEST(PlayerMovementTable, FollowsTheFlagsEveryFrameWithoutCaching) {
  TableScene<game::PlayerMovement> s;
  s.Set(0.0f, 0.0f, Parse("", false));
  s.Frame();
  EXPECT_TRUE(s.animator->GetBool("isIdle"));
  // Changed directly, without Set, so the stick at rest and the place on land stay as they were
  // and the walk button alone explains the new row.
  s.buttons->isWalk = true;
  s.Frame();
  EXPECT_TRUE(s.animator->GetBool("isWalk"));
  EXPECT_FALSE(s.animator->GetBool("isIdle"));
  s.stick->set_pointer_axes({0.0f, 1.0f});
  // The walk button is still held, so this step also needs attack to win over walk.
  s.buttons->isAttack = true;
  s.Frame();
  EXPECT_TRUE(s.animator->GetBool("isRunAttack"));
  EXPECT_FALSE(s.animator->GetBool("isWalk"));
  // A hidden joystick reads 0: the idle rows apply again.
  s.stick->object().SetActive(false);
  // The stored axes are still {0, 1} and both buttons are still held, so hiding the stick is the
  // one change that can turn "isRunAttack" into "isAttack".
  s.Frame();
  EXPECT_TRUE(s.animator->GetBool("isAttack"));
  EXPECT_FALSE(s.animator->GetBool("isRunAttack"));
}

// ---------------------------------------------------------------------------------------------
// PlayerMovement1: each row names what it sets true and false; the rest keep their value.

const std::vector<std::string> kAll1{"isRun",        "isSwimTail", "isSwimLeg", "isIdle",
                                     "isSwimAttack", "isAttack",   "isWalk",    "isCreeping",
                                     "isEating",     "isDeath"};
// The parameters a death row clears. Of kAll1 it leaves out "isDeath", which the row sets true,
// and "isEating", which the row does not write and which must keep its value.
const std::vector<std::string> kDeathSet{"isRun",        "isSwimTail", "isSwimLeg", "isIdle",
                                         "isSwimAttack", "isAttack",   "isWalk",    "isCreeping"};

// A parameter has three possible outcomes: listed in on, listed in off, or listed in neither,
// which means the row must not touch it. The trigger comes last with a default, so rows that fire
// nothing can leave it out.
struct Row1Case {
  const char* name;
  float h, v;
  bool water;
  const char* flags;
  std::vector<std::string> on;   // set true; {"death"} for the death set
  std::vector<std::string> off;  // set false
  bool trigger = false;          // "isSwimTrigger" fired
};

class PlayerMovement1Table : public ::testing::TestWithParam<Row1Case> {};

TEST_P(PlayerMovement1Table, WritesTheRowsParametersAndKeepsTheRest) {
  const Row1Case& c = GetParam();
  // Holds an entry only for what the row writes; a missing entry is what marks a parameter as
  // kept.
  std::map<std::string, bool> wanted;
  // Compares the whole list, so "death" must stand alone in it. The off list is not read in this
  // branch.
  if (c.on == std::vector<std::string>{"death"}) {
    for (const auto& name : kDeathSet) wanted[name] = false;
    wanted["isDeath"] = true;
  } else {
    for (const auto& name : c.on) wanted[name] = true;
    for (const auto& name : c.off) wanted[name] = false;
  }
  // Two starts catch an unwanted write in either direction: a parameter the row should leave alone
  // must come out false after false and true after true.
  for (bool seed : {false, true}) {
    TableScene<game::PlayerMovement1> s;
    // "isDeath" is seeded too, unlike in the PlayerMovement table, so the rows that do not write
    // it prove that it is kept.
    for (const auto& name : kAll1) s.animator->SetBool(name, seed);
    s.Set(c.h, c.v, Parse(c.flags, c.water));
    s.Frame();
    for (const auto& name : kAll1) {
      auto it = wanted.find(name);
      // Example, "moving_land_walk" from seed true: "isWalk" must be true, "isIdle" and "isRun"
      // false, and "isCreeping", which is not in the map, must still be true.
      const bool expected = it == wanted.end() ? seed : it->second;
      EXPECT_EQ(s.animator->GetBool(name), expected) << name << " seed " << seed;
    }
    const auto& counts = s.animator->trigger_counts();
    const auto fired = counts.find("isSwimTrigger");
    // A trigger that has not fired may have no entry, so a missing one counts as 0. The scene is
    // new for each seed and runs one frame, so a firing row must give exactly 1.
    EXPECT_EQ(fired == counts.end() ? 0 : fired->second, c.trigger ? 1 : 0);
  }
}

using V = std::vector<std::string>;
// Shared by the four death rows; the test swaps it for the full death set.
const V kDeath{"death"};

// As in the first table, the extra letters fix the order. "CED" idle in water gives "isCreeping",
// so creep beats eat and death; "DWE" moving in water gives the death set, so walk and eat do not
// hold death back there.
INSTANTIATE_TEST_SUITE_P(
    Rows, PlayerMovement1Table,
    ::testing::Values(
        // Moving in water.
        Row1Case{"moving_water_attack",
                 1.0f,
                 0.0f,
                 true,
                 "ASCD",
                 {"isSwimAttack"},
                 {"isSwimTail", "isSwimLeg", "isIdle", "isRun"},
                 true},
        Row1Case{
            "moving_water_swim", 0.0f, 1.0f, true, "SCD", {"isSwimLeg"}, {"isSwimTail", "isIdle"}},
        Row1Case{"moving_water_creep",
                 0.3f,
                 0.3f,
                 true,
                 "CD",
                 {"isCreeping"},
                 {"isSwimTail", "isIdle", "isRun"}},
        Row1Case{"moving_water_dead", -1.0f, 0.0f, true, "DWE", kDeath, {}},
        Row1Case{"moving_water_plain",
                 0.0f,
                 -1.0f,
                 true,
                 "WE",
                 {"isSwimTail"},
                 {"isSwimLeg", "isIdle", "isRun", "isSwimAttack", "isCreeping"}},
        // Moving on land.
        Row1Case{"moving_land_attack",
                 1.0f,
                 0.0f,
                 false,
                 "ACWD",
                 {"isAttack"},
                 {"isSwimTail", "isIdle", "isRun"}},
        Row1Case{"moving_land_creep",
                 1.0f,
                 0.0f,
                 false,
                 "CWD",
                 {"isCreeping"},
                 {"isSwimTail", "isIdle", "isRun"}},
        Row1Case{"moving_land_walk", 1.0f, 0.0f, false, "WD", {"isWalk"}, {"isIdle", "isRun"}},
        Row1Case{"moving_land_dead", 1.0f, 0.0f, false, "DSE", kDeath, {}},
        Row1Case{"moving_land_run",
                 0.0f,
                 0.2f,
                 false,
                 "SE",
                 {"isRun"},
                 {"isSwimTail", "isSwimLeg", "isIdle", "isSwimAttack", "isAttack", "isWalk",
                  "isCreeping"}},
        // Idle in water.
        Row1Case{"idle_water_attack", 0.0f, 0.0f, true, "ASCED", {"isSwimAttack"}, {"isIdle"}},
        Row1Case{
            "idle_water_swim", 0.0f, 0.0f, true, "SCED", {"isSwimLeg"}, {"isIdle", "isSwimTail"}},
        Row1Case{"idle_water_creep",
                 0.0f,
                 0.0f,
                 true,
                 "CED",
                 {"isCreeping"},
                 {"isSwimTail", "isIdle", "isRun"}},
        Row1Case{"idle_water_eat",
                 0.0f,
                 0.0f,
                 true,
                 "ED",
                 {"isEating"},
                 {"isSwimTail", "isIdle", "isRun"}},
        Row1Case{"idle_water_dead", 0.0f, 0.0f, true, "DW", kDeath, {}},
        Row1Case{"idle_water_plain",
                 0.0f,
                 0.0f,
                 true,
                 "W",
                 {"isIdle"},
                 {"isSwimAttack", "isSwimTail", "isRun", "isSwimLeg", "isCreeping", "isWalk",
                  "isEating"}},
        // Idle on land.
        Row1Case{"idle_land_attack", 0.0f, 0.0f, false, "ACWED", {"isAttack"}, {"isIdle", "isRun"}},
        Row1Case{"idle_land_creep",
                 0.0f,
                 0.0f,
                 false,
                 "CWED",
                 {"isCreeping"},
                 {"isSwimTail", "isIdle", "isRun"}},
        Row1Case{
            "idle_land_walk_in_place", 0.0f, 0.0f, false, "WED", {"isWalk"}, {"isRun", "isIdle"}},
        Row1Case{"idle_land_dead", 0.0f, 0.0f, false, "DS", kDeath, {}},
        Row1Case{"idle_land_plain",
                 0.0f,
                 0.0f,
                 false,
                 "S",
                 {"isIdle"},
                 {"isAttack", "isRun", "isSwimLeg", "isCreeping", "isWalk", "isEating"}},
        // Eating beats death on land: the death row asks for not eating.
        Row1Case{"idle_land_eat", 0.0f, 0.0f, false, "ED", {"isEating"}, {"isIdle", "isRun"}}),
    [](const auto& param) { return std::string(param.param.name); });

// The trigger needs attack, movement and water together, and it fires on each frame they hold, not
// just on entering the row: five frames must count 5, not 1.
TEST(PlayerMovement1Table, AttackWhileMovingInWaterFiresTheSwimTriggerEveryFrame) {
  TableScene<game::PlayerMovement1> s;
  s.Set(0.5f, 0.0f, Parse("A", true));
  for (int i = 0; i < 5; ++i) s.Frame();
  EXPECT_EQ(s.animator->trigger_counts().at("isSwimTrigger"), 5);
  // Other rows leave it alone.
  s.Set(0.0f, 0.0f, Parse("A", true));
  // Three frames without movement, then one on land: each drops one condition of the trigger. The
  // count is never reset, so it must still be 5 and reach 6 after one more frame with all
  // conditions met.
  for (int i = 0; i < 3; ++i) s.Frame();
  s.Set(0.5f, 0.0f, Parse("A", false));
  s.Frame();
  EXPECT_EQ(s.animator->trigger_counts().at("isSwimTrigger"), 5);
  s.Set(0.5f, 0.0f, Parse("A", true));
  s.Frame();
  EXPECT_EQ(s.animator->trigger_counts().at("isSwimTrigger"), 6);
}

TEST(PlayerMovement1Table, TheDeathSetIsRaisedAgainWheneverNoButtonRowComesFirst) {
  TableScene<game::PlayerMovement1> s;
  s.Set(1.0f, 0.0f, Parse("D", false));
  s.Frame();
  EXPECT_TRUE(s.animator->GetBool("isDeath"));
  s.Set(1.0f, 0.0f, Parse("DA", false));
  s.Frame();
  EXPECT_TRUE(s.animator->GetBool("isAttack"));
  EXPECT_TRUE(s.animator->GetBool("isDeath"));  // never cleared here
  // Attack is released and the place changes, so a different death row runs. It has to clear the
  // "isAttack" left by the frame before.
  s.Set(0.0f, 0.0f, Parse("D", true));
  s.Frame();
  EXPECT_FALSE(s.animator->GetBool("isAttack"));
  EXPECT_TRUE(s.animator->GetBool("isDeath"));
}

// ---------------------------------------------------------------------------------------------
// PlayerMovement's step length per character.

struct StepCase {
  int character;
  float expected;
};

class StepLength : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepLength, ComesFromTheSelectedCharacterOrTheScene) {
  const StepCase& c = GetParam();
  // The selection is static and shared by the whole test program, so the old value is put back
  // once the frame has run; otherwise later tests would start with this case's character.
  const int saved = game::InAppurchase::count;
  game::InAppurchase::count = c.character;
  // Built by hand instead of with TableScene because the scene's own values must be in place
  // before the component's first frame. There is no joystick or player state, so that frame has to
  // manage without them.
  Engine e;
  game::PlayerMovement* movement = nullptr;
  e.registry().Register("T", [&](Scene& s) {
    SceneObject& player = s.Create("Dino");
    player.set_tag("Player");
    player.AddChild("Model").Add<Animator>();
    movement = &player.Add<game::PlayerMovement>();
    // Differs from 0.5, 0.75 and 1.0, so the result shows which source won. For characters 3, -1
    // and 7 it must survive unchanged.
    movement->moveSpeed = 0.6f;  // the scene's value
    movement->gravity = 3.0f;
  });
  e.LoadNow("T");
  e.RunFrame(1.0 / 60);
  game::InAppurchase::count = saved;
  EXPECT_EQ(movement->moveSpeed, c.expected);
  // Expected for all characters: the scene's 3.0 is replaced even where its moveSpeed is kept.
  EXPECT_EQ(movement->gravity, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Characters, StepLength,
                         ::testing::Values(StepCase{0, 0.5f}, StepCase{1, 0.75f}, StepCase{2, 1.0f},
                                           StepCase{3, 0.6f}, StepCase{-1, 0.6f},
                                           StepCase{7, 0.6f}),
                         [](const ::testing::TestParamInfo<StepCase>& case_info) {
                           // Character -1 would put a minus sign in the test name, which gtest
                           // does not accept, so the number goes through TestNameOf first.
                           return "character_" + testing_support::TestNameOf(
                                                     std::to_string(case_info.param.character));
                         });

}  // namespace
