// The crash note: when the game dies of a signal (a fault, an abort), it writes a short report
// into `crashes/` in the data folder and says where on standard error. The report holds the
// signal, a backtrace, the last trace events and the player's input so far as a script, so the
// fault can be replayed. The handler uses only async-signal-safe calls (open, write, mkdir,
// backtrace_symbols_fd) on buffers filled beforehand; then the signal goes on to the handler
// that was there before (a sanitizer's, or the default), so the exit status is unchanged.
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/core/invariant.h"

namespace app::crash_note {

// Installs the handlers for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT. Notes go into
// `data_folder`/crashes (created when a note is written).
void Install(const std::filesystem::path& data_folder);

// The recorded input grows by these script lines (kept up to a fixed size).
void AddInput(std::string_view lines);
// A trace event line; the note keeps the last few.
void AddTraceLine(std::string_view line);

// The reporter of broken invariants (engine::SetInvariantReporter): says so on standard error
// and keeps the reason for the note. A build that stops on it aborts next, and the abort's note
// names it; a release build writes a note now (crashes/crash-....txt.invariant-N.txt) and
// carries on.
void NoteBrokenInvariant(const engine::InvariantFailure& failure);

// For tests only: SCARNFOLD_TEST_CRASH=abort@S (or segv@S, or invariant@S) makes the run die that
// way at the first frame at or after S seconds of game time. Returns when nothing was asked or not
// yet due.
void CrashIfAskedFor(double game_seconds);

}  // namespace app::crash_note
