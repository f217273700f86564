/*
 * Turns one frame's input into animator writes by finding the first row that fits in one of two
 * ordered tables. A row joins a stick state and a place to a condition function, and Selects tests
 * all three, so priority lies in the row order: moving a row can change which animation wins. Each
 * Apply function gets its index from the Match function for its table and then writes that row.
 * The first table's writer sets its whole group of parameters on each call, while the second
 * touches just the names its row lists, so the rest depend on earlier frames.
 */
#include "game/player/player_movement_animation.h"

#include <array>
#include <string>

#include "engine/anim/animator.h"

namespace game {

namespace {

using Names = std::span<const std::string_view>;

// --- Conditions ---------------------------------------------------------------------------
bool Always(const MovementInput&) {
  return true;
}
bool Attack(const MovementInput& in) {
  return in.isAttack;
}
bool SwimWalk(const MovementInput& in) {
  return in.isSwimWalk;
}
bool Walk(const MovementInput& in) {
  return in.isWalk;
}
bool Creeping(const MovementInput& in) {
  return in.isCreeping;
}
bool Eating(const MovementInput& in) {
  return in.isEating;
}
bool Death(const MovementInput& in) {
  return in.isDeath;
}
// False just for a dead player without isSwimWalk, which is the case the death row below it in the
// table then takes.
bool SwimWalkOrAlive(const MovementInput& in) {
  return in.isSwimWalk || !in.isDeath;
}
// Lets eating outrank death when idle on land: with both flags set this fails, NotEating fails
// too, and the Eating row applies.
bool NotEatingAndDeath(const MovementInput& in) {
  return !in.isEating && in.isDeath;
}
bool NotEating(const MovementInput& in) {
  return !in.isEating;
}

// The first test rejects a mismatch in either direction, for instance an idle row while the stick
// moves. kAnywhere passes both place tests, so such a row is decided by stick and condition alone.
bool Selects(Stick stick, Place place, RowCondition condition, const MovementInput& in) {
  if ((stick == Stick::kMoving) != in.moving) return false;
  if (place == Place::kInWater && !in.inWater) return false;
  if (place == Place::kOnLand && in.inWater) return false;
  return condition(in);
}

// --- PlayerMovement -----------------------------------------------------------------------
constexpr std::array<std::string_view, 5> kFive{"isIdle", "isWalk", "isRun", "isAttack",
                                                "isRunAttack"};

// Rows with the same result are not interchangeable, because their position against the death row
// differs. Moving on land with isWalk and isDeath both set stops at the Walk row and writes
// "isWalk"; with isWalk released, the Death row is reached before the Always row. Attack comes
// first for both stick states, so it outranks death as well.
constexpr std::array<PlayerMovementRow, 11> kPlayerMovementRows{{
    {Stick::kMoving, Place::kAnywhere, Attack, "isRunAttack", false},
    {Stick::kMoving, Place::kInWater, SwimWalkOrAlive, "isWalk", false},
    {Stick::kMoving, Place::kInWater, Death, "", true},
    {Stick::kMoving, Place::kOnLand, Walk, "isWalk", false},
    {Stick::kMoving, Place::kOnLand, Death, "", true},
    {Stick::kMoving, Place::kOnLand, Always, "isWalk", false},
    {Stick::kIdle, Place::kAnywhere, Attack, "isAttack", false},
    {Stick::kIdle, Place::kInWater, SwimWalk, "isWalk", false},
    {Stick::kIdle, Place::kOnLand, Walk, "isWalk", false},
    {Stick::kIdle, Place::kAnywhere, Death, "", true},
    {Stick::kIdle, Place::kAnywhere, Always, "isIdle", false},
}};

// --- PlayerMovement1 ----------------------------------------------------------------------
constexpr std::array<std::string_view, 8> kDeathSet{"isRun",  "isSwimTail",   "isSwimLeg",
                                                    "isIdle", "isSwimAttack", "isAttack",
                                                    "isWalk", "isCreeping"};

// The rows hold spans, which do not own their names. These arrays have static storage, so the
// spans stay valid; a temporary list passed to Row1 would leave them dangling.
constexpr std::array<std::string_view, 0> kNone{};
constexpr std::array<std::string_view, 1> kSwimAttack{"isSwimAttack"};
constexpr std::array<std::string_view, 1> kSwimLeg{"isSwimLeg"};
constexpr std::array<std::string_view, 1> kCreeping{"isCreeping"};
constexpr std::array<std::string_view, 1> kSwimTail{"isSwimTail"};
constexpr std::array<std::string_view, 1> kAttack{"isAttack"};
constexpr std::array<std::string_view, 1> kWalk{"isWalk"};
constexpr std::array<std::string_view, 1> kRun{"isRun"};
constexpr std::array<std::string_view, 1> kIdle{"isIdle"};
constexpr std::array<std::string_view, 1> kEating{"isEating"};

// These lists name what a row must switch off. A parameter missing from a row's list keeps its
// last value, so adding a new parameter means deciding for each row whether it has to be cleared
// there.
constexpr std::array<std::string_view, 4> kOffTailLegIdleRun{"isSwimTail", "isSwimLeg", "isIdle",
                                                             "isRun"};
constexpr std::array<std::string_view, 2> kOffTailIdle{"isSwimTail", "isIdle"};
constexpr std::array<std::string_view, 3> kOffTailIdleRun{"isSwimTail", "isIdle", "isRun"};
constexpr std::array<std::string_view, 5> kOffLegIdleRunAttackCreep{"isSwimLeg", "isIdle", "isRun",
                                                                    "isSwimAttack", "isCreeping"};
constexpr std::array<std::string_view, 2> kOffIdleRun{"isIdle", "isRun"};
constexpr std::array<std::string_view, 7> kOffAllButRun{
    "isSwimTail", "isSwimLeg", "isIdle", "isSwimAttack", "isAttack", "isWalk", "isCreeping"};
constexpr std::array<std::string_view, 1> kOffIdle{"isIdle"};
constexpr std::array<std::string_view, 2> kOffIdleTail{"isIdle", "isSwimTail"};
constexpr std::array<std::string_view, 7> kOffAllButIdleInWater{
    "isSwimAttack", "isSwimTail", "isRun", "isSwimLeg", "isCreeping", "isWalk", "isEating"};
constexpr std::array<std::string_view, 2> kOffRunIdle{"isRun", "isIdle"};
constexpr std::array<std::string_view, 6> kOffAllButIdleOnLand{"isAttack",   "isRun",  "isSwimLeg",
                                                               "isCreeping", "isWalk", "isEating"};

// Takes the arguments in reading order and puts them in the struct's order, where the trigger
// precedes the two sets. Leaving the trigger out gives an empty view, which the writer skips.
constexpr PlayerMovement1Row Row1(Stick stick, Place place, RowCondition condition, Names on,
                                  Names off, std::string_view trigger = {}) {
  return {stick, place, condition, trigger, on, off, false};
}
// Carries no names of its own, since the writer takes the death branch and never looks at the
// row's sets.
constexpr PlayerMovement1Row DeathRow1(Stick stick, Place place, RowCondition condition) {
  return {stick, place, condition, {}, kNone, kNone, true};
}

constexpr Stick M = Stick::kMoving;
constexpr Stick I = Stick::kIdle;
constexpr Place W = Place::kInWater;
constexpr Place L = Place::kOnLand;

// Each pairing of stick and place has its own block, and each block ends so that some row fits.
// Three blocks close with Always; the idle-on-land block closes with NotEating and Eating, which
// cover both values of isEating. Example: idle in water with isAttack held raises "isSwimAttack"
// and clears "isIdle"; after release, with no other flag set, the Always row raises "isIdle" and
// clears "isSwimAttack".
constexpr std::array<PlayerMovement1Row, 22> kPlayerMovement1Rows{{
    // Moving in water.
    Row1(M, W, Attack, kSwimAttack, kOffTailLegIdleRun, "isSwimTrigger"),
    Row1(M, W, SwimWalk, kSwimLeg, kOffTailIdle),
    Row1(M, W, Creeping, kCreeping, kOffTailIdleRun),
    DeathRow1(M, W, Death),
    Row1(M, W, Always, kSwimTail, kOffLegIdleRunAttackCreep),
    // Moving on land.
    Row1(M, L, Attack, kAttack, kOffTailIdleRun),
    Row1(M, L, Creeping, kCreeping, kOffTailIdleRun),
    Row1(M, L, Walk, kWalk, kOffIdleRun),
    DeathRow1(M, L, Death),
    Row1(M, L, Always, kRun, kOffAllButRun),
    // Idle in water.
    Row1(I, W, Attack, kSwimAttack, kOffIdle),
    Row1(I, W, SwimWalk, kSwimLeg, kOffIdleTail),
    Row1(I, W, Creeping, kCreeping, kOffTailIdleRun),
    Row1(I, W, Eating, kEating, kOffTailIdleRun),
    DeathRow1(I, W, Death),
    Row1(I, W, Always, kIdle, kOffAllButIdleInWater),
    // Idle on land.
    Row1(I, L, Attack, kAttack, kOffIdleRun),
    Row1(I, L, Creeping, kCreeping, kOffTailIdleRun),
    Row1(I, L, Walk, kWalk, kOffRunIdle),
    DeathRow1(I, L, NotEatingAndDeath),
    Row1(I, L, NotEating, kIdle, kOffAllButIdleOnLand),
    Row1(I, L, Eating, kEating, kOffIdleRun),
}};

// A string_view does not convert implicitly to std::string, so the conversion is done here for the
// boolean writes.
void Set(engine::Animator& animator, std::string_view name, bool value) {
  animator.SetBool(std::string(name), value);
}

}  // namespace

// The spans returned by these accessors view constant arrays with static storage, so callers may
// keep them.
std::span<const PlayerMovementRow> PlayerMovementTable() {
  return kPlayerMovementRows;
}
std::span<const PlayerMovement1Row> PlayerMovement1Table() {
  return kPlayerMovement1Rows;
}
std::span<const std::string_view> PlayerMovementParameters() {
  return kFive;
}
std::span<const std::string_view> PlayerMovement1DeathSet() {
  return kDeathSet;
}

// The scan stops at the first hit, so a later row that also fits has no effect.
int MatchPlayerMovementRow(const MovementInput& input) {
  for (size_t i = 0; i < kPlayerMovementRows.size(); ++i) {
    const PlayerMovementRow& row = kPlayerMovementRows[i];
    if (Selects(row.stick, row.place, row.condition, input)) return static_cast<int>(i);
  }
  return -1;
}

int MatchPlayerMovement1Row(const MovementInput& input) {
  for (size_t i = 0; i < kPlayerMovement1Rows.size(); ++i) {
    const PlayerMovement1Row& row = kPlayerMovement1Rows[i];
    if (Selects(row.stick, row.place, row.condition, input)) return static_cast<int>(i);
  }
  return -1;
}

void ApplyPlayerMovementAnimation(const MovementInput& input, engine::Animator& animator) {
  const int index = MatchPlayerMovementRow(input);
  // Keeps -1 from being cast to size_t, where it would become a huge index.
  if (index < 0) return;
  const PlayerMovementRow& row = kPlayerMovementRows[static_cast<size_t>(index)];
  // Writing all five leaves one of them true, or none in a death row, whatever the previous frame
  // set.
  for (std::string_view name : kFive) Set(animator, name, !row.death && name == row.set_true);
  // "isDeath" is only ever raised here; nothing in the movement clears it.
  if (row.death) Set(animator, "isDeath", true);
}

void ApplyPlayerMovement1Animation(const MovementInput& input, engine::Animator& animator) {
  const int index = MatchPlayerMovement1Row(input);
  if (index < 0) return;
  const PlayerMovement1Row& row = kPlayerMovement1Rows[static_cast<size_t>(index)];
  if (row.death) {
    // No row's clear list contains "isDeath", so a later row of this table does not undo it.
    // "isEating" is not in the death set and keeps its value.
    Set(animator, "isDeath", true);
    for (std::string_view name : kDeathSet) Set(animator, name, false);
    return;
  }
  if (!row.trigger.empty()) animator.SetTrigger(std::string(row.trigger));
  // True is written before false, so a name in both sets would end false; no row here lists a name
  // in both.
  for (std::string_view name : row.set_true) Set(animator, name, true);
  for (std::string_view name : row.set_false) Set(animator, name, false);
}

}  // namespace game
