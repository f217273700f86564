// Pause on focus loss in a real (offscreen) window: the window's focus-lost and minimised
// events go through SDL's own event queue, and a level in play pauses as its pause button
// pauses it; the countdown and the creatures hold still until the player resumes, and the
// countdown then goes on from the second it stopped at. A scripted run is left alone.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "app/runtime.h"
#include "app/windowed_game.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_agent.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"
#include "engine/ui/controls.h"
#include "game/level/game_manager.h"
#include "game/player/player_collision.h"
#include "support/temp_dir.h"

namespace {

using game::GameManager;

constexpr double kStep = 0.05;

struct FocusCase {
  const char* what;
  Uint8 event;
  bool scripted;
  bool pauses;
};

class FocusLoss : public ::testing::TestWithParam<FocusCase> {};

TEST_P(FocusLoss, PausesALevelInPlayAsThePauseButtonDoes) {
  const FocusCase& c = GetParam();
  testing_support::TempDir data;
  app::Options o;
  o.offscreen = true;
  o.scene = "MainScene";
  o.data_dir = data.str();
  o.ads = "offline";
  o.step = kStep;
  if (c.scripted) o.script = data.str() + "/unused.script";
  app::GameRuntime runtime(o);
  ASSERT_FALSE(runtime.Start(true));
  app::WindowedGame window(runtime);
  ASSERT_FALSE(window.Open());
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(window.RunFrame());
  };
  frames(45);  // the instruction panel opens 2 s in
  engine::Scene& scene = *runtime.engine().scene();
  ASSERT_TRUE(engine::FindClickableButton(scene, "StartOk")->Click());
  frames(20);
  GameManager& gm = *scene.FindFirst<GameManager>();
  ASSERT_TRUE(gm.timecheck);

  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = c.event;
  e.window.windowID = SDL_GetWindowID(window.window().sdl());
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  frames(1);
  const float stopped_at = gm.timer;
  frames(40);  // two seconds away
  if (!c.pauses) {
    EXPECT_TRUE(gm.timecheck) << c.what;
    EXPECT_LT(gm.timer, stopped_at - 1.5f) << c.what;
    return;
  }
  EXPECT_TRUE(gm.Pause->active_self()) << c.what;
  EXPECT_FALSE(gm.timecheck);
  EXPECT_FLOAT_EQ(gm.timer, stopped_at);
  EXPECT_TRUE(gm.playercol->isPause);
  int frozen = 0;
  for (const auto& animal : gm.playercol->Animals) {
    if (!animal) continue;
    if (auto* agent = animal->Get<engine::NavAgent>(); agent != nullptr && !agent->enabled()) {
      ++frozen;
    }
  }
  EXPECT_GT(frozen, 0) << "the level's open targets hold still";
  // Getting the focus back changes nothing: the player resumes.
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&e);
  frames(10);
  EXPECT_FLOAT_EQ(gm.timer, stopped_at);
  ASSERT_TRUE(engine::FindClickableButton(scene, "Resume")->Click());
  EXPECT_TRUE(gm.timecheck);
  EXPECT_FALSE(gm.playercol->isPause);
  frames(20);
  EXPECT_NEAR(gm.timer, stopped_at - 1.0f, 0.11f) << "the countdown goes on from where it stopped";
}

INSTANTIATE_TEST_SUITE_P(
    Events, FocusLoss,
    ::testing::Values(FocusCase{"focus lost", SDL_WINDOWEVENT_FOCUS_LOST, false, true},
                      FocusCase{"minimised", SDL_WINDOWEVENT_MINIMIZED, false, true},
                      FocusCase{"scripted run", SDL_WINDOWEVENT_FOCUS_LOST, true, false}),
    [](const auto& param_info) {
      std::string name = param_info.param.what;
      for (char& ch : name) ch = ch == ' ' ? '_' : ch;
      return name;
    });

}  // namespace
