// The game binary drawing offscreen: --shots, a script that runs as it does headless, and the
// one clear line when there is no display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunGame;

// Runs the game binary with chosen arguments and a script, then judges it by its exit status, its
// error text and the events in its trace. A run gets its own temporary data folder, so saved files
// of one cannot affect another. Where success is expected, the exit status is asserted first and
// the game's error text printed, since the events mean little after a failed run.
TEST(OffscreenRun, ShotsAreSavedInTheDataFolderAndTraced) {
  testing_support::TempDir data;
  const auto run = RunGame(
      {"--offscreen", "--scene", "MainScene", "--seconds", "1", "--shots", "2"}, "", data.str());
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto shots = run.Events("screenshot");
  ASSERT_EQ(shots.size(), 2u);
  for (const auto& s : shots) {
    const fs::path p = s["path"].str();
    // The folder is resolved first, since the temporary path may go through a symbolic link while
    // the trace holds the real path.
    EXPECT_EQ(p.parent_path(), fs::canonical(data.path()));
    EXPECT_TRUE(fs::exists(p));
    EXPECT_GT(fs::file_size(p), 1000u);
  }
  // Spread over the run: a quarter and three quarters of the way.
  EXPECT_NEAR(shots[0]["t"].number, 0.25, 0.02);
  // Two shots split the one-second run into halves, and each sits in the middle of its half; the
  // tolerance leaves room for landing on a whole frame.
  EXPECT_NEAR(shots[1]["t"].number, 0.75, 0.02);
}

TEST(OffscreenRun, FramesAreTheFixedStepAndScriptsWork) {
  testing_support::TempDir data;
  const auto run = RunGame({"--offscreen", "--scene", "MainScene", "--step", "0.05"},
                           "wait 0.5\ndump\nquit\n", data.str());
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto* dump = run.First("dump");
  ASSERT_NE(dump, nullptr);
  // 0.5 s at 0.05 s a step is 10 frames. Time is counted in steps and not by the clock, so the
  // tolerance can be tight.
  EXPECT_NEAR((*dump)["t"].number, 0.5, 1e-6);
  EXPECT_EQ((*dump)["frame"].integer(), 10);
  EXPECT_NE(run.First("quit"), nullptr);
}

TEST(OffscreenRun, TracesTheSameRunAsHeadless) {
  // Clicks, stick and key are all used, so the comparison covers the handling of input as well as
  // plain running.
  const std::string script =
      "until-active Instruction 10\nclick StartOk\nwait 0.5\nstick 0.3 1\nkey V tap\nwait "
      "2\ndump\n";
  testing_support::TempDir a;
  testing_support::TempDir b;
  const auto offscreen =
      RunGame({"--offscreen", "--scene", "MainScene", "--ads", "nofill"}, script, a.str());
  const auto headless =
      RunGame({"--headless", "--scene", "MainScene", "--ads", "nofill"}, script, b.str());
  ASSERT_EQ(offscreen.exit_status, 0) << offscreen.stderr_text;
  ASSERT_EQ(headless.exit_status, 0) << headless.stderr_text;
  ASSERT_NE(offscreen.First("dump"), nullptr);
  // The whole text is compared: one event more, another order or a different time fails the test.
  EXPECT_EQ(offscreen.trace_text, headless.trace_text);
}

TEST(OffscreenRun, TWritesAScreenshotOnEveryScreen) {
  for (const char* scene :
       {"Splash", "Mainmenu", "InAppurchase", "LevelSelection", "Loading", "MainScene"}) {
    SCOPED_TRACE(scene);
    testing_support::TempDir data;
    // Each scene starts directly in a new process, without passing through the screens before it.
    const auto run = RunGame({"--offscreen", "--scene", scene, "--ads", "offline"},
                             "wait 0.3\nkey T tap\nwait 0.1\nkey T down\nwait 0.2\nkey T up\n"
                             "wait 0.1\nquit\n",
                             data.str());
    ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
    // One capture for the tap and one for the key held down over several frames.
    const auto shots = run.Events("screenshot");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0]["path"].str(), data.str() + "/Camerascreenshot.png");
    EXPECT_TRUE(std::filesystem::exists(data.str() + "/Camerascreenshot.png"));
  }
}

TEST(OffscreenRun, WithoutADisplayTheWindowedGameSaysSoInOneLine) {
  // The environment of this test process goes to the game.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // This one has to go as well, or SDL would take the driver it names.
  unsetenv("SDL_VIDEODRIVER");
  testing_support::TempDir data;
  const auto run = RunGame({"--scene", "MainScene", "--seconds", "1"}, "", data.str());
  EXPECT_EQ(run.exit_status, 1);
  // An exact match up to the final newline, so any further line of output fails.
  EXPECT_EQ(run.stderr_text,
            "scarnfold: no display found (DISPLAY/WAYLAND_DISPLAY unset); use --offscreen or "
            "--headless\n");
}

}  // namespace
