#include "app/input_recorder.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include "app/command_line.h"
#include "app/crash_note.h"
#include "engine/ads/local_ad_network.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/joystick.h"

namespace app {

namespace {

// Shortest text that reads back as the same double (a float widened to double is exact too).
std::string Exact(double value) {
  char buffer[40];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string Quoted(const std::string& arg) {
  if (arg.find_first_of(" \t'\"\\$`") == std::string::npos && !arg.empty()) return arg;
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

InputRecorder::~InputRecorder() {
  Close();
}

bool InputRecorder::Close() {
  if (file_ != nullptr) {
    const bool flushed = std::fflush(file_) == 0;
    const int flush_errno = errno;
    const bool closed = std::fclose(file_) == 0;
    if ((!flushed || !closed) && write_error_.empty()) {
      write_error_ = "cannot write the recording to " + path_ + ": " +
                     std::strerror(!flushed ? flush_errno : errno);
    }
    file_ = nullptr;
  }
  return write_error_.empty();
}

bool InputRecorder::OpenFile(const std::string& path, std::string* error) {
  path_ = path;
  file_ = std::fopen(path.c_str(), "w");
  if (file_ == nullptr) {
    *error = "cannot write the recording to " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void InputRecorder::WriteHeader(const Options& o, const std::string& store_at_start) {
  std::string replay = "scarnfold --headless --seed " + std::to_string(o.seed) + " --step " +
                       Exact(o.step) + " --scene " + Quoted(o.scene) + " --ads " + o.ads +
                       " --ad-latency " + Exact(o.ad_latency);
  for (const auto& [key, value] : o.prefs) {
    replay += " --pref " + Quoted(key + "=" + std::to_string(value));
  }
  Emit("# Scarnfold: the input of one run, as a script. Replay it, for the same trace, with");
  Emit("#   " + replay + " --script THIS-FILE");
  Emit("# in a data folder holding what the store held when the run started: " +
       (store_at_start.empty() ? std::string("nothing") : store_at_start));
}

void InputRecorder::Emit(const std::string& line) {
  const std::string text = line + "\n";
  crash_note::AddInput(text);
  if (file_ != nullptr) {
    const bool written = std::fputs(text.c_str(), file_) != EOF;
    // Line by line, so a crash or a kill leaves everything up to it.
    const bool flushed = std::fflush(file_) == 0;
    if ((!written || !flushed) && write_error_.empty()) {
      write_error_ = "cannot write the recording to " + path_ + ": " + std::strerror(errno);
    }
  }
}

void InputRecorder::FlushFrames() {
  if (frames_pending_ == 0) return;
  Emit("wait " + Exact(static_cast<double>(frames_pending_) * step_));
  frames_pending_ = 0;
}

void InputRecorder::SampleStick() {
  engine::Scene* scene = engine_.scene();
  if (scene == nullptr || ads_.covers_screen()) return;
  engine::Joystick* active = nullptr;
  if (auto* joysticks = scene->FindSystem<engine::JoystickSet>()) {
    joysticks->ForEach([&](engine::Joystick& j) {
      if (active == nullptr && j.is_active_and_enabled()) active = &j;
    });
  }
  if (active == nullptr) return;
  // A new joystick starts at rest, in the replay as here.
  if (active != last_joystick_) {
    last_joystick_ = active;
    last_stick_ = {0.0f, 0.0f};
  }
  const glm::vec2 axes =
      glm::clamp(active->pointer_axes() + input_.gamepad_axes(), glm::vec2(-1.0f), glm::vec2(1.0f));
  if (axes == last_stick_) return;
  last_stick_ = axes;
  FlushFrames();
  Emit("stick " + Exact(axes.x) + " " + Exact(axes.y));
}

void InputRecorder::BeforeFrame() {
  SampleStick();
}

void InputRecorder::Write(const std::string& line) {
  if (finished_) return;
  SampleStick();
  FlushFrames();
  Emit(line);
}

void InputRecorder::Clicked(const std::string& handler, std::optional<int> argument) {
  Write("click " + handler + (argument ? " " + std::to_string(*argument) : std::string()));
}

void InputRecorder::Key(const std::string& name, bool down) {
  Write("key " + name + (down ? " down" : " up"));
}

void InputRecorder::Finish() {
  if (finished_) return;
  FlushFrames();
  if (engine_.quit_requested()) Emit("quit");
  finished_ = true;
}

}  // namespace app
