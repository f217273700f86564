// The showcase scene drawn offscreen at three window shapes.
#include <gtest/gtest.h>

#include "engine/render/showcase_scene.h"
#include "gl_fixture.h"

namespace {

TEST(Showcase, DrawsAtLandscapePortraitAndWide) {
  REQUIRE_GL();
  engine::Engine e;
  e.registry().Register("Showcase", [](engine::Scene& s) { engine::BuildShowcaseScene(s); });
  ASSERT_TRUE(e.LoadNow("Showcase"));
  for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(720, 1280), glm::ivec2(2400, 720)}) {
    // The scene is loaded once and drawn at each size in turn, so a new window shape must work
    // without a reload.
    const engine::CapturedImage image = render_test::RenderFrame(e, size);
    ASSERT_EQ(image.width, size.x);
    ASSERT_EQ(image.height, size.y);
    render_test::KeepPicture(image,
                             "showcase-" + std::to_string(size.x) + "x" + std::to_string(size.y));
  }
  const engine::RenderStats& stats = render_test::SharedRenderer()->stats();
  // More than 400 instances have to fit in at most 150 draw calls, so instances must share calls;
  // one call for each would exceed the limit.
  EXPECT_LE(stats.draw_calls, 150);
  EXPECT_GT(stats.instances, 400);
}

}  // namespace
