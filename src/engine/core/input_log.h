// What the player did, as it reaches the game: the points where a person's input (touch,
// mouse, keys, gamepad, a script, the autopilot) becomes a click, a press, a key or the close
// of an ad. A recorder listens here to write the run down as a script that replays it.
#pragma once

#include <optional>
#include <string>

namespace engine {

class InputLog {
 public:
  virtual ~InputLog() = default;
  // A push button's operation ran (`click HANDLER [INT]`).
  virtual void Clicked(const std::string& handler, std::optional<int> argument) = 0;
  // A hold button went down or came up (`down HANDLER`, `up HANDLER`): the press or release
  // operation's name.
  virtual void Pressed(const std::string& handler) = 0;
  virtual void Released(const std::string& handler) = 0;
  // A key change or tap was queued (`key NAME down|up|tap`).
  virtual void Key(const std::string& name, bool down) = 0;
  virtual void Tapped(const std::string& name) = 0;
  // The player closed the full-screen ad (`ad close`).
  virtual void AdClosed() = 0;

  // A key or gamepad button pressed, released or tapped on a device (or by a script), by its
  // own name before any remapping (`key NAME down|up|tap`). What it sets off until
  // EndDeviceKey (the clicks of its bound buttons, the keys the game sees) is that one input,
  // so a recorder writes it once, as the key. DeviceKeyScope pairs the two calls.
  enum class KeyAction { kDown, kUp, kTap };
  virtual void BeginDeviceKey(const std::string& /*physical*/, KeyAction /*action*/) {}
  virtual void EndDeviceKey() {}
};

class DeviceKeyScope {
 public:
  DeviceKeyScope(InputLog* log, const std::string& physical, InputLog::KeyAction action)
      : log_(log) {
    if (log_ != nullptr) log_->BeginDeviceKey(physical, action);
  }
  ~DeviceKeyScope() {
    if (log_ != nullptr) log_->EndDeviceKey();
  }
  DeviceKeyScope(const DeviceKeyScope&) = delete;
  DeviceKeyScope& operator=(const DeviceKeyScope&) = delete;

 private:
  InputLog* log_;
};

}  // namespace engine
