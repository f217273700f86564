// The game's debug log: plain lines, no levels. Each line goes to the trace as a `log` event,
// and to standard error when echo is on (the windowed game).
#pragma once

#include <string>
#include <vector>

namespace engine {

class Trace;

class DebugLog {
 public:
  explicit DebugLog(Trace& trace) : trace_(trace) {}
  void Write(const std::string& text);
  void set_echo(bool echo) { echo_ = echo; }
  // The lines written so far (tests read them).
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  Trace& trace_;
  bool echo_ = false;
  std::vector<std::string> lines_;
};

}  // namespace engine
