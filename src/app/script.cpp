/*
 * Turns script text into checked commands and plays them against the running game as a person at
 * the screen would. ParseScript refuses a malformed line before anything runs, so the executing
 * methods convert arguments again without looking at the result. ScriptRunner keeps the commands
 * in one list with a cursor, next_, and at most one pending wait, waiting_. Step runs commands
 * until a wait needs a frame; Run alternates Step with frames, while the page calls Step once per
 * frame and feeds lines in through Append.
 */
#include "app/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

#include "app/runtime.h"
#include "engine/core/input_log.h"
#include "engine/core/utf8.h"
#include "engine/ui/button.h"
#include "engine/ui/controls.h"
#include "engine/ui/interface_stack.h"
#include "engine/ui/joystick.h"

namespace app {

namespace {

// Accepts the word only when the number fills it: "1.5" passes, "1.5s" stops short of the end and
// fails. stod throws on a word with no number or one out of range, and reads "inf" and "nan"
// without complaint, hence the catch and the isfinite test. The output may have been written even
// when the result is false.
bool ToDouble(const std::string& s, double* out) {
  try {
    size_t used = 0;
    *out = std::stod(s, &used);
    return used == s.size() && std::isfinite(*out);
  } catch (...) {
    return false;
  }
}

// The longest a single `wait` or `until-*` limit may be: a day of game time. Longer is a
// mistake (or a hostile script), and would keep the run going for ever.
constexpr double kMaxWaitSeconds = 86400.0;

// from_chars reports overflow through ec and stops at the first foreign character, so "12x" and
// "99999999999" both fail. It takes a leading minus but no plus sign or blank.
bool ToInt(const std::string& s, int* out) {
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && ptr == s.data() + s.size();
}

// How many arguments a verb takes, both ends included and the verb itself not counted.
struct Arity {
  const char* verb;
  size_t min;
  size_t max;
};
// A verb without a row here is refused as unknown at parse time, so a new command needs a row as
// well as its branch in Execute or ExecuteOnScreen.
constexpr Arity kArity[] = {
    {"wait", 1, 1}, {"until-scene", 1, 2}, {"until-active", 1, 2}, {"click", 1, 2},
    {"down", 1, 1}, {"up", 1, 1},          {"stick", 2, 2},        {"key", 2, 2},
    {"ad", 1, 1},   {"load", 1, 1},        {"dump", 0, 0},         {"quit", 0, 0},
};

// Returns what is wrong with the command, or an empty string when it may run.
std::string CheckArguments(const ScriptCommand& c) {
  for (const Arity& a : kArity) {
    if (c.verb != a.verb) continue;
    // The count comes first: the checks below index the arguments by position.
    if (c.args.size() < a.min || c.args.size() > a.max) return "wrong number of arguments";
    double d = 0;
    int n = 0;
    if (c.verb == "wait" && (!ToDouble(c.args[0], &d) || d < 0 || d > kMaxWaitSeconds)) {
      return "needs seconds from 0 to 86400";
    }
    if ((c.verb == "until-scene" || c.verb == "until-active") && c.args.size() == 2 &&
        (!ToDouble(c.args[1], &d) || d < 0 || d > kMaxWaitSeconds)) {
      return "the limit must be seconds from 0 to 86400";
    }
    if (c.verb == "click" && c.args.size() == 2 && !ToInt(c.args[1], &n)) {
      return "the argument must be an integer";
    }
    // Any finite pair passes here; MoveStick brings it into range.
    if (c.verb == "stick") {
      double x = 0;
      double y = 0;
      if (!ToDouble(c.args[0], &x) || !ToDouble(c.args[1], &y)) return "needs two numbers";
    }
    if (c.verb == "key" && c.args[1] != "down" && c.args[1] != "up" && c.args[1] != "tap") {
      return "needs down, up or tap";
    }
    if (c.verb == "ad" && c.args[0] != "close") return "the only ad command is 'ad close'";
    return "";
  }
  return "unknown command '" + engine::Shorten(c.verb) + "'";
}

// Every word but "down" and "up" counts as a tap, which is enough because CheckArguments lets only
// the three words through.
engine::InputLog::KeyAction KeyActionOf(const std::string& word) {
  if (word == "down") return engine::InputLog::KeyAction::kDown;
  if (word == "up") return engine::InputLog::KeyAction::kUp;
  return engine::InputLog::KeyAction::kTap;
}

// Splits a line into words: blanks separate them, `#` outside quotes starts a comment, and a
// word in double quotes may hold blanks, `#` and the escapes \\, \", \n, \t, \r and \xNN (a
// key named "Left Shift", a handler name with odd bytes). False for an unterminated quote or
// a bad escape.
bool SplitWords(const std::string& line, std::vector<std::string>* words) {
  size_t i = 0;
  const size_t n = line.size();
  while (i < n) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    std::string word;
    // A quote opens a quoted word only at a word's start: a"b is one plain word that keeps its
    // quote, while "a"b gives the two words a and b. A `#` ends a plain word too, so ab#c yields
    // ab.
    if (c != '"') {
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\v' && line[i] != '\f' &&
             line[i] != '\r' && line[i] != '#') {
        word += line[i++];
      }
      words->push_back(std::move(word));
      continue;
    }
    ++i;  // the opening quote
    bool closed = false;
    while (i < n) {
      const char q = line[i++];
      if (q == '"') {
        closed = true;
        break;
      }
      if (q != '\\') {
        word += q;
        continue;
      }
      // A backslash as the line's last character has nothing to escape.
      if (i >= n) return false;
      const char e = line[i++];
      if (e == '\\' || e == '"') {
        word += e;
      } else if (e == 'n') {
        word += '\n';
      } else if (e == 't') {
        word += '\t';
      } else if (e == 'r') {
        word += '\r';
      } else if (e == 'x' && i + 2 <= n && std::isxdigit(static_cast<unsigned char>(line[i])) &&
                 std::isxdigit(static_cast<unsigned char>(line[i + 1]))) {
        // Both digits were checked, so stoi cannot throw. `\x41` gives 0x41, the letter A; a third
        // hex digit would be an ordinary character of the word.
        word += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
        i += 2;
      } else {
        return false;
      }
    }
    if (!closed) return false;
    // A pair of quotes with nothing between them still adds a word, which is how a script passes
    // an empty argument.
    words->push_back(std::move(word));
  }
  return true;
}

