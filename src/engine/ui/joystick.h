// The fixed on-screen joystick. Its axes are in [-1, 1]; a hidden joystick reads 0 on both,
// so hiding the controls stops the character. Two feeds add up: the pointer (touch, mouse, a
// script's `stick`), held until changed, and the devices (keys, gamepad), set every frame by
// the input module.
#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "engine/core/scene_system.h"
#include "engine/ui/ui_element.h"

namespace engine {

class Joystick : public UiElement {
 public:
  float horizontal() const { return axes().x; }
  float vertical() const { return axes().y; }
  glm::vec2 axes() const;

  void set_pointer_axes(glm::vec2 axes) { pointer_ = Clamp(axes); }
  glm::vec2 pointer_axes() const { return pointer_; }
  void set_device_axes(glm::vec2 axes) { device_ = Clamp(axes); }

  float handle_range = 1.0f;  // knob travel as a share of the radius (drawing)

 protected:
  void OnCreated() override;

 private:
  static glm::vec2 Clamp(glm::vec2 v) { return glm::clamp(v, glm::vec2(-1.0f), glm::vec2(1.0f)); }
  glm::vec2 pointer_{0.0f};
  glm::vec2 device_{0.0f};
};

// The scene's joysticks, so the input phase can feed them without searching the scene.
class JoystickSet : public SceneSystem {
 public:
  explicit JoystickSet(Scene& /*scene*/) {}
  void Add(Joystick* joystick) { joysticks_.push_back(joystick); }
  template <class Fn>
  void ForEach(Fn&& fn) {
    for (const Ref<Joystick>& j : joysticks_) {
      if (j) fn(*j);
    }
  }

 private:
  std::vector<Ref<Joystick>> joysticks_;
};

}  // namespace engine
