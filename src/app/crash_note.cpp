#include "app/crash_note.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef __EMSCRIPTEN__
#include <execinfo.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace app::crash_note {
namespace {

// Everything the handler reads is here, filled before any crash: no allocation in the handler.
constexpr size_t kPathBytes = 4096;
constexpr size_t kTraceLines = 24;
constexpr size_t kTraceLineBytes = 480;
constexpr size_t kInputBytes = 1 << 20;

char g_folder[kPathBytes];  // .../crashes
char g_file[kPathBytes];    // .../crashes/crash-<time>-<pid>.txt
char g_trace[kTraceLines][kTraceLineBytes];
size_t g_trace_length[kTraceLines];
std::atomic<size_t> g_trace_count{0};
char g_input[kInputBytes];
std::atomic<size_t> g_input_length{0};
std::atomic<bool> g_input_full{false};
bool g_installed = false;
// The invariant that broke, when one did: a note written for it (or for the abort after it)
// names it.
constexpr size_t kReasonBytes = 1024;
char g_reason[kReasonBytes];
std::atomic<size_t> g_reason_length{0};
int g_invariant_notes = 0;

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Shares its index with kSignals: g_previous[i] is what kSignals[i] had before Install.
struct sigaction g_previous[sizeof kSignals / sizeof kSignals[0]];

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV:
      return "SIGSEGV (invalid memory access)";
    case SIGBUS:
      return "SIGBUS (bus error)";
    case SIGFPE:
      return "SIGFPE (arithmetic fault)";
    case SIGILL:
      return "SIGILL (illegal instruction)";
    case SIGABRT:
      return "SIGABRT (abort)";
    default:
      return "a fatal signal";
  }
}

// write may take only part of the text or be interrupted by a signal, so this goes on until all is
// out. Any other error, or no progress, ends it silently.
void Put(int fd, const char* text, size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, text, length);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return;
    }
    text += n;
    length -= static_cast<size_t>(n);
  }
}

void Put(int fd, const char* text) {
  Put(fd, text, std::strlen(text));
}

// `sig` 0: no signal, the note of a broken invariant in a build that carries on.
void WriteNote(int fd, int sig) {
  Put(fd, "Scarnfold crash note\n\n");
  if (sig != 0) {
    Put(fd, "signal: ");
    Put(fd, SignalName(sig));
    Put(fd, "\n");
  }
  if (const size_t reason = g_reason_length.load(std::memory_order_acquire); reason > 0) {
    Put(fd, "invariant broken: ");
    Put(fd, g_reason, reason);
    Put(fd, "\n");
  }
  Put(fd, "\nbacktrace:\n");
#ifdef __EMSCRIPTEN__
  Put(fd, "(none in the browser build)\n");
#else
  void* frames[64];
  const int depth = ::backtrace(frames, 64);
  ::backtrace_symbols_fd(frames, depth, fd);
#endif

  Put(fd, "\nlast trace events (oldest first):\n");
  const size_t count = g_trace_count.load(std::memory_order_acquire);
  const size_t first = count > kTraceLines ? count - kTraceLines : 0;
  for (size_t k = first; k < count; ++k) {
    const size_t slot = k % kTraceLines;
    Put(fd, g_trace[slot], g_trace_length[slot]);
    Put(fd, "\n");
  }
  if (count == 0) Put(fd, "(none)\n");

  Put(fd,
      "\nrecorded input so far (a script: save the part below as a file and run it with "
      "--headless and the options named in it):\n");
  Put(fd, g_input, g_input_length.load(std::memory_order_acquire));
  if (g_input_full.load()) Put(fd, "# ... (longer than the note keeps; see the --record file)\n");
}

[[maybe_unused]] void OnFatalSignal(int sig, siginfo_t* info, void* /*context*/) {
  const int saved_errno = errno;
  ::mkdir(g_folder, 0755);
  const int fd = ::open(g_file, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd >= 0) {
    WriteNote(fd, sig);
    ::close(fd);
    Put(STDERR_FILENO, "scarnfold: the game crashed with ");
    Put(STDERR_FILENO, SignalName(sig));
    Put(STDERR_FILENO, "; a crash note is in ");
    Put(STDERR_FILENO, g_file);
    Put(STDERR_FILENO, "\n");
  } else {
    Put(STDERR_FILENO, "scarnfold: the game crashed; no crash note could be written in ");
    Put(STDERR_FILENO, g_folder);
    Put(STDERR_FILENO, ", so here it is:\n");
    WriteNote(STDERR_FILENO, sig);
  }
  // On to the handler that was there before. A fault raised by the processor (si_code > 0)
  // happens again when this returns; a sent or raised signal is raised again.
  for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
    if (kSignals[i] == sig) ::sigaction(sig, &g_previous[i], nullptr);
  }
  errno = saved_errno;
  if (info == nullptr || info->si_code <= 0) ::raise(sig);
}

