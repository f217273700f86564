// A write that has returned is never lost: a real process writes, says so, and is killed with
// SIGKILL; the next start finds the value.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "engine/prefs/preference_store.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

using engine::PreferenceStore;
using testing_support::TempDir;

// The helper program, its standard output read line by line.
class Writer {
 public:
  explicit Writer(std::vector<std::string> args) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    args.insert(args.begin(), PREFS_WRITER_HELPER);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fds[0];
  }
  ~Writer() {
    if (pid_ > 0) Kill();
    if (out_ >= 0) close(out_);
  }

  // The next line of output, or empty at the end of output or after 20 s of silence.
  std::string ReadLine() {
    for (;;) {
      size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, 20000) <= 0) return {};
      char chunk[4096];
      ssize_t n = read(out_, chunk, sizeof chunk);
      if (n <= 0) return {};
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }

  // SIGKILL, then reaps it; true if it died of the signal (it was still running).
  bool Kill() {
    kill(pid_, SIGKILL);
    int status = 0;
    pid_t reaped = waitpid(pid_, &status, 0);
    pid_ = -1;
    return reaped > 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  bool started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffer_;
};

TEST(PreferenceStoreDurability, WriteSurvivesKillRightAfterItReturned) {
  TempDir dir;
  std::map<std::string, int> expected;
  for (int round = 1; round <= 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int score = round * 600 + 7;
    const int level = round % 10;
    Writer writer({dir.str(), "TotalScore=" + std::to_string(score),
                   "Level=" + std::to_string(level), "car" + std::to_string(round) + "=1"});
    ASSERT_TRUE(writer.started());
    ASSERT_EQ(writer.ReadLine(), "written");
    ASSERT_TRUE(writer.Kill());
    expected["TotalScore"] = score;
    expected["Level"] = level;
    expected["car" + std::to_string(round)] = 1;

    // The next start finds every value, and the file opens cleanly.
    auto store = PreferenceStore::Open(dir.path(), nullptr);
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(store->open_message().empty()) << store->open_message();
    EXPECT_EQ(store->All(), expected);
  }
}

TEST(PreferenceStoreDurability, KilledInTheMiddleOfWritesKeepsTheLastReturned) {
  TempDir dir;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Writer writer({dir.str(), "--count", "Counter"});
    ASSERT_TRUE(writer.started());
    const int stop_after = 20 + round * 37;
    int last = 0;
    while (last < stop_after) {
      std::string line = writer.ReadLine();
      ASSERT_EQ(line.rfind("written ", 0), 0u) << line;
      last = std::stoi(line.substr(8));
    }
    ASSERT_TRUE(writer.Kill());
    auto store = PreferenceStore::Open(dir.path(), nullptr);
    EXPECT_TRUE(store->open_message().empty()) << store->open_message();
    EXPECT_GE(store->GetInt("Counter"), last);
  }
}

}  // namespace
