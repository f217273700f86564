// Writes the player's input of a run down as a script (--record FILE, and always into the
// crash note): clicks, hold buttons, keys, the joystick and ad closes, with `wait`s that count
// the frames between them, so that the script replayed with --headless, the same seed and the
// same frame duration gives the same trace, frame for frame.
//
// The joystick is sampled before each frame and before each other action, and written as
// `stick X Y` when it changed: the pointer and the gamepad together. A key or gamepad button
// is written once, as the key pressed on the device (before remapping), never as the clicks
// and keys it sets off, so a replay presses it as the player did. A name with a blank or an
// odd byte is written in double quotes (`key "Left Shift" down`); the header's comment lines
// have their control bytes escaped, so no stored key can start a line of its own.
// A script's `dump` and `load` are written too, so a scripted run replays to the same trace.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/input_log.h"

namespace engine {
class Engine;
class Input;
class LocalAdNetwork;
}  // namespace engine

namespace app {

struct Options;

class InputRecorder : public engine::InputLog {
 public:
  InputRecorder(engine::Engine& engine, engine::Input& input, engine::LocalAdNetwork& ads,
                double step)
      : engine_(engine), input_(input), ads_(ads), step_(step) {}
  ~InputRecorder() override;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Writes to `path` as well as to the crash note; false (and why) if it cannot be created.
  bool OpenFile(const std::string& path, std::string* error);
  // The first lines: how to replay the script, and what the store held at the start.
  void WriteHeader(const Options& options, const std::string& store_at_start);

  // Around every frame the drivers run.
  void BeforeFrame();
  void AfterFrame() { ++frames_pending_; }
  // The last frames and, when the run was ended by a quit, the quit.
  void Finish();
  // Closes the --record file; false when some of the recording could not be written (then
  // write_error() says why).
  bool Close();
  const std::string& write_error() const { return write_error_; }

  // A script's own commands that change the run's trace or scene.
  void Dumped();
  void Loaded(const std::string& scene);

  // engine::InputLog
  void Clicked(const std::string& handler, std::optional<int> argument) override;
  void Pressed(const std::string& handler) override;
  void Released(const std::string& handler) override;
  void Key(const std::string& name, bool down) override;
  void Tapped(const std::string& name) override;
  void AdClosed() override { Write("ad close"); }
  void BeginDeviceKey(const std::string& physical, KeyAction action) override;
  void EndDeviceKey() override;

 private:
  // Writes the frames that passed as one `wait`, then the joystick if it changed, then `line`.
  void Write(const std::string& line);
  void FlushFrames();
  void SampleStick();
  void Emit(const std::string& line);

  engine::Engine& engine_;
  engine::Input& input_;
  engine::LocalAdNetwork& ads_;
  double step_;
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string write_error_;
  long long frames_pending_ = 0;
  glm::vec2 last_stick_{0.0f};
  const void* last_joystick_ = nullptr;
  bool finished_ = false;
  int device_key_depth_ = 0;  // inside a device key: what it sets off is not written
};

}  // namespace app
