// The level selection screen's controller. The screen itself is built later; what other
// screens need now are its statics, which outlive every scene.
#pragma once

#include "engine/core/behaviour.h"

namespace game {

class LevelSelection : public engine::Behaviour {
 public:
  // Pending-action code of the screen's interstitial (0: none).
  static inline int c = 0;
  // A copy of "SavedLevel" taken when the screen starts: the bound of its lock loops.
  static inline int levelcount = 0;
};

}  // namespace game