// The byte-order mark some editors put at the start of a UTF-8 file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& source, std::string* error,
                                                      int first_line) {
  std::vector<ScriptCommand> commands;
  std::string_view body = source;
  // Left in place, the mark would stick to the first verb and make it unknown.
  if (body.starts_with(kByteOrderMark)) body.remove_prefix(kByteOrderMark.size());
  std::istringstream in{std::string(body)};
  std::string line;
  // One less, since the loop counts before it looks at a line. Blank and comment lines count too,
  // so the numbers match the file.
  int number = first_line - 1;
  while (std::getline(in, line)) {
    ++number;
    // Scripts saved on Windows end their lines with CR LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxScriptLineBytes) {
      *error = "script line " + std::to_string(number) + " is longer than " +
               std::to_string(kMaxScriptLineBytes) + " bytes: " + engine::Shorten(line);
      return std::nullopt;
    }
    const std::string text = engine::Shorten(line);
    std::vector<std::string> words;
    if (!SplitWords(line, &words)) {
      *error =
          "script line " + std::to_string(number) + ": an unclosed quote or a bad escape: " + text;
      return std::nullopt;
    }
    if (words.empty()) continue;
    ScriptCommand c;
    c.line = number;
    c.text = text;
    c.verb = words[0];
    c.args.assign(words.begin() + 1, words.end());
    if (std::string problem = CheckArguments(c); !problem.empty()) {
      *error = "script line " + std::to_string(number) + ": " + problem + ": " + text;
      return std::nullopt;
    }
    commands.push_back(std::move(c));
  }
  return commands;
}

// Puts the failure in both the caller's message and the trace, and returns kError so that a
// command can return the call itself.
ScriptRunner::Outcome ScriptRunner::Fail(const ScriptCommand& c, const std::string& message,
                                         std::string* error) {
  *error = "script line " + std::to_string(c.line) + ": " + message + ": " + c.text;
  runtime_.engine().trace().Event("error", "text", *error);
  return Outcome::kError;
}

