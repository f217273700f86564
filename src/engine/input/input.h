// Input: keys by name, virtual buttons, and the device axes that drive the on-screen joystick.
//
// Key changes (from SDL events or a script's `key` command) are queued and applied in the
// frame's input phase, so a `tap` is down for exactly one frame. Key names are plain words:
// "Escape" (the back key), "T", "Space", "Left", "W", ...
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine_module.h"
#include "engine/core/input_log.h"

namespace engine {

class Input : public EngineModule {
 public:
  Input();

  // --- Feeding it ---------------------------------------------------------------------------
  void QueueKey(const std::string& name, bool down) {
    if (log_ != nullptr) log_->Key(name, down);
    queued_.emplace_back(name, down);
  }
  // A tap: down in the next frame, up in the one after.
  void QueueTap(const std::string& name);
  // Remapping: a key in `physical_to_logical` counts as the key it maps to (a name the game
  // reads); one that maps to "" does nothing. Keys not in the map are themselves.
  void set_key_map(std::map<std::string, std::string> physical_to_logical) {
    key_map_ = std::move(physical_to_logical);
  }
  // The name the game reads for a key pressed on a device; "" when it does nothing.
  std::string Logical(const std::string& physical) const;
  // A key pressed on a device, by its own name, before remapping: seen in physical_presses()
  // in the next input phase (a settings screen takes it as a new binding).
  void NotePhysicalPress(const std::string& physical) { queued_physical_.push_back(physical); }
  // True when the player has a touch screen (what help on screen should speak of).
  bool touch_device() const { return touch_device_; }
  void set_touch_device(bool touch) { touch_device_ = touch; }
  // Analogue axes of a device (gamepad stick), added to the keyboard's.
  void set_gamepad_axes(glm::vec2 axes) { gamepad_axes_ = axes; }
  glm::vec2 gamepad_axes() const { return gamepad_axes_; }

  // Turning the view: a drag over free screen space (a finger, or the mouse), as a share of
  // the screen's width, added up until the next input phase; and the gamepad's right stick.
  void AddLookDrag(glm::vec2 share_of_width) { queued_look_drag_ += share_of_width; }
  void set_look_axes(glm::vec2 axes) { look_axes_ = axes; }
  // The drag of this frame, and the right stick now.
  glm::vec2 look_drag() const { return look_drag_; }
  glm::vec2 look_axes() const { return look_axes_; }

  // Told of every queued key and tap (may be null).
  void set_log(InputLog* log) { log_ = log; }
  InputLog* log() const { return log_; }

  // --- Reading it ---------------------------------------------------------------------------
  bool KeyHeld(const std::string& name) const { return held_.count(name) != 0; }
  // Went down / up in this frame.
  bool KeyPressed(const std::string& name) const { return pressed_.count(name) != 0; }
  bool KeyReleased(const std::string& name) const { return released_.count(name) != 0; }
  // Device keys that went down in this frame, by their own names, before remapping.
  const std::vector<std::string>& physical_presses() const { return physical_presses_; }
  // Virtual buttons ("Jump") are held while any key mapped to them is.
  void MapButton(const std::string& button, const std::string& key) {
    button_keys_[button].insert(key);
  }
  bool ButtonHeld(const std::string& button) const;
  bool ButtonPressed(const std::string& button) const;
  // Arrows and WASD plus the gamepad stick, clamped to [-1, 1].
  glm::vec2 device_axes() const;

  // The input phase: applies queued changes and feeds the scene's joystick.
  void BeginFrame(Engine& engine) override;

 private:
  std::vector<std::pair<std::string, bool>> queued_;
  std::vector<std::string> taps_;  // queued taps, released the frame after
  std::vector<std::string> release_next_;
  std::set<std::string> held_;
  std::set<std::string> pressed_;
  std::set<std::string> released_;
  std::map<std::string, std::set<std::string>> button_keys_;
  glm::vec2 gamepad_axes_{0.0f};
  glm::vec2 queued_look_drag_{0.0f};
  glm::vec2 look_drag_{0.0f};
  glm::vec2 look_axes_{0.0f};
  std::map<std::string, std::string> key_map_;
  bool touch_device_ = false;
  std::vector<std::string> queued_physical_;
  std::vector<std::string> physical_presses_;
  InputLog* log_ = nullptr;
};

}  // namespace engine
