// The state behind the on-screen action buttons: one held flag per button and the kill record
// of the level's targets, and the eat action. Exactly one PlayerButton is in the level scene.
// The on-screen buttons reach its handlers by name (BindActionButtons, player_actions.h); the
// eat action and its routines are in player_button.cpp.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace game {

class GameManager;
class PlayerCollision;

class PlayerButton : public engine::Behaviour {
 public:
  // Held-button flags: true from the press of the button to its release.
  bool isAttack = false;
  bool isSwimWalk = false;
  bool isCreeping = false;
  bool isWalk = false;
  bool isEating = false;  // the eat button is held (not PlayerCollision::isEating)

  // Kill record, one field per target tag ("Enemy" to "Enemy4"). The start values alternate
  // 1, 0, 1, 0, 1 and each field flips to the other value once its creature is down; see
  // player_state.h for the table and the open-slot test.
  int eat = 1;
  int eat1 = 0;
  int eat2 = 1;
  int eat3 = 0;
  int eat4 = 1;

  // --- Eating and the button handlers (player_button.cpp) ------------------------------------
  // Eating: the player eats a carcass (the carcass model replaces the creature), which can win
  // the level at once (levels 0, 1, 2, 5) or closes a target of the kill record 1 s later.
  // Which carcass is chosen by the level, `getcharacter` and the water flag; see CarcassFor in
  // player_actions.h for the table.

  engine::Ref<PlayerCollision> Player;  // found at start: flags, Animals, EatAnimals
  engine::Ref<GameManager> Game;        // found at start: level_no, Player_Buttons, end flags
  // Which carcass the eat action takes in levels with a choice: 1, 2 or (level 9 only) 3.
  int getcharacter = 0;

  // Held-button handlers, bound to the press and the release of the on-screen buttons.
  void Start_Attack() { isAttack = true; }
  void Stop_Attack() { isAttack = false; }
  void Start_SwimWalk() { isSwimWalk = true; }
  void Stop_SwimWalk() { isSwimWalk = false; }
  void Start_Creeping() { isCreeping = true; }
  void Stop_Creeping() { isCreeping = false; }
  void Start_Walk() { isWalk = true; }
  void Stop_Walk() { isWalk = false; }
  void Start_Eating() { isEating = true; }
  void Stop_Eating() { isEating = false; }

  // The eat action, bound to the eat button's click. Does nothing unless the player may eat
  // (PlayerCollision::isEating) and the level has a carcass for the current choice.
  void Eating();

 protected:
  void OnStarted() override;

 private:
  // Timed routines: the carcass goes 1 s after eating (levels 3, 4, 6, 7, 8 / level 9), and
  // the screen goes to the turntable view 0.5 s after a win.
  engine::Routine EatingCarcass();
  engine::Routine EatingCarcass1();
  engine::Routine Success();
  // Declares the level won (success, success_canvas, timecheck off) and starts Success.
  void WinLevel();
  // Hides entry 4 of Player_Buttons and, after a kill or where the scene allows it, brings the
  // attack and movement buttons back (steps 2 and 3 of both carcass routines).
  void RestoreButtons();
};

}  // namespace game
