// The event trace: one JSON object a line, each stamped with the game time `t` (unscaled
// seconds) and the `frame` number. Tests and tools read it; it must be byte-identical for the
// same inputs, so nothing that depends on the wall clock goes in.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/json.h"

namespace engine {

class Clock;

class Trace {
 public:
  explicit Trace(const Clock& clock) : clock_(clock) {}
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // "-" writes to standard output. Returns false (and says why in `error`) if the file cannot
  // be opened.
  bool Open(const std::string& path, std::string* error);
  // True when events go anywhere: to the file or to the tap.
  bool enabled() const { return out_ != nullptr || tap_ != nullptr; }
  // Why the trace could not be written in full (a full disk, /dev/full, the file-size limit),
  // empty while every line has gone out. Set by the first line that failed.
  const std::string& write_error() const { return write_error_; }
  // Writes out what is buffered and closes the file; false (and write_error()) when some of
  // the trace was lost. Later events go only to the tap.
  bool Close();

  // A function that sees every event line too (the crash note keeps the last few), with or
  // without a file. It must not throw.
  using Tap = void (*)(std::string_view line);
  void set_tap(Tap tap) { tap_ = tap; }

  // Starts an event object with t, frame and ev; add fields, then pass it to Write.
  JsonWriter Begin(std::string_view ev) const;
  void Write(JsonWriter& event);

  // Shorthand for events whose other fields are strings.
  void Event(std::string_view ev);
  void Event(std::string_view ev, std::string_view key, std::string_view value);

 private:
  const Clock& clock_;
  std::FILE* out_ = nullptr;
  bool owns_out_ = false;
  std::string path_;
  std::string write_error_;
  Tap tap_ = nullptr;
};

}  // namespace engine
