// The pose sets of the hunted creatures: which boolean animation parameters a creature's
// distance check writes, for each distance band and each situation.
//
// A cell names the parameter it sets true ("isDeath" in the dead situation) and the parameters
// it sets false. The usual rule is that a cell clears every other parameter of its set; some
// cells clear only a few and leave the rest as they were. Both kinds are written out below as
// data, one pose set per species family, so that a table test can read every cell.
//
// No cell is written on the boundary band (the distance equals the run radius exactly); the
// distance check handles that band itself.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {
class Animator;
}

namespace game {

enum class PoseSetId : uint8_t {
  kAnky,
  kBear,
  kBuffalo,
  kCheetah,
  kComp,
  kCrocodile,
  kDilo,
  kDime,
  kElephant,
  kGiraffe,
  kGorilla,
  kLion,
  kPtera,
};
inline constexpr int kPoseSetCount = 13;

// The four bands in which the distance check writes a pose, nearest first.
enum class PoseBand : uint8_t { kAttack, kJump, kRun, kFar };
inline constexpr int kPoseBandCount = 4;

// The situation the distance check finds the creature in, tested in this order.
enum class PoseSituation : uint8_t { kAttacking, kPlayerDead, kIdle, kDead };
inline constexpr int kPoseSituationCount = 4;

inline constexpr int kMaxPoseParameters = 6;
inline constexpr std::string_view kDeathParameter = "isDeath";

struct PoseCell {
  std::string_view on;                                     // set true
  std::array<std::string_view, kMaxPoseParameters> off{};  // set false, in the set's order
  int off_count = 0;

  constexpr bool Clears(std::string_view parameter) const {
    for (int i = 0; i < off_count; ++i) {
      if (off[static_cast<size_t>(i)] == parameter) return true;
    }
    return false;
  }
};

struct PoseSet {
  PoseSetId id{};
  std::string_view name;
  std::array<std::string_view, kMaxPoseParameters> parameters{};
  int parameter_count = 0;
  // cells[situation][band]
  std::array<std::array<PoseCell, kPoseBandCount>, kPoseSituationCount> cells{};

