// The level's minimap in the game as it runs: its layer lies on the scene's canvases and under
// the ad views and the share notice, and the level's banner never lies over the map or the
// count under it, at the window shapes players have.
#include <gtest/gtest.h>

#include <string>

#include "app/runtime.h"
#include "engine/core/scene.h"
#include "engine/render/minimap.h"
#include "engine/ui/ad_overlay_layer.h"
#include "engine/ui/controls.h"
#include "engine/ui/notice_layer.h"
#include "game/level/game_manager.h"
#include "support/temp_dir.h"

namespace {

bool Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST(MinimapInTheGame, LiesBetweenTheCanvasesAndTheAdsAndTheBannerNeverCoversIt) {
  testing_support::TempDir data;
  app::Options o;
  o.scene = "MainScene";
  o.data_dir = data.str();
  o.ad_latency = 0.1;
  app::GameRuntime runtime(o);
  ASSERT_FALSE(runtime.Start(false));
  engine::InterfaceStack& stack = runtime.interface();
  const auto& layers = stack.layers();
  ASSERT_EQ(layers.size(), 4u);
  EXPECT_EQ(layers[0], &stack.canvases());
  EXPECT_EQ(layers[1], &stack.minimap());
  EXPECT_NE(dynamic_cast<engine::AdOverlayLayer*>(layers[2]), nullptr);
  EXPECT_NE(dynamic_cast<engine::NoticeLayer*>(layers[3]), nullptr);

  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) runtime.engine().RunFrame(1.0 / 60);
  };
  frames(150);  // the instruction panel is up
  engine::Scene& scene = *runtime.engine().scene();
  ASSERT_TRUE(engine::FindClickableButton(scene, "StartOk")->Click());
  frames(5);
  if (runtime.ads().covers_screen()) {
    ASSERT_TRUE(runtime.ads().CloseFullscreen());  // the interstitial before play
    frames(5);
  }
  const game::GameManager& gm = *scene.FindFirst<game::GameManager>();
  ASSERT_TRUE(gm.timecheck);
  const auto* ads = dynamic_cast<engine::AdOverlayLayer*>(layers[2]);
  // Landscape, a phone held upright, a wide monitor, a taller phone and a nearly square window.
  for (glm::ivec2 shape : {glm::ivec2(1280, 720), glm::ivec2(720, 1280), glm::ivec2(1920, 800),
                           glm::ivec2(1080, 2340), glm::ivec2(900, 1000)}) {
    SCOPED_TRACE(std::to_string(shape.x) + "x" + std::to_string(shape.y));
    runtime.set_screen(shape);
    runtime.LayOutInterface();
    ASSERT_TRUE(ads->layout().banner) << "the level shows its banner in play";
    const engine::InterfaceLayout& map = stack.minimap().layout();
    ASSERT_NE(map.Find(gm.Minimap->Get<engine::MinimapOverlay>()), nullptr);
    for (const engine::LaidOutElement& e : map.elements) {
      if (!e.element->BlocksPointer()) continue;
      EXPECT_FALSE(Overlap(e.rect, ads->layout().banner_rect)) << e.element->object().name();
      EXPECT_EQ(stack.HitTest(e.rect.centre()).layer, &stack.minimap())
          << e.element->object().name();
    }
  }
}

}  // namespace
