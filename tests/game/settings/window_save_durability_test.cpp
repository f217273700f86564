// The window's size and place are one save: a program that saves them as the game does is
// killed with SIGKILL at random moments, and the store always holds the four values of one
// save, never a new size with an old place, and never less than the last confirmed save.
// SCARNFOLD_WINDOW_KILLS sets how many kills (a long run by hand; CI keeps a short one).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "engine/prefs/preference_store.h"
#include "game/settings/game_settings.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

struct Saver {
  pid_t pid = -1;
  int out = -1;
  std::string buffer;

  explicit Saver(const std::string& folder) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::string program = WINDOW_SAVER;
    std::string arg = folder;
    char* argv[] = {program.data(), arg.data(), nullptr};
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out = fds[0];
  }
  ~Saver() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (out >= 0) close(out);
  }
  // The number of the next "saved N" line; -1 at the end or after 20 s of silence.
  int NextSaved() {
    for (;;) {
      const size_t end = buffer.find('\n');
      if (end != std::string::npos) {
        const std::string line = buffer.substr(0, end);
        buffer.erase(0, end + 1);
        return line.rfind("saved ", 0) == 0 ? std::atoi(line.c_str() + 6) : -1;
      }
      pollfd p{out, POLLIN, 0};
      if (poll(&p, 1, 20000) <= 0) return -1;
      char chunk[4096];
      const ssize_t n = read(out, chunk, sizeof chunk);
      if (n <= 0) return -1;
      buffer.append(chunk, static_cast<size_t>(n));
    }
  }
};

TEST(WindowSaveDurability, AKillLeavesTheSizeAndPlaceOfOneWholeSave) {
  const char* asked = std::getenv("SCARNFOLD_WINDOW_KILLS");
  const int kills = asked != nullptr ? std::atoi(asked) : 60;
  testing_support::TempDir dir;
  std::mt19937 rng(7);
  int last = 0;  // the last confirmed save
  int torn = 0;
  int lost = 0;
  for (int k = 0; k < kills; ++k) {
    Saver saver(dir.str());
    ASSERT_GT(saver.pid, 0);
    const int saves = std::uniform_int_distribution<int>(1, 12)(rng);
    for (int i = 0; i < saves; ++i) {
      const int n = saver.NextSaved();
      ASSERT_GE(n, 0) << "kill " << k;
      last = n;
    }
    // Mostly a few microseconds: the kill lands inside the next save.
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 400)(rng)));
    kill(saver.pid, SIGKILL);
    waitpid(saver.pid, nullptr, 0);
    saver.pid = -1;
    // Saves confirmed before the kill that were not read yet.
    for (int n = saver.NextSaved(); n >= 0; n = saver.NextSaved()) last = n;

    auto store = engine::PreferenceStore::Open(dir.path(), nullptr);
    ASSERT_TRUE(store->open_message().empty()) << store->open_message();
    const int x = store->GetInt(game::kWindowXKey);
    const bool whole = store->GetInt(game::kWindowWidthKey) == 640 + x &&
                       store->GetInt(game::kWindowHeightKey) == 400 + x &&
                       store->GetInt(game::kWindowYKey) == 2 * x;
    // The confirmed save, or the one in flight when the kill came.
    const bool kept = x == last || x == (last + 1) % 4000;
    torn += whole ? 0 : 1;
    lost += kept ? 0 : 1;
    EXPECT_TRUE(whole) << "kill " << k << ": a size and a place of different saves";
    EXPECT_TRUE(kept) << "kill " << k << ": holds save " << x << " after save " << last;
    if (!whole || !kept) break;
    last = x;
  }
  std::printf("window saves: %d kills, %d lost, %d torn\n", kills, lost, torn);
}

}  // namespace
