// The showcase scene drawn offscreen at three window shapes, and on an OpenGL ES context.
#include <gtest/gtest.h>

#include "scenes/game_icons.h"
#include "scenes/showcase_scene.h"
#include "support/render_rig.h"

namespace {

TEST(Showcase, DrawsAtLandscapePortraitAndWide) {
  scenes::AddGameIcons();  // before the shared renderer draws the icon atlas
  REQUIRE_GL();
  engine::Engine e;
  e.registry().Register("Showcase", [](engine::Scene& s) { scenes::BuildShowcaseScene(s); });
  ASSERT_TRUE(e.LoadNow("Showcase"));
  for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(720, 1280), glm::ivec2(2400, 720)}) {
    const engine::CapturedImage image = render_test::RenderFrame(e, size);
    ASSERT_EQ(image.width, size.x);
    ASSERT_EQ(image.height, size.y);
    render_test::KeepPicture(image,
                             "showcase-" + std::to_string(size.x) + "x" + std::to_string(size.y));
  }
  const engine::RenderStats& stats = render_test::SharedRenderer()->stats();
  EXPECT_LE(stats.draw_calls, 150);
  EXPECT_GT(stats.instances, 400);
}

// The shaders keep to the OpenGL ES 3.0 subset: the same renderer runs on an ES context.
TEST(RendererOnOpenGlEs, CompilesAndDrawsTheShowcase) {
  scenes::AddGameIcons();
  REQUIRE_GL();
  engine::WindowSettings settings;
  settings.offscreen = true;
  settings.gles_only = true;
  settings.size = {320, 180};
  std::string why;
  auto es = engine::GameWindow::Open(settings, &why);
  if (!es) SKIP_OR_FAIL_WITHOUT_GL("no OpenGL ES context here: " + why);
  EXPECT_TRUE(es->gles()) << es->gl_description();
  {
    engine::Renderer renderer;  // throws if a shader does not build
    engine::Engine e;
    e.registry().Register("Showcase", [](engine::Scene& s) {
      scenes::BuildShowcaseScene(s, {5, 5, 5, 1});
    });
    e.LoadNow("Showcase");
    engine::CapturedImage image;
    e.RunFrame(1.0 / 60.0, [&] {
      engine::RenderFrame f;
      f.scene = e.scene();
      f.screen = es->drawable_size();
      renderer.Render(f);
      ASSERT_TRUE(renderer.ReadScreen(&image));
    });
    EXPECT_GT(renderer.stats().batches, 5);
    render_test::KeepPicture(image, "showcase-gles");
    // The sky at the top, the ground at the bottom: something was drawn.
    EXPECT_NE(render_test::PixelAt(image, 160, 2), render_test::PixelAt(image, 160, 177));
  }
  es.reset();
  render_test::Window()->MakeCurrent();
}

}  // namespace
