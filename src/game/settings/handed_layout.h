// The left-handed layout of the level's controls: with "settings.left_handed" on, the joystick
// goes to the bottom right and the action buttons to the bottom left (each element mirrored
// across the screen's middle). It follows the setting while the level runs, so changing it on
// the pause panel's settings screen moves the controls at once. Each switch is traced as a
// `layout` event with `hand` "left" or "right".
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class UiElement;
}

namespace game {

class HandedLayout : public engine::Behaviour {
 public:
  // The joystick, the action button groups and whatever else swaps sides; as built they are
  // right-handed.
  std::vector<engine::Ref<engine::UiElement>> mirrored;
  bool left_handed() const { return left_; }

 protected:
  void OnStarted() override { Follow(); }
  void OnFrame() override { Follow(); }

 private:
  void Follow();
  bool left_ = false;
};

}  // namespace game