// Sets the one pending wait; the deadline is a moment on the unscaled clock, so a limit of 2 s set
// at 10 s runs out at 12 s. The kNeedsFrame returned here does not leave Step, which first tests
// the condition.
ScriptRunner::Outcome ScriptRunner::AdvanceUntil(std::function<bool()> done, double limit,
                                                 std::function<Outcome(std::string*)> on_limit) {
  waiting_ = Waiting{std::move(done), runtime_.engine().clock().unscaled_time() + limit,
                     std::move(on_limit)};
  return Outcome::kNeedsFrame;
}

// Handles the verbs that work whatever is on the screen, even under an ad; the others go to
// ExecuteOnScreen.
ScriptRunner::Outcome ScriptRunner::Execute(const ScriptCommand& c, std::string* error) {
  engine::Engine& engine = runtime_.engine();
  const auto& a = c.args;
  if (c.verb == "wait") {
    double s = 0;
    ToDouble(a[0], &s);
    // The condition never comes true, so running out of time is this wait's normal end and counts
    // as success.
    return AdvanceUntil([] { return false; }, s, [](std::string*) { return Outcome::kFinished; });
  }
  if (c.verb == "until-scene" || c.verb == "until-active") return WaitUntil(c);
  if (c.verb == "dump") {
    runtime_.recorder().Dumped();
    runtime_.WriteDump();
    return Outcome::kFinished;
  }
  if (c.verb == "quit") {
    engine.RequestQuit();
    return Outcome::kEnded;
  }
  if (c.verb == "load") {
    // The load is recorded only once the request is accepted. The command then finishes at once; a
    // script that needs the scene follows it with until-scene.
    if (!engine.RequestLoad(a[0])) return Fail(c, "no scene named " + engine::Shorten(a[0]), error);
    runtime_.recorder().Loaded(a[0]);
    return Outcome::kFinished;
  }
  return ExecuteOnScreen(c, error);
}

ScriptRunner::Outcome ScriptRunner::WaitUntil(const ScriptCommand& c) {
  engine::Engine& engine = runtime_.engine();
  const auto& a = c.args;
  double limit = 60;
  if (a.size() == 2) ToDouble(a[1], &limit);
  const std::string& name = a[0];
  // The conditions outlive this call, so they hold their own copy of the name and ask the engine
  // for its scene at every test, as it may be absent or replaced meanwhile.
  std::function<bool()> done;
  if (c.verb == "until-scene") {
    done = [&engine, name] { return engine.scene() && engine.scene()->name() == name; };
  } else {
    done = [&engine, name] { return engine.scene() && engine.scene()->Find(name) != nullptr; };
  }
  // The command is copied: more commands may arrive (Append) while it waits.
  return AdvanceUntil(std::move(done), limit, [this, c, name](std::string* message) {
    const auto& args = c.args;
    return Fail(c,
                (c.verb == "until-scene" ? "scene " : "no active ") + engine::Shorten(name) +
                    (c.verb == "until-scene" ? " not loaded" : "") + " after " +
                    engine::Shorten(args.back()) + (args.size() == 2 ? " s" : " (default 60) s"),
                message);
  });
}

