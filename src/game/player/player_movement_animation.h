// The animation tables of the two predator movement components, as data: each row says which
// joystick state, place and condition select it and which parameters it writes. The first
// matching row of a table applies; the components write its parameters every frame.
#pragma once

#include <span>
#include <string_view>

namespace engine {
class Animator;
}

namespace game {

// What a row looks at, read fresh every frame: the joystick, the player's water and death flags
// (PlayerCollision) and the held buttons (PlayerButton).
struct MovementInput {
  bool moving = false;  // either joystick axis is not exactly 0
  bool inWater = false;
  bool isDeath = false;
  bool isAttack = false;
  bool isSwimWalk = false;
  bool isWalk = false;
  bool isCreeping = false;
  bool isEating = false;
};

enum class Stick { kMoving, kIdle };
enum class Place { kAnywhere, kInWater, kOnLand };

using RowCondition = bool (*)(const MovementInput&);

// A row of PlayerMovement's table: `set_true` becomes true and the other four of "isIdle",
// "isWalk", "isRun", "isAttack", "isRunAttack" false; a death row sets all five false and
// "isDeath" true.
struct PlayerMovementRow {
  Stick stick;
  Place place;
  RowCondition condition;
  std::string_view set_true;  // empty in a death row
  bool death;
};

// A row of PlayerMovement1's table: the parameters it sets true and false (the others keep
// their value), an optional trigger fired, or the death set.
struct PlayerMovement1Row {
  Stick stick;
  Place place;
  RowCondition condition;
  std::string_view trigger;  // fired every frame the row applies; empty for none
  std::span<const std::string_view> set_true;
  std::span<const std::string_view> set_false;
  bool death;
};

// The tables themselves, in their order.
std::span<const PlayerMovementRow> PlayerMovementTable();
std::span<const PlayerMovement1Row> PlayerMovement1Table();

// Index of the first row that matches `input`, or -1 (the tables end in catch-all rows, so
// every input matches one).
int MatchPlayerMovementRow(const MovementInput& input);
int MatchPlayerMovement1Row(const MovementInput& input);

// Writes the parameters of the matching row to `animator`.
void ApplyPlayerMovementAnimation(const MovementInput& input, engine::Animator& animator);
void ApplyPlayerMovement1Animation(const MovementInput& input, engine::Animator& animator);

// The five parameters PlayerMovement writes every frame, and the death set of PlayerMovement1
// (set false, with "isDeath" true).
std::span<const std::string_view> PlayerMovementParameters();
std::span<const std::string_view> PlayerMovement1DeathSet();

}  // namespace game
