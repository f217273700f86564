// Game scripts: one command a line, `#` starts a comment. Time advances only in `wait` and
// `until-*`. Commands act as a person would: they reach only controls that are active (and,
// for buttons, interactable), and while an ad covers the screen only `ad close` does anything.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace app {

class GameRuntime;

// The longest script line and the largest script file the game reads: far beyond any real
// script, and a bound on what a runaway or hostile input can make it hold.
inline constexpr size_t kMaxScriptLineBytes = 64 * 1024;
inline constexpr size_t kMaxScriptFileBytes = 16 * 1024 * 1024;

struct ScriptCommand {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;
  std::string text;  // the line as written, for error messages
};

// Parses a whole script; a malformed line is an error naming its line. `first_line` is the
// number of the source's first line (a script read a line at a time). A UTF-8 byte-order mark
// at the start and CR LF line ends are accepted.
std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& source, std::string* error,
                                                      int first_line = 1);

class ScriptRunner {
 public:
  // `run_frame` runs one frame and returns false when the run must end (quit, --seconds,
  // a closed window).
  ScriptRunner(GameRuntime& runtime, std::vector<ScriptCommand> commands,
               std::function<bool()> run_frame)
      : runtime_(runtime), commands_(std::move(commands)), run_frame_(std::move(run_frame)) {}

  enum class Outcome { kFinished, kEnded, kError, kErrorsPassed, kNeedsFrame };
  // Runs every command. kEnded: the run ended during it (quit or time limit); kError: `error`
  // holds the message (already written to the trace). With --keep-going an error is reported
  // on standard error and the next command runs: kErrorsPassed when the commands are done, and
  // kError when the run ended after an error.
  Outcome Run(std::string* error);

  // The same run a frame at a time, for a loop that cannot block (a browser page runs one
  // frame per animation frame): runs commands until one has to wait for a frame, and then
  // returns kNeedsFrame; the caller runs one frame and calls Step again. Otherwise returns
  // what Run would have (kFinished or kErrorsPassed when every command is done, kError,
  // kEnded on `quit`). Run is Step with run_frame between.
  Outcome Step(std::string* error);
  // Appends commands (a script that arrives a line at a time); Step then goes on with them.
  void Append(std::vector<ScriptCommand> commands);
  // Drops the commands not yet run, and a wait in progress.
  void Clear();

 private:
  Outcome Execute(const ScriptCommand& c, std::string* error);
  // The parts of Execute: `until-*`, and the commands that act on the screen as shown (ads,
  // buttons, the joystick, keys).
  Outcome WaitUntil(const ScriptCommand& c);
  Outcome ExecuteOnScreen(const ScriptCommand& c, std::string* error);
  Outcome Click(const ScriptCommand& c, engine::Scene& scene, std::string* error);
  Outcome Hold(const ScriptCommand& c, engine::Scene& scene, std::string* error);
  Outcome MoveStick(const ScriptCommand& c, engine::Scene& scene, std::string* error);
  Outcome PressKey(const ScriptCommand& c);
  Outcome Fail(const ScriptCommand& c, const std::string& message, std::string* error);
  // Starts waiting, over frames, until `done` holds or `limit` seconds pass; on the limit
  // `on_limit` says what the wait ends in (an error for `until-*`). Returns kNeedsFrame.
  Outcome AdvanceUntil(std::function<bool()> done, double limit,
                       std::function<Outcome(std::string*)> on_limit);
  // What follows a command's outcome: nothing (go on with the next one) or the run's outcome.
  std::optional<Outcome> AfterCommand(Outcome o, std::string* error);

  GameRuntime& runtime_;
  std::vector<ScriptCommand> commands_;
  std::function<bool()> run_frame_;
  size_t next_ = 0;      // the next command to run
  bool failed_ = false;  // an error passed over (--keep-going)
  // A `wait` or `until-*` in progress.
  struct Waiting {
    std::function<bool()> done;
    double deadline = 0;
    std::function<Outcome(std::string*)> on_limit;
  };
  std::optional<Waiting> waiting_;
};

}  // namespace app
