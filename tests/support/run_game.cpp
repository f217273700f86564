/*
 * Runs the game binary as a child process through the shell and turns the trace it writes into
 * events a test can query. RunGame builds the command, waits for it to end, then reads the trace
 * and stderr back, hands the trace to KeepTrace and lets ReadEvents parse it. The lookups
 * afterwards read only the parsed events, so they need a finished run.
 */
#include "support/run_game.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace testing_support {

// Inside single quotes the shell takes all literally except the quote itself, so each one closes
// the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') {
      q += "'\\''";
    } else {
      q += c;
    }
  }
  return q + "'";
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// Reads the trace into events. Every line must be one JSON object, or the test fails: a trace
// the game writes wrongly is a fault, not a line to skip. Only the last line of a run that died
// of a signal may be cut short.
void ReadEvents(GameRun& run) {
  const std::string& text = run.trace_text;
  // RunGame reports death by signal n as 128 + n, as a shell does for its own child, so signal 11
  // gives 139 either way.
  const bool died = run.exit_status >= 128;
  size_t start = 0;
  for (int number = 1; start < text.size(); ++number) {
    const size_t end = text.find('\n', start);
    // No newline follows the last piece; a trace ending in a newline stops the loop instead, with
    // no empty line to parse.
    const bool last_cut = end == std::string::npos;
    const std::string line = text.substr(start, last_cut ? std::string::npos : end - start);
    start = last_cut ? text.size() : end + 1;
    std::optional<JsonValue> event = ParseJson(line);
    if (event && event->kind == JsonValue::Kind::kObject) {
      run.events.push_back(std::move(*event));
    } else if (!(last_cut && died)) {
      ADD_FAILURE() << "trace line " << number << " is not a JSON object: " << line;
    }
  }
}

// Keeps a copy of a run's trace where SCARNFOLD_KEEP_TRACES says (see run_game.h).
void KeepTrace(const std::string& trace, const std::string& data_dir) {
  const char* keep = std::getenv("SCARNFOLD_KEEP_TRACES");
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  if (keep == nullptr || *keep == '\0' || test == nullptr) return;
  static std::map<std::string, int> runs_of_test;
  const std::string name = std::string(test->test_suite_name()) + "." + test->name();
  // Numbers the runs within one test from 0, so a second run does not overwrite the first one's
  // file.
  const int n = runs_of_test[name]++;
  std::string text = trace;
  // An empty data_dir would match everywhere without end, hence the check.
  for (size_t at = text.find(data_dir); !data_dir.empty() && at != std::string::npos;
       at = text.find(data_dir, at)) {
    text.replace(at, data_dir.size(), "<data>");
  }
  std::filesystem::create_directories(keep);
  std::ofstream(std::filesystem::path(keep) / (name + "." + std::to_string(n) + ".jsonl"),
                std::ios::binary)
      << text;
}

std::vector<JsonValue> GameRun::Events(const std::string& ev) const {
  std::vector<JsonValue> out;
  for (const JsonValue& e : events) {
    if (e["ev"].str() == ev) out.push_back(e);
  }
  return out;
}

// An empty key matches on ev alone. The pointer refers into events, so it lasts only while the run
// lives and events is unchanged.
const JsonValue* GameRun::First(const std::string& ev, const std::string& key,
                                const std::string& value) const {
  for (const JsonValue& e : events) {
    if (e["ev"].str() != ev) continue;
    if (!key.empty() && e[key].str() != value) continue;
    return &e;
  }
  return nullptr;
}

GameRun RunGame(const std::vector<std::string>& args, const std::string& script,
                const std::string& data_dir, const std::string& shell_prefix) {
  TempDir work;
  const auto trace_path = work.path() / "trace.jsonl";
  const auto err_path = work.path() / "stderr.txt";
  // Readable by another user too (a test may run the game as one).
  std::filesystem::permissions(work.path(), std::filesystem::perms::all,
                               std::filesystem::perm_options::replace);
  // The prefix stays unquoted so that the shell reads it as words of its own, such as variable
  // settings.
  std::string command = shell_prefix + " " + ShellQuote(SCARNFOLD_BINARY);
  for (const std::string& a : args) command += " " + ShellQuote(a);
  command += " --data-dir " + ShellQuote(data_dir) + " --trace " + ShellQuote(trace_path.string());
  if (!script.empty()) {
    const auto script_path = work.path() / "script.txt";
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the game starts.
    std::ofstream(script_path) << script;
    command += " --script " + ShellQuote(script_path.string());
  }
  command += " </dev/null >/dev/null 2>" + ShellQuote(err_path.string());
  GameRun run;
  const int status = std::system(command.c_str());
  run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.trace_text = ReadFile(trace_path);
  run.stderr_text = ReadFile(err_path);
  KeepTrace(run.trace_text, data_dir);
  ReadEvents(run);
  return run;
}

GameRun RunHeadless(const std::vector<std::string>& args, const std::string& script) {
  TempDir data;
  std::vector<std::string> all = {"--headless"};
  all.insert(all.end(), args.begin(), args.end());
  return RunGame(all, script, data.str());
}

// A dump without "active" yields a null value with an empty array, hence false.
bool HasActive(const JsonValue& dump, const std::string& name) {
  for (const JsonValue& v : dump["active"].array) {
    if (v.str() == name) return true;
  }
  return false;
}

}  // namespace testing_support