  constexpr const PoseCell& cell(PoseSituation situation, PoseBand band) const {
    return cells[static_cast<size_t>(situation)][static_cast<size_t>(band)];
  }
  constexpr bool Has(std::string_view parameter) const {
    for (int i = 0; i < parameter_count; ++i) {
      if (parameters[static_cast<size_t>(i)] == parameter) return true;
    }
    return false;
  }
};

namespace pose_detail {

// A pose set whose every cell follows the clearing rule: the named parameter true, all the
// others false; in the dead situation "isDeath" true and the whole set false.
struct Poses {
  std::string_view attack, jump, run, far;
};

constexpr PoseCell RuleCell(const PoseSet& set, std::string_view on) {
  PoseCell cell;
  cell.on = on;
  if (on != kDeathParameter && !set.Has(on)) throw "a pose names a parameter outside its set";
  for (int i = 0; i < set.parameter_count; ++i) {
    const std::string_view p = set.parameters[static_cast<size_t>(i)];
    if (p != on) cell.off[static_cast<size_t>(cell.off_count++)] = p;
  }
  return cell;
}

constexpr PoseSet MakeSet(PoseSetId id, std::string_view name,
                          std::initializer_list<std::string_view> parameters, Poses attacking,
                          std::string_view player_dead, std::string_view idle) {
  PoseSet set;
  set.id = id;
  set.name = name;
  for (std::string_view p : parameters) {
    set.parameters[static_cast<size_t>(set.parameter_count++)] = p;
  }
  const std::string_view attacking_poses[kPoseBandCount] = {attacking.attack, attacking.jump,
                                                            attacking.run, attacking.far};
  for (int b = 0; b < kPoseBandCount; ++b) {
    const auto band = static_cast<size_t>(b);
    set.cells[0][band] = RuleCell(set, attacking_poses[b]);
    set.cells[1][band] = RuleCell(set, player_dead);
    set.cells[2][band] = RuleCell(set, idle);
    set.cells[3][band] = RuleCell(set, kDeathParameter);
  }
  return set;
}

// An exception to the rule: `on` true and only `off` false. `off` is kept in the set's order.
constexpr PoseCell Only(const PoseSet& set, std::string_view on,
                        std::initializer_list<std::string_view> off) {
  PoseCell cell;
  cell.on = on;
  if (on != kDeathParameter && !set.Has(on)) throw "a pose names a parameter outside its set";
  for (int i = 0; i < set.parameter_count; ++i) {
    const std::string_view p = set.parameters[static_cast<size_t>(i)];
    for (std::string_view o : off) {
      if (o == p) cell.off[static_cast<size_t>(cell.off_count++)] = p;
    }
  }
  // A misspelt name would otherwise be dropped without a word.
  if (cell.off_count != static_cast<int>(off.size()))
    throw "a pose clears a parameter outside its set";
  return cell;
}

constexpr void Set(PoseSet& set, PoseSituation s, PoseBand b, const PoseCell& cell) {
  set.cells[static_cast<size_t>(s)][static_cast<size_t>(b)] = cell;
}

using S = PoseSituation;
using B = PoseBand;
inline constexpr B kAllBands[] = {B::kAttack, B::kJump, B::kRun, B::kFar};

// The cat family's exceptions (Cheetah, Gorilla and, with its own player-dead cells, Lion):
// `strike` is the attack-band parameter ("isAttack", or "isAttackBox" for the gorilla).
constexpr void CatExceptions(PoseSet& set, std::string_view strike) {
  Set(set, S::kAttacking, B::kAttack, Only(set, strike, {"isJump", "isRun"}));
  Set(set, S::kAttacking, B::kJump, Only(set, "isJump", {strike, "isRun"}));
  Set(set, S::kAttacking, B::kRun, Only(set, "isRun", {strike, "isJump", "isWalk"}));
  Set(set, S::kAttacking, B::kFar, Only(set, "isWalk", {"isIdle"}));
  for (B b : kAllBands) {
    Set(set, S::kPlayerDead, b, Only(set, "isIdle", {strike, "isJump", "isRun"}));
  }
  for (B b : {B::kAttack, B::kJump, B::kRun}) {
    Set(set, S::kIdle, b, Only(set, "isIdle", {strike, "isJump", "isRun"}));
  }
  Set(set, S::kIdle, B::kFar, Only(set, "isIdle", {"isWalk"}));
  for (B b : {B::kAttack, B::kJump}) {
    Set(set, S::kDead, b, Only(set, kDeathParameter, {strike, "isJump", "isRun"}));
  }
  Set(set, S::kDead, B::kRun, Only(set, kDeathParameter, {strike, "isJump", "isRun", "isWalk"}));
  Set(set, S::kDead, B::kFar, Only(set, kDeathParameter, {"isIdle", "isWalk"}));
}

// Comp and Dime: a dead creature in the attack band keeps "isIdle".
constexpr void KeepIdleWhenDeadClose(PoseSet& set) {
  Set(set, S::kDead, B::kAttack,
      Only(set, kDeathParameter, {"isAttack", "isRun", "isRunAttack", "isWalk"}));
}

}  // namespace pose_detail

inline constexpr std::array<PoseSet, kPoseSetCount> kPoseSets = [] {
  using namespace pose_detail;
  std::array<PoseSet, kPoseSetCount> sets{};

  sets[0] = MakeSet(PoseSetId::kAnky, "Anky", {"isAttack", "isIdle", "isRun", "isWalk"},
                    {"isAttack", "isAttack", "isRun", "isIdle"}, "isIdle", "isIdle");

  sets[1] = MakeSet(PoseSetId::kBear, "Bear", {"isAttack", "isIdle", "isRun", "isWalk"},
                    {"isAttack", "isAttack", "isRun", "isWalk"}, "isIdle", "isIdle");

  {
    PoseSet s = MakeSet(PoseSetId::kBuffalo, "Buffalo",
                        {"isAttack", "isAttackRun", "isIdle", "isRun", "isMastticate"},
                        {"isAttack", "isAttackRun", "isRun", "isMastticate"}, "isIdle", "isIdle");
    Set(s, S::kAttacking, B::kAttack, Only(s, "isAttack", {"isAttackRun", "isIdle", "isRun"}));
    Set(s, S::kAttacking, B::kJump, Only(s, "isAttackRun", {"isAttack", "isIdle", "isRun"}));
    Set(s, S::kAttacking, B::kFar, Only(s, "isMastticate", {"isIdle"}));
    for (S situation : {S::kPlayerDead, S::kIdle}) {
      for (B b : {B::kAttack, B::kJump}) {
        Set(s, situation, b, Only(s, "isIdle", {"isAttack", "isAttackRun", "isRun"}));
      }
    }
    Set(s, S::kIdle, B::kFar, Only(s, "isIdle", {"isMastticate"}));
    for (B b : {B::kAttack, B::kJump}) {
      Set(s, S::kDead, b, Only(s, kDeathParameter, {"isAttack", "isAttackRun", "isRun"}));
    }
    Set(s, S::kDead, B::kRun,
        Only(s, kDeathParameter, {"isAttack", "isAttackRun", "isMastticate", "isRun"}));
    Set(s, S::kDead, B::kFar, Only(s, kDeathParameter, {"isIdle", "isMastticate"}));
    sets[2] = s;
  }

  {
    PoseSet s =
        MakeSet(PoseSetId::kCheetah, "Cheetah", {"isAttack", "isJump", "isRun", "isWalk", "isIdle"},
                {"isAttack", "isJump", "isRun", "isWalk"}, "isIdle", "isIdle");
    CatExceptions(s, "isAttack");
    sets[3] = s;
  }

  {
    PoseSet s =
        MakeSet(PoseSetId::kComp, "Comp", {"isAttack", "isRunAttack", "isRun", "isWalk", "isIdle"},
                {"isAttack", "isRunAttack", "isRun", "isIdle"}, "isIdle", "isIdle");
    KeepIdleWhenDeadClose(s);
    sets[4] = s;
  }

  {
    PoseSet s = MakeSet(PoseSetId::kCrocodile, "Crocodile", {"isAttack", "isRun", "isIdle"},
                        {"isAttack", "isRun", "isRun", "isIdle"}, "isIdle", "isIdle");
    for (B b : {B::kAttack, B::kJump, B::kRun}) {
      Set(s, S::kDead, b, Only(s, kDeathParameter, {"isAttack", "isRun"}));
    }
    Set(s, S::kDead, B::kFar, Only(s, kDeathParameter, {"isIdle"}));
    sets[5] = s;
  }

  sets[6] =
      MakeSet(PoseSetId::kDilo, "Dilo", {"isAttack", "isRunAttack", "isRun", "isWalk", "isIdle"},
              {"isAttack", "isRunAttack", "isRun", "isIdle"}, "isIdle", "isIdle");

  {
    PoseSet s =
        MakeSet(PoseSetId::kDime, "Dime", {"isAttack", "isRunAttack", "isRun", "isWalk", "isIdle"},
                {"isAttack", "isRunAttack", "isWalk", "isIdle"}, "isIdle", "isIdle");
    KeepIdleWhenDeadClose(s);
    sets[7] = s;
  }

  sets[8] = MakeSet(PoseSetId::kElephant, "Elephant",
                    {"isAttack", "isAttackRun", "isRun", "isWalk", "isIdle"},
                    {"isAttack", "isAttackRun", "isRun", "isWalk"}, "isIdle", "isIdle");

  {
    PoseSet s = MakeSet(
        PoseSetId::kGiraffe, "Giraffe", {"isAttack", "isDrinking", "isEating", "isRun", "isWalk"},
        {"isAttack", "isAttack", "isRun", "isDrinking"}, "isDrinking", "isDrinking");
    Set(s, S::kAttacking, B::kFar, Only(s, "isDrinking", {"isAttack", "isEating", "isRun"}));
    sets[9] = s;
  }

  {
    PoseSet s = MakeSet(PoseSetId::kGorilla, "Gorilla",
                        {"isAttackBox", "isJump", "isRun", "isWalk", "isIdle"},
                        {"isAttackBox", "isJump", "isRun", "isWalk"}, "isIdle", "isIdle");
    CatExceptions(s, "isAttackBox");
    sets[10] = s;
  }

  {
    PoseSet s = MakeSet(PoseSetId::kLion, "Lion",
                        {"isAttack", "isJump", "isRun", "isWalk", "isIdle", "isRoaring"},
                        {"isAttack", "isJump", "isRun", "isWalk"}, "isRoaring", "isIdle");
    CatExceptions(s, "isAttack");
    // The lion roars over a dead player and never stops roaring.
    for (B b : kAllBands) {
      Set(s, S::kPlayerDead, b, Only(s, "isRoaring", {"isAttack", "isIdle", "isJump", "isRun"}));
    }
    sets[11] = s;
  }

  sets[12] = MakeSet(PoseSetId::kPtera, "Ptera", {"isAttack", "isFly", "isIdle", "isRun"},
                     {"isAttack", "isAttack", "isFly", "isIdle"}, "isIdle", "isIdle");
  return sets;
}();

constexpr const PoseSet& PoseSetOf(PoseSetId id) {
  return kPoseSets[static_cast<size_t>(id)];
}

// Writes a cell: its parameter true, then its cleared parameters false.
void WritePose(engine::Animator& animator, const PoseCell& cell);

}  // namespace game