// The order of the tests matters: `ad` needs a covering ad, a key may close one, and every other
// verb is refused under it before the scene is looked at.
ScriptRunner::Outcome ScriptRunner::ExecuteOnScreen(const ScriptCommand& c, std::string* error) {
  const auto& a = c.args;
  // What a person would meet: the interface as it stands now, on the screen it is shown on.
  runtime_.LayOutInterface();
  engine::InterfaceStack& interface = runtime_.interface();
  const bool ad_covers = interface.TakingAllInput() != nullptr;
  if (c.verb == "ad") {
    if (!ad_covers) return Fail(c, "no ad covers the screen", error);
    runtime_.ads().CloseFullscreen();
    return Outcome::kFinished;
  }
  if (c.verb == "key" && ad_covers) {
    // The back key closes a full-screen ad, as on a phone; no other key reaches anything.
    const std::vector<std::string> names = interface.Names(a[0]);
    if (std::find(names.begin(), names.end(), "Escape") == names.end() || a[1] == "up") {
      return Fail(c, "an ad covers the screen; only 'ad close' and the back key reach it", error);
    }
    // Spans both calls below, so the press and its release belong to one device key. `down` and
    // `tap` alike send the whole press, which is why `up` was refused above.
    const engine::DeviceKeyScope one_input(&runtime_.recorder(), a[0], KeyActionOf(a[1]));
    interface.KeyDown(a[0]);
    interface.KeyUp(a[0]);
    return Outcome::kFinished;
  }
  if (ad_covers) {
    return Fail(c, "an ad covers the screen; only 'ad close' and the back key reach it", error);
  }
  engine::Scene* scene = runtime_.engine().scene();
  if (scene == nullptr) return Fail(c, "no scene is loaded", error);
  if (c.verb == "click") return Click(c, *scene, error);
  if (c.verb == "down" || c.verb == "up") return Hold(c, *scene, error);
  if (c.verb == "stick") return MoveStick(c, *scene, error);
  if (c.verb == "key") return PressKey(c);
  return Fail(c, "unknown command", error);
}

// Several buttons may share a handler: if the first is covered and the second is not, the second
// is clicked. The click ends the search, so one command never clicks twice.
ScriptRunner::Outcome ScriptRunner::Click(const ScriptCommand& c, engine::Scene& scene,
                                          std::string* error) {
  const auto& a = c.args;
  std::optional<int> arg;
  if (a.size() == 2) {
    int n = 0;
    ToInt(a[1], &n);
    arg = n;
  }
  // The first such button a pointer can reach; one under an ad or a panel cannot be pressed.
  bool found = false;
  for (engine::Button* button : scene.FindAll<engine::Button>()) {
    if (!button->CanClick() || !button->operation.Matches(a[0], arg)) continue;
    found = true;
    if (runtime_.interface().PressPoint(*button)) {
      button->Click();
      return Outcome::kFinished;
    }
  }
  if (found) {
    return Fail(
        c, "the button bound to " + engine::Shorten(a[0]) + " is covered: no pointer can reach it",
        error);
  }
  return Fail(c, "no active, interactable button bound to " + engine::Shorten(a[0]), error);
}

// `down` looks a button up by its press handler and `up` by its release handler, so the two
// commands for one button may need different names.
ScriptRunner::Outcome ScriptRunner::Hold(const ScriptCommand& c, engine::Scene& scene,
                                         std::string* error) {
  const auto& a = c.args;
  engine::HoldButton* button = c.verb == "down" ? engine::FindHoldButtonByPress(scene, a[0])
                                                : engine::FindHoldButtonByRelease(scene, a[0]);
  if (button == nullptr)
    return Fail(c, "no active hold button bound to " + engine::Shorten(a[0]), error);
  if (c.verb == "down") {
    button->Press();
  } else {
    button->Release();
  }
  return Outcome::kFinished;
}

ScriptRunner::Outcome ScriptRunner::MoveStick(const ScriptCommand& c, engine::Scene& scene,
                                              std::string* error) {
  const auto& a = c.args;
  double x = 0;
  double y = 0;
  ToDouble(a[0], &x);
  ToDouble(a[1], &y);
  engine::Joystick* stick = engine::FindActiveJoystick(scene);
  if (stick == nullptr) return Fail(c, "no active joystick", error);
  // The axes are in [-1, 1]; clamp before narrowing, a huge double does not fit a float.
  stick->set_pointer_axes(
      {static_cast<float>(std::clamp(x, -1.0, 1.0)), static_cast<float>(std::clamp(y, -1.0, 1.0))});
  return Outcome::kFinished;
}

