/*
 * Turns the calls that report a player's input into script lines, and sends each line to the crash
 * note and, when one is open, to the recording file. Time is kept as a count of finished frames,
 * which becomes a single `wait` only when another line has to follow it or the recording ends. An
 * action therefore passes through three steps: the joystick is sampled, the pending frames are
 * written, then the action itself. A file must be opened before the header is written for the
 * header to reach it, and the recording must be finished before it is closed, or the last frames
 * are lost.
 */
#include "app/input_recorder.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "app/command_line.h"
#include "app/crash_note.h"
#include "engine/ads/local_ad_network.h"
#include "engine/core/engine.h"
#include "engine/core/utf8.h"
#include "engine/input/input.h"
#include "engine/ui/joystick.h"

namespace app {

namespace {

// Shortest text that reads back as the same double (a float widened to double is exact too).
std::string Exact(double value) {
  // The shortest form of a double takes well under 40 characters, so the conversion cannot run out
  // of room. It also ignores the locale, so the decimal point stays a point.
  char buffer[40];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Quotes an argument for a POSIX shell. Inside single quotes only the quote itself needs care: it
// closes the string, adds an escaped quote and opens it again, so it's becomes 'it'\''s'. An empty
// argument becomes '' so that it still counts as one.
std::string Quoted(const std::string& arg) {
  if (arg.find_first_of(" \t'\"\\$`") == std::string::npos && !arg.empty()) return arg;
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A script word that reads back as `word` (see the script's SplitWords): as it is when it
// has no blank, quote, `#`, backslash or control byte; otherwise in double quotes.
std::string ScriptWord(const std::string& word) {
  // An empty word must be quoted, or it would vanish from the line.
  bool plain = !word.empty();
  for (char c : word) {
    // Where char is signed, the bytes of a UTF-8 letter would be negative and pass for control
    // bytes; as unsigned they stay above 0x7F and are kept as they are.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F || c == '"' || c == '#' || c == '\\') plain = false;
  }
  if (plain) return word;
  std::string q = "\"";
  char hex[8];
  for (char c : word) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      q += '\\';
      q += c;
    } else if (c == '\n') {
      q += "\\n";
    } else if (c == '\t') {
      q += "\\t";
    } else if (c == '\r') {
      q += "\\r";
    } else if (u < 0x20 || u == 0x7F) {
      // Always two digits: byte 1 becomes \x01.
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      q += hex;
    } else {
      q += c;
    }
  }
  return q + "\"";
}

}  // namespace

// The result of closing is lost here, so a caller that wants to report a failed write calls Close
// itself first. Pending frames are not written either; that is the work of Finish.
InputRecorder::~InputRecorder() {
  Close();
}

// May be called again: once the file is gone it only repeats the verdict, which also covers
// failures met earlier while writing lines.
bool InputRecorder::Close() {
  if (file_ != nullptr) {
    const bool flushed = std::fflush(file_) == 0;
    // Saved at once, because fclose may overwrite errno before the message is built.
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
  // Comments: a newline or another control byte in a stored key must not end the line.
  Emit("# Scarnfold: the input of one run, as a script. Replay it, for the same trace, with");
  Emit("#   " + engine::EscapeControls(replay) + " --script THIS-FILE");
  Emit("# in a data folder holding what the store held when the run started: " +
       engine::EscapeControls(store_at_start.empty() ? std::string("nothing") : store_at_start));
}

void InputRecorder::Emit(const std::string& line) {
  const std::string text = line + "\n";
  // The note gets the line first, and gets it whether or not there is a file or the file can be
  // written.
  crash_note::AddInput(text);
  if (file_ != nullptr) {
    const bool written = std::fputs(text.c_str(), file_) != EOF;
    // Line by line, so a crash or a kill leaves everything up to it.
    const bool flushed = std::fflush(file_) == 0;
    // Only the first failure is kept; later ones would hide the cause.
    if ((!written || !flushed) && write_error_.empty()) {
      write_error_ = "cannot write the recording to " + path_ + ": " + std::strerror(errno);
    }
  }
}

void InputRecorder::FlushFrames() {
  if (frames_pending_ == 0) return;
  // One multiplication of the whole count, not a running sum, so rounding errors do not pile up:
  // 50 frames of 0.02 s give "wait 1".
  Emit("wait " + Exact(static_cast<double>(frames_pending_) * step_));
  frames_pending_ = 0;
}

void InputRecorder::SampleStick() {
  engine::Scene* scene = engine_.scene();
  // While an ad covers the screen the last written position is left alone, so a stick that moved
  // meanwhile is noticed at the first sample after the ad.
  if (scene == nullptr || ads_.covers_screen()) return;
  engine::Joystick* active = nullptr;
  if (auto* joysticks = scene->FindSystem<engine::JoystickSet>()) {
    joysticks->ForEach([&](engine::Joystick& j) {
      // The first active joystick wins; the others are ignored.
      if (active == nullptr && j.is_active_and_enabled()) active = &j;
    });
  }
  if (active == nullptr) return;
  // A new joystick starts at rest, in the replay as here.
  if (active != last_joystick_) {
    // Kept only to tell one joystick from another; it is never followed, so it does no harm if
    // that joystick is gone.
    last_joystick_ = active;
    last_stick_ = {0.0f, 0.0f};
  }
  // Clamped axis by axis: pointer 0.8 and gamepad 0.6 give 1, not 1.4.
  const glm::vec2 axes =
      glm::clamp(active->pointer_axes() + input_.gamepad_axes(), glm::vec2(-1.0f), glm::vec2(1.0f));
  if (axes == last_stick_) return;
  last_stick_ = axes;
  // The frames counted so far ran with the old position, so their `wait` must come before the new
  // one.
  FlushFrames();
  Emit("stick " + Exact(axes.x) + " " + Exact(axes.y));
}

void InputRecorder::BeforeFrame() {
  SampleStick();
}

void InputRecorder::Write(const std::string& line) {
  if (finished_ || device_key_depth_ > 0) return;
  // Sampling comes before the flush, so a changed stick gets the `wait` and the flush below then
  // finds nothing left to write.
  SampleStick();
  FlushFrames();
  Emit(line);
}

void InputRecorder::Clicked(const std::string& handler, std::optional<int> argument) {
  Write("click " + ScriptWord(handler) +
        (argument ? " " + std::to_string(*argument) : std::string()));
}

void InputRecorder::Pressed(const std::string& handler) {
  Write("down " + ScriptWord(handler));
}

void InputRecorder::Released(const std::string& handler) {
  Write("up " + ScriptWord(handler));
}

void InputRecorder::Key(const std::string& name, bool down) {
  Write("key " + ScriptWord(name) + (down ? " down" : " up"));
}

void InputRecorder::Tapped(const std::string& name) {
  Write("key " + ScriptWord(name) + " tap");
}

void InputRecorder::Dumped() {
  Write("dump");
}

void InputRecorder::Loaded(const std::string& scene) {
  Write("load " + ScriptWord(scene));
}

void InputRecorder::BeginDeviceKey(const std::string& physical, KeyAction action) {
  const char* what = action == KeyAction::kDown ? " down"
                     : action == KeyAction::kUp ? " up"
                                                : " tap";
  // The outermost key is the input; anything it sets off is part of it.
  if (device_key_depth_ == 0) Write("key " + ScriptWord(physical) + what);
  ++device_key_depth_;
}

void InputRecorder::EndDeviceKey() {
  // An end without a matching begin is ignored; a negative count would make the next key look like
  // the outermost one twice.
  if (device_key_depth_ > 0) --device_key_depth_;
}

void InputRecorder::Finish() {
  if (finished_) return;
  // Frames after the last input still need their `wait`, or the replay would stop short of them; a
  // quit comes after them. From then on Write drops what it is given, and a second call does
  // nothing.
  FlushFrames();
  if (engine_.quit_requested()) Emit("quit");
  finished_ = true;
}

}  // namespace app
