/*
 * Collects key changes as they arrive and turns them, once per frame, into sets of held, pressed
 * and released names. Queueing only appends; BeginFrame drains the queues in order, so key and
 * button queries keep one answer until its next call. It ends by passing the combined keyboard and
 * stick axes to the scene's joysticks.
 */
#include "engine/input/input.h"

#include "engine/core/engine.h"
#include "engine/ui/joystick.h"

namespace engine {

Input::Input() {
  MapButton("Jump", "Space");
  MapButton("Jump", "GamepadA");
}

void Input::QueueTap(const std::string& name) {
  if (log_ != nullptr) log_->Tapped(name);
  queued_.emplace_back(name, true);
  taps_.push_back(name);
}

std::string Input::Logical(const std::string& physical) const {
  auto it = key_map_.find(physical);
  return it == key_map_.end() ? physical : it->second;
}

void Input::BeginFrame(Engine& engine) {
  physical_presses_.clear();
  physical_presses_.swap(queued_physical_);
  look_drag_ = queued_look_drag_;
  queued_look_drag_ = glm::vec2(0.0f);
  pressed_.clear();
  released_.clear();
  // Last frame's taps come up first, so a tap followed by a new press still counts.
  for (const std::string& name : release_next_) {
    if (held_.erase(name)) released_.insert(name);
  }
  release_next_.clear();
  for (auto& [name, down] : queued_) {
    if (down) {
      // A down for a name already held is not a new press. A down and an up queued for the same
      // frame leave the name in both pressed_ and released_ but not held.
      if (held_.insert(name).second) pressed_.insert(name);
    } else if (held_.erase(name)) {
      released_.insert(name);
    }
  }
  queued_.clear();
  // Must follow the clear above: the swap hands this frame's taps to the next BeginFrame for
  // release and leaves taps_ empty.
  release_next_.swap(taps_);
  if (Scene* scene = engine.scene()) {
    const glm::vec2 axes = device_axes();
    if (auto* joysticks = scene->FindSystem<JoystickSet>()) {
      joysticks->ForEach([&](Joystick& j) { j.set_device_axes(axes); });
    }
  }
}

bool Input::ButtonHeld(const std::string& button) const {
  auto it = button_keys_.find(button);
  // A button with no mapping is read as a key of the same name.
  if (it == button_keys_.end()) return KeyHeld(button);
  for (const std::string& key : it->second) {
    if (KeyHeld(key)) return true;
  }
  return false;
}

bool Input::ButtonPressed(const std::string& button) const {
  auto it = button_keys_.find(button);
  if (it == button_keys_.end()) return KeyPressed(button);
  for (const std::string& key : it->second) {
    if (KeyPressed(key)) return true;
  }
  return false;
}

glm::vec2 Input::device_axes() const {
  glm::vec2 axes = gamepad_axes_;
  if (KeyHeld("Left") || KeyHeld("A")) axes.x -= 1.0f;
  if (KeyHeld("Right") || KeyHeld("D")) axes.x += 1.0f;
  if (KeyHeld("Down") || KeyHeld("S")) axes.y -= 1.0f;
  if (KeyHeld("Up") || KeyHeld("W")) axes.y += 1.0f;
  // Opposite keys cancel, and a stick at 0.8 plus D gives 1.8, cut to 1.
  return glm::clamp(axes, glm::vec2(-1.0f), glm::vec2(1.0f));
}

}  // namespace engine
