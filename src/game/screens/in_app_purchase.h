// The character shop's controller. The shop screen itself is built later; what the level
// scene needs now are its statics, which outlive every scene.
#pragma once

#include "engine/core/behaviour.h"

namespace game {

class InAppurchase : public engine::Behaviour {
 public:
  // The selected character: the index into every per-character array of the level scene.
  // 0 when the app starts and every time the shop opens.
  static inline int count = 0;
  // Pending-action code of the shop screen's interstitial (0: none).
  static inline int b = 0;
};

}  // namespace game
