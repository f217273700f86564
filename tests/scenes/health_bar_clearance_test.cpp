// A creature's health bar that would land on the screen under the level's top strip (the
// banner and the timer below it) is drawn just below the strip, as large as it would be;
// elsewhere it stays in place.
#include <gtest/gtest.h>

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/view.h"
#include "engine/ui/image.h"
#include "scenes/main_scene/main_scene_parts.h"
#include "scenes/models/health_bar_view.h"
#include "support/screen_point.h"

namespace {

using testing_support::OnScreen;

TEST(HealthBarClearance, ABarUnderTheBannerIsDrawnBelowTheBannerAndTheTimer) {
  const glm::ivec2 screen(1280, 720);
  const float distance = 20.0f;
  struct Case {
    glm::vec2 aimed;  // where the bar would land on the screen
    bool moved;
  };
  for (const Case& c : {Case{{640.0f, 690.0f}, true},      // under the banner
                        Case{{600.0f, 575.0f}, true},      // under the timer
                        Case{{640.0f, 360.0f}, false},     // the middle of the view
                        Case{{150.0f, 690.0f}, false}}) {  // top left, beside the strip
    engine::Engine e;
    engine::SceneObject* camera = nullptr;
    engine::SceneObject* bar = nullptr;
    e.registry().Register("Bars", [&](engine::Scene& s) {
      camera = &s.Create("PlayerCam");
      camera->Add<engine::Camera>().drawn_size = screen;  // as the renderer leaves it
      bar = &s.Create("HealthBar");
      auto& life = s.Create("Life").Add<engine::Image>();
      scenes::HealthBarView::Attach(*bar, life).keep_clear_of = scenes::TopStripRects;
    });
    ASSERT_TRUE(e.LoadNow("Bars"));
    const auto& cam = *camera->Get<engine::Camera>();
    const glm::mat4 projection = engine::CameraProjection(cam, 1280.0f / 720.0f);
    const glm::vec2 ndc = c.aimed / glm::vec2(screen) * 2.0f - 1.0f;
    const glm::vec3 at{ndc.x * distance / projection[0][0], ndc.y * distance / projection[1][1],
                       distance};
    bar->local().position = at;
    e.RunFrame(1.0 / 60.0);
    e.RunFrame(1.0 / 60.0);

    const glm::vec2 drawn = OnScreen(*camera, bar->position(), glm::vec2(screen));
    if (!c.moved) {
      EXPECT_NEAR(drawn.y, c.aimed.y, 0.5f) << c.aimed.x << "," << c.aimed.y;
      continue;
    }
    // The bar's top edge lies below the banner and the timer, with a small gap.
    // Brought near the camera and scaled down with it, the bar looks as large as before.
    const glm::vec3 half_down(0.0f, 0.15f * bar->local().scale.y, 0.0f);
    const float half_height =
        drawn.y - OnScreen(*camera, bar->position() - half_down, glm::vec2(screen)).y;
    EXPECT_NEAR(half_height, 0.15f * projection[1][1] / distance * 360.0f, 0.5f);
    const std::vector<engine::ScreenRect> strip = scenes::TopStripRects(screen);
    ASSERT_EQ(strip.size(), 2u);
    for (const engine::ScreenRect& r : strip) EXPECT_LT(drawn.y + half_height, r.min.y);
    EXPECT_GT(drawn.y + half_height, strip[1].min.y - 20.0f) << "just below, not far down";
    EXPECT_NEAR(drawn.x, c.aimed.x, 0.5f);
  }
}

}  // namespace