ScriptRunner::Outcome ScriptRunner::PressKey(const ScriptCommand& c) {
  const auto& a = c.args;
  engine::InterfaceStack& interface = runtime_.interface();
  const engine::DeviceKeyScope one_input(&runtime_.recorder(), a[0], KeyActionOf(a[1]));
  // A key on the keyboard, as the player has mapped it, through the interface: bound
  // controls and the focus act at once, and the game's input sees the key (a tap for one
  // frame).
  engine::Input& input = runtime_.input();
  // The press is noted under the physical name; everything after the mapping uses the logical one.
  if (a[1] != "up") input.NotePhysicalPress(a[0]);
  const std::string logical = input.Logical(a[0]);
  // A key that maps to nothing does nothing, and that is no error.
  if (logical.empty()) return Outcome::kFinished;
  if (a[1] == "up") {
    for (const std::string& n : interface.KeyUp(logical)) input.QueueKey(n, false);
    return Outcome::kFinished;
  }
  const std::vector<std::string> names = interface.KeyDown(logical);
  // The names from KeyDown serve for the whole tap, so those KeyUp returns are not queued as well.
  if (a[1] == "tap") {
    interface.KeyUp(logical);
    for (const std::string& n : names) input.QueueTap(n);
  } else {
    for (const std::string& n : names) input.QueueKey(n, true);
  }
  return Outcome::kFinished;
}

// For a caller that lets the script drive the frames: it blocks until the script is over or the
// frame callback returns false.
ScriptRunner::Outcome ScriptRunner::Run(std::string* error) {
  for (;;) {
    const Outcome o = Step(error);
    if (o != Outcome::kNeedsFrame) return o;
    if (!run_frame_()) return Outcome::kEnded;
  }
}

// Runs as many commands as it can without a frame: three clicks in a row all happen in one call.
// With nothing left it reports the end each time, and picks up again after an Append.
ScriptRunner::Outcome ScriptRunner::Step(std::string* error) {
  for (;;) {
    if (waiting_) {
      Outcome o = Outcome::kFinished;
      // The condition is tested before the deadline, so one that comes true on the last frame
      // still succeeds. For `wait 1` from 0 with a step of 1/60, frame 59 gives 0.983 + 0.008,
      // still short of 1; frame 60 passes even if the summed time falls a hair below 1.
      if (!waiting_->done()) {
        // Half a frame of slack: `wait 1` at 60 frames a second is exactly 60 frames.
        if (runtime_.engine().clock().unscaled_time() + runtime_.options().step * 0.5 <
            waiting_->deadline) {
          return Outcome::kNeedsFrame;
        }
        o = waiting_->on_limit(error);
      }
      // Only now, because on_limit lives inside waiting_ and must not be destroyed while it runs;
      // and before AfterCommand, so that an early return leaves no finished wait behind.
      waiting_.reset();
      if (std::optional<Outcome> end = AfterCommand(o, error)) return *end;
      continue;
    }
    if (next_ >= commands_.size()) return failed_ ? Outcome::kErrorsPassed : Outcome::kFinished;
    // The cursor moves on before the command runs, so a failed command is not tried again by the
    // next Step.
    const Outcome o = Execute(commands_[next_++], error);
    if (o == Outcome::kNeedsFrame) continue;  // the wait may be over before any frame
    if (std::optional<Outcome> end = AfterCommand(o, error)) return *end;
  }
}

// Decides whether the script goes on (nullopt) or Step returns. With keep_going an error is
// printed and remembered in failed_, which turns the final result into kErrorsPassed.
std::optional<ScriptRunner::Outcome> ScriptRunner::AfterCommand(Outcome o, std::string* error) {
  if (o == Outcome::kError && runtime_.options().keep_going) {
    engine::PrintErrorLine(*error);
    failed_ = true;
    return std::nullopt;
  }
  if (o != Outcome::kFinished) return o;
  // A command can make the game ask to quit, a click on a button for instance; the commands after
  // it are then not run.
  if (runtime_.engine().quit_requested()) return failed_ ? Outcome::kError : Outcome::kEnded;
  return std::nullopt;
}

// Commands already run stay in the list, so next_ remains valid and a pending wait carries on
// undisturbed.
void ScriptRunner::Append(std::vector<ScriptCommand> commands) {
  for (ScriptCommand& c : commands) commands_.push_back(std::move(c));
}

// Erases only what has not run: with 5 commands and next_ at 3, the last 2 go and next_ equals the
// new size, just where the next Append adds. The pending wait goes too, or it would hold up the
// commands that follow.
void ScriptRunner::Clear() {
  commands_.erase(commands_.begin() + static_cast<std::ptrdiff_t>(next_), commands_.end());
  waiting_.reset();
}

}  // namespace app
