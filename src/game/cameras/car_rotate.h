// A spinner: every frame it turns its object by the Euler angles (own up direction x frame
// time x `speed`) in its local space; an upright object turns `speed` degrees a second about
// its own vertical axis.
#pragma once

#include "engine/core/behaviour.h"

namespace game {

class CarRotate : public engine::Behaviour {
 public:
  // Degrees per second.
  float speed = 5.0f;

 protected:
  void OnFrame() override;
};

}  // namespace game
