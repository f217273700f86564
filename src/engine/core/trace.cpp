/*
 * Builds events as JSON lines and hands each one to an optional tap and an optional stream. Begin
 * stamps a writer, the caller may add fields, and Write ends the object and sends it; the Event
 * overloads run that whole path themselves. Write and Close share one error text that keeps the
 * first failure.
 */
#include "engine/core/trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/clock.h"

namespace engine {

Trace::~Trace() {
  Close();
}

bool Trace::Close() {
  if (out_ != nullptr) {
    const bool flushed = std::fflush(out_) == 0;
    // Saved at once, because fclose may change errno before the message is built.
    const int flush_errno = errno;
    // Standard output is not owned, so it is flushed but left open.
    const bool closed = !owns_out_ || std::fclose(out_) == 0;
    if ((!flushed || !closed) && write_error_.empty()) {
      write_error_ = "cannot write the trace to " + path_ + ": " +
                     std::strerror(!flushed ? flush_errno : errno);
    }
    out_ = nullptr;
    owns_out_ = false;
  }
  // A second Close finds no stream and repeats the same verdict, so the destructor may follow an
  // explicit call.
  return write_error_.empty();
}

bool Trace::Open(const std::string& path, std::string* error) {
  path_ = path == "-" ? "standard output" : path;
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
  // The tap gets the line without a newline, and before the stream is tried, so a failed write
  // cannot keep it away.
  if (tap_ != nullptr) tap_(line);
  if (out_ == nullptr) return;
  const bool written = std::fwrite(line.data(), 1, line.size(), out_) == line.size() &&
                       std::fputc('\n', out_) != EOF;
  // Line-buffered so a killed run still leaves a readable trace.
  const bool flushed = std::fflush(out_) == 0;
  if ((!written || !flushed) && write_error_.empty()) {
    write_error_ = "cannot write the trace to " + path_ + ": " + std::strerror(errno);
  }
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
