// The render event of the real binary: what a frame of a level in play draws, pass by pass, and
// the interface's share of the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/gl_required.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

using testing_support::GameRun;
using testing_support::RunGame;
using testing_support::TempDir;

// Level 0 at low quality on a 1280 x 720 screen, a second into play: the interface draws in one
// call and the game's own (the HUD, the controls, the minimap) covers at most a quarter of the
// screen; low quality draws no shadow map.
TEST(RenderStats, ALevelInPlayDrawsItsInterfaceInOneCallOnAQuarterOfTheScreen) {
  TempDir data;
  const std::vector<std::string> args = {"--offscreen", "--scene",
                                         "MainScene",   "--window",
                                         "1280x720",    "--quality",
                                         "low",         "--ads",
                                         "offline",     "--render-stats",
                                         "--pref",      "Level=0",
                                         "--pref",      "settings.controls_seen=1"};
  // Sixteen frames in a row: the minimap's picture, which low quality keeps while the map
  // moves less than a texel, is drawn again in one of them at least.
  std::string script = "until-active Instruction 30\nclick StartOk\nwait 1\n";
  for (int i = 0; i < 16; ++i) script += "dump\nwait 0.0166\n";
  const GameRun run = RunGame(args, script + "quit\n", data.str());
  if (run.exit_status != 0 && run.stderr_text.find("GL") != std::string::npos) {
    SKIP_OR_FAIL_WITHOUT_GL(run.stderr_text);
  }
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto dump = run.First("dump");
  ASSERT_NE(dump, nullptr);
  EXPECT_TRUE(testing_support::HasActive(*dump, "Fixed Joystick"));  // in play
  const auto* render = run.First("render");
  ASSERT_NE(render, nullptr) << run.trace_text;
  EXPECT_EQ((*render)["screen"][0].integer(), 1280);
  const auto& passes = (*render)["passes"];
  EXPECT_EQ(passes["interface"]["draws"].integer(), 1);
  EXPECT_GT(passes["interface"]["triangles"].integer(), 50);
  EXPECT_GT(passes["scene"]["triangles"].integer(), 1000);
  EXPECT_EQ(passes["shadow"]["draws"].integer(), 0);
  EXPECT_EQ((*render)["shadow_casters"].integer(), 0);
  const double hud = (*render)["hud_pixels"].number;
  EXPECT_GT(hud, 0.05 * 1280 * 720);
  EXPECT_LE(hud, 0.25 * 1280 * 720);
  EXPECT_GE(passes["interface"]["pixels"].number, hud);
  bool map_drawn = false;
  for (const auto& event : run.Events("render")) {
    map_drawn = map_drawn || event["passes"]["minimap"]["draws"].integer() > 0;
  }
  EXPECT_TRUE(map_drawn);
}

}  // namespace