[[maybe_unused]] bool Copy(char* to, const std::string& from) {
  if (from.size() + 1 > kPathBytes) return false;
  std::memcpy(to, from.c_str(), from.size() + 1);
  return true;
}

}  // namespace

void Install(const std::filesystem::path& data_folder) {
  // The input buffer is the note's from the start: written through once here, its pages are the
  // process's now, rather than joining page by page as a long session's input fills them (which
  // a memory soak saw as a steady creep of about 0.06 MB a play).
  std::memset(g_input, 0, kInputBytes);
#ifdef __EMSCRIPTEN__
  // A page or node has no signals to catch (nor an alternate signal stack): a fault there
  // ends in the runtime's own report.
  (void)data_folder;
#else
  if (data_folder.empty()) return;
  const std::filesystem::path folder = data_folder / "crashes";
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  const std::string file =
      (folder / ("crash-" + std::string(stamp) + "-" + std::to_string(::getpid()) + ".txt"))
          .string();
  if (!Copy(g_folder, folder.string()) || !Copy(g_file, file)) return;

  // backtrace() loads its unwinder on first use: do that now, not inside the handler.
  void* warm[4];
  ::backtrace(warm, 4);

  // A stack of its own, so a stack overflow can still be reported.
  static char alternate_stack[64 * 1024];
  stack_t stack{};
  stack.ss_sp = alternate_stack;
  stack.ss_size = sizeof alternate_stack;
  ::sigaltstack(&stack, nullptr);

  struct sigaction action {};
  action.sa_sigaction = OnFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
    ::sigaction(kSignals[i], &action, &g_previous[i]);
  }
  g_installed = true;
#endif
}

void AddInput(std::string_view lines) {
  const size_t used = g_input_length.load(std::memory_order_relaxed);
  // A chunk that does not fit is left out whole, not cut off partway.
  if (used + lines.size() > kInputBytes) {
    g_input_full.store(true);
    return;
  }
  std::memcpy(g_input + used, lines.data(), lines.size());
  g_input_length.store(used + lines.size(), std::memory_order_release);
}

void AddTraceLine(std::string_view line) {
  const size_t count = g_trace_count.load(std::memory_order_relaxed);
  const size_t slot = count % kTraceLines;
  // Leaves room for the dots: a 500-byte line keeps 476 bytes and ends up 479 long.
  size_t length = line.size() < kTraceLineBytes ? line.size() : kTraceLineBytes - 4;
  std::memcpy(g_trace[slot], line.data(), length);
  if (length < line.size()) {
    std::memcpy(g_trace[slot] + length, "...", 3);
    length += 3;
  }
  g_trace_length[slot] = length;
  g_trace_count.store(count + 1, std::memory_order_release);
}

void NoteBrokenInvariant(const engine::InvariantFailure& failure) {
  const std::string reason =
      std::string(failure.what) + " (" + failure.file + ":" + std::to_string(failure.line) + ")";
  const size_t length = std::min(reason.size(), kReasonBytes);
  std::memcpy(g_reason, reason.data(), length);
  g_reason_length.store(length, std::memory_order_release);
  std::fprintf(stderr, "scarnfold: invariant broken: %s\n", reason.c_str());
  // A build that stops on it aborts next, and the abort's note names it.
  if (engine::kStopOnInvariant || !g_installed) return;
  const std::string file =
      std::string(g_file) + ".invariant-" + std::to_string(++g_invariant_notes) + ".txt";
  ::mkdir(g_folder, 0755);
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return;
  WriteNote(fd, 0);
  ::close(fd);
  std::fprintf(stderr, "scarnfold: a crash note is in %s; the game carries on\n", file.c_str());
}

void CrashIfAskedFor(double game_seconds) {
  static const char* const asked = std::getenv("SCARNFOLD_TEST_CRASH");
  if (asked == nullptr || !g_installed) return;
  const std::string how(asked);
  const size_t at = how.find('@');
  const double due = at == std::string::npos ? 0.0 : std::atof(how.c_str() + at + 1);
  if (game_seconds + 1e-9 < due) return;
  const std::string kind = how.substr(0, at);
  if (kind == "abort") std::abort();
  if (kind == "segv") ::raise(SIGSEGV);
  if (kind == "fpe") ::raise(SIGFPE);
  if (kind == "invariant") {
    static bool broken = false;  // once: a build that carries on would note it every frame
    if (!broken) {
      broken = true;
      ENGINE_INVARIANT(false, "broken on purpose (SCARNFOLD_TEST_CRASH)");
    }
  }
}

}  // namespace app::crash_note
