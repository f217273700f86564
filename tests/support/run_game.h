// Runs the real `scarnfold` binary for end-to-end tests and reads its trace.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/json_value.h"
#include "support/temp_dir.h"

namespace testing_support {

struct GameRun {
  int exit_status = -1;
  std::vector<JsonValue> events;  // the trace, one event per line
  std::string trace_text;         // the trace as written
  std::string stderr_text;

  // Events with this `ev`, in order.
  std::vector<JsonValue> Events(const std::string& ev) const;
  // The first event with this `ev` (and, when given, `key` equal to `value`); null if none.
  const JsonValue* First(const std::string& ev, const std::string& key = "",
                         const std::string& value = "") const;
};

// Runs scarnfold with `args` (the trace goes to a file it reads back; pass no --trace) and,
// when not empty, `script` as the --script file. `data_dir` is passed as --data-dir.
// With SCARNFOLD_KEEP_TRACES=DIR set, each run's trace is also kept as
// DIR/<suite>.<test>.<n>.jsonl, the data folder written as "<data>", so the traces of two
// builds can be compared byte for byte.
// `shell_prefix`, when given, is shell text put before the command (`timeout 30`, a `ulimit`,
// another user).
GameRun RunGame(const std::vector<std::string>& args, const std::string& script,
                const std::string& data_dir, const std::string& shell_prefix = "");

// Runs scarnfold with `--headless` and `args` in a fresh data folder of its own.
GameRun RunHeadless(const std::vector<std::string>& args, const std::string& script);

// Whether a dump event lists `name` among its active objects.
bool HasActive(const JsonValue& dump, const std::string& name);

// The whole of a file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// `s` quoted for the shell.
std::string ShellQuote(const std::string& s);

}  // namespace testing_support
