#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/drivers.h"
#include "app/runtime.h"
#include "app/script.h"
#include "engine/core/utf8.h"

namespace app {

namespace {

// Reads a --script file. Only a readable regular file will do: a folder, a FIFO or a device
// is a mistake, and reading one could block or never end.
bool ReadScriptFile(const std::string& path, std::string* source, std::string* error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot read the script " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    *error = "the script " + path + " is not a regular file";
    return false;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0 && source->size() + static_cast<size_t>(got) > kMaxScriptFileBytes) {
      *error = "the script " + path + " is larger than " + std::to_string(kMaxScriptFileBytes) +
               " bytes";
      ::close(fd);
      return false;
    }
    if (got > 0) {
      source->append(buffer, static_cast<size_t>(got));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      *error = "cannot read the script " + path + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
  }
  ::close(fd);
  return true;
}

// The next line of standard input, without its newline. False at the end of input, or when
// the line is longer than kMaxScriptLineBytes (`*too_long` is then set, and the rest is not
// read: input that never ends a line must not grow without end).
bool ReadInputLine(std::istream& in, std::string* line, bool* too_long) {
  line->clear();
  *too_long = false;
  std::streambuf* buffer = in.rdbuf();
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) return !line->empty();
    if (c == '\n') return true;
    if (line->size() >= kMaxScriptLineBytes + 1) {  // room for a CR before the newline
      *too_long = true;
      return false;
    }
    line->push_back(static_cast<char>(c));
  }
}

}  // namespace

namespace {

// Runs parsed commands. Returns the exit status when the run is over (an error, a quit, the
// time limit), nothing when the commands are done and the run may go on. With --keep-going an
// error only sets `had_errors`, and the run's status is then 2 when it ends.
std::optional<int> RunCommands(GameRuntime& runtime, std::vector<ScriptCommand> commands,
                               const std::function<bool()>& run_frame, bool* had_errors) {
  ScriptRunner runner(runtime, std::move(commands), run_frame);
  std::string error;
  switch (runner.Run(&error)) {
    case ScriptRunner::Outcome::kError:
      // With --keep-going the message is out already.
      if (!runtime.options().keep_going) engine::PrintErrorLine(error);
      return 2;
    case ScriptRunner::Outcome::kErrorsPassed:
      *had_errors = true;
      return std::nullopt;
    case ScriptRunner::Outcome::kEnded:
      return *had_errors ? 2 : 0;
    case ScriptRunner::Outcome::kFinished:
    case ScriptRunner::Outcome::kNeedsFrame:  // Run runs the frames itself
      break;
  }
  return std::nullopt;
}

std::optional<int> ParseAndRun(GameRuntime& runtime, const std::string& source, int first_line,
                               const std::function<bool()>& run_frame, bool* had_errors) {
  std::string error;
  auto commands = ParseScript(source, &error, first_line);
  if (!commands) {
    runtime.engine().trace().Event("error", "text", error);
    engine::PrintErrorLine(error);
    if (!runtime.options().keep_going) return 2;
    *had_errors = true;
    return std::nullopt;
  }
  return RunCommands(runtime, std::move(*commands), run_frame, had_errors);
}

}  // namespace

int RunScriptOrLoop(GameRuntime& runtime, const std::function<bool()>& run_frame,
                    bool keep_running_after_script) {
  const Options& o = runtime.options();
  bool had_errors = false;
  if (o.script && *o.script == "-") {
    // Standard input runs a line at a time as it arrives, so a tool can drive the game and
    // read the trace as it goes (a line that does not parse ends the run there).
    std::string line;
    bool too_long = false;
    int number = 1;
    for (; ReadInputLine(std::cin, &line, &too_long); ++number) {
      if (auto status = ParseAndRun(runtime, line, number, run_frame, &had_errors)) return *status;
    }
    if (too_long) {
      const std::string error = "script line " + std::to_string(number) + " is longer than " +
                                std::to_string(kMaxScriptLineBytes) + " bytes";
      runtime.engine().trace().Event("error", "text", error);
      engine::PrintErrorLine(error);
      return 2;
    }
    if (!keep_running_after_script) return had_errors ? 2 : 0;
  } else if (o.script) {
    std::string source;
    std::string problem;
    if (!ReadScriptFile(*o.script, &source, &problem)) {
      engine::PrintErrorLine(problem);
      return 2;
    }
    if (o.keep_going) {
      // Line by line, so a line that does not parse is passed over like any other error.
      std::istringstream lines(source);
      std::string line;
      for (int number = 1; std::getline(lines, line); ++number) {
        if (auto status = ParseAndRun(runtime, line, number, run_frame, &had_errors)) {
          return *status;
        }
      }
    } else if (auto status = ParseAndRun(runtime, source, 1, run_frame, &had_errors)) {
      return *status;
    }
    if (!keep_running_after_script) return had_errors ? 2 : 0;
  }
  while (run_frame()) {
  }
  return had_errors ? 2 : 0;
}

int RunHeadless(GameRuntime& runtime) {
  engine::Engine& engine = runtime.engine();
  const Options& o = runtime.options();
  auto run_frame = [&]() {
    if (engine.quit_requested() || runtime.AutopilotDone()) return false;
    if (o.seconds && engine.clock().unscaled_time() + o.step * 0.5 >= *o.seconds) return false;
    runtime.BeforeFrame();
    engine.RunFrame(o.step);
    runtime.AfterFrame();
    return !engine.quit_requested();
  };
  // Headless with no script and no time limit would never end: play 60 s then (30 minutes
  // for the autopilot, which ends the run itself once it has won the last level).
  if (!o.script && !o.seconds) {
    const double limit = o.autopilot ? 1800.0 : 60.0;
    if (!o.autopilot) {
      std::fprintf(stderr, "scarnfold: --headless without --script or --seconds: running 60 s\n");
    }
    auto limited = [&, limit]() {
      if (engine.clock().unscaled_time() + o.step * 0.5 >= limit) return false;
      return run_frame();
    };
    return RunScriptOrLoop(runtime, limited, false);
  }
  return RunScriptOrLoop(runtime, run_frame, false);
}

}  // namespace app
