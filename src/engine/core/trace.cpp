/*
 * Builds each event as one JSON line stamped from the clock and sends it to the tap, the output
 * file or both. Begin opens the object and Write closes it, so an event passes through Write
 * exactly once.
 */
#include "engine/core/trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/clock.h"

namespace engine {

Trace::~Trace() {
  if (out_ != nullptr) std::fflush(out_);
  // Standard output is flushed above but left open, since Open marks it as not owned.
  if (owns_out_) std::fclose(out_);
}

bool Trace::Open(const std::string& path, std::string* error) {
  if (path == "-") {
    out_ = stdout;
    owns_out_ = false;
    return true;
  }
  out_ = std::fopen(path.c_str(), "w");
  if (out_ == nullptr) {
    if (error) *error = "cannot write the trace to " + path + ": " + std::strerror(errno);
    return false;
  }
  owns_out_ = true;
  return true;
}

JsonWriter Trace::Begin(std::string_view ev) const {
  JsonWriter w;
  w.BeginObject();
  // Microsecond rounding keeps the text short and the same across runs.
  w.Key("t").Number(std::round(clock_.unscaled_time() * 1e6) / 1e6);
  w.Key("frame").Int(static_cast<int64_t>(clock_.frame()));
  w.Key("ev").String(ev);
  return w;
}

void Trace::Write(JsonWriter& event) {
  if (!enabled()) return;
  event.EndObject();
  const std::string& line = event.str();
  // The tap gets the line without its newline and ahead of the file, even when no file is open.
  if (tap_ != nullptr) tap_(line);
  if (out_ == nullptr) return;
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fputc('\n', out_);
  // Line-buffered so a killed run still leaves a readable trace.
  std::fflush(out_);
}

void Trace::Event(std::string_view ev) {
  if (!enabled()) return;
  JsonWriter w = Begin(ev);
  Write(w);
}

void Trace::Event(std::string_view ev, std::string_view key, std::string_view value) {
  if (!enabled()) return;
  JsonWriter w = Begin(ev);
  w.Key(key).String(value);
  Write(w);
}

}  // namespace engine
