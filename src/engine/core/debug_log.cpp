#include "engine/core/debug_log.h"

#include <cstdio>

#include "engine/core/trace.h"
#include "engine/core/utf8.h"

namespace engine {

void DebugLog::Write(const std::string& text) {
  // Keep a bounded history: a long autopilot run logs thousands of lines.
  if (lines_.size() >= 4096) lines_.erase(lines_.begin(), lines_.begin() + 2048);
  lines_.push_back(text);
  trace_.Event("log", "text", text);
  if (echo_) std::fprintf(stderr, "%s\n", EscapeControls(text).c_str());
}

}  // namespace engine
