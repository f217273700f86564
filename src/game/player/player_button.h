// The state behind the on-screen action buttons: one held flag per button and the kill record
// of the level's targets. Exactly one PlayerButton is in the level scene. Its handlers (attack,
// walk, swim, creep, eat) and the eating routines are added later in their own files; this
// header fixes the shared fields and their start values.
#pragma once

#include "engine/core/behaviour.h"

namespace game {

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
};

}  // namespace game
