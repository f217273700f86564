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
};

}  // namespace engine
