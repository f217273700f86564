// The renderer on SDL's offscreen driver (a real GL context, no display): what ends up in
// the pixels and how many draw calls it took.
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/minimap.h"
#include "engine/ui/ad_overlay_layer.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_stack.h"
#include "support/gl_required.h"
#include "support/render_rig.h"

namespace {

using engine::RectLayout;
// Draws small scenes offscreen and judges them by single pixels and the renderer's statistics. A
// Stage registers a scene builder with its own engine and loads it; the tests then change the live
// components through pointers the builder stored, and draw again. The renderer is shared and its
// quality setting outlasts a test, so a test that lowers it ends by setting it to high. Pixels are
// counted from the top left, while interface anchors have y = 1 at the top.
constexpr glm::ivec2 kSize(200, 200);

// Red, green and blue added up, 0 to 765; alpha is left out so that opaque black counts as 0.
int Brightness(glm::ivec4 p) {
  return p.x + p.y + p.z;
}

// A scene built by `build`, loaded into a fresh engine.
struct Stage {
  engine::Engine engine;
  // LoadNow runs the builder within the constructor, so the pointers it stores can be used as soon
  // as the Stage exists. Variables a builder captures by reference must be declared before the
  // Stage.
  explicit Stage(std::function<void(engine::Scene&)> build) {
    engine.registry().Register("Stage", std::move(build));
    engine.LoadNow("Stage");
  }
  engine::CapturedImage Draw(glm::ivec2 size = kSize) {
    return render_test::RenderFrame(engine, size);
  }
};

// With no sky and an opaque black background, untouched pixels read exactly (0, 0, 0, 255) and can
// be compared for equality.
engine::Camera& BlackCamera(engine::Scene& s) {
  auto& c = s.Create("Camera").Add<engine::Camera>();
  c.clear_sky = false;
  c.clear_color = {0, 0, 0, 1};
  return c;
}

TEST(Renderer, ALifeBarVisiblyShrinksWithItsFillAmount) {
  REQUIRE_GL();
  engine::Image* bar = nullptr;
  Stage stage([&](engine::Scene& s) {
    BlackCamera(s);
    auto& canvas = s.Create("Canvas");
    // The reference size equals the picture's, so one interface unit is one pixel.
    canvas.Add<engine::Canvas>().reference_size = {200, 200};
    bar = &canvas.AddChild("Life").Add<engine::Image>();
    // Held at the left edge, half way up: the bar covers the full width and the rows 80 to 120.
    bar->rect = RectLayout::Anchored({0, 0.5f}, {0, 0}, {200, 40});
    bar->sprite = {"rect"};
    bar->color = {1, 0, 0, 1};
    bar->fill_method = engine::Image::Fill::kHorizontal;
  });
  engine::CapturedImage full = stage.Draw();
  render_test::KeepPicture(full, "life-full");
  EXPECT_EQ(render_test::PixelAt(full, 160, 100), glm::ivec4(255, 0, 0, 255));
  // 0.3 of 200 pixels leaves the bar from x = 0 to 60, so the sample at 20 stays red and the one
  // at 160 shows the background.
  bar->set_fill_amount(0.3f);
  engine::CapturedImage low = stage.Draw();
  render_test::KeepPicture(low, "life-low");
  EXPECT_EQ(render_test::PixelAt(low, 20, 100), glm::ivec4(255, 0, 0, 255));
  EXPECT_EQ(render_test::PixelAt(low, 160, 100), glm::ivec4(0, 0, 0, 255));
  EXPECT_EQ(render_test::PixelAt(low, 20, 20), glm::ivec4(0, 0, 0, 255));  // above the bar
}

// A radial fill sweeps clockwise from straight up: a quarter turn fills the upper right
// quarter, three quarters all but the upper left, half the right half.
TEST(Renderer, ARadialFillSweepsClockwiseFromStraightUp) {
  REQUIRE_GL();
  engine::Image* dial = nullptr;
  Stage stage([&](engine::Scene& s) {
    BlackCamera(s);
    auto& canvas = s.Create("Canvas");
    canvas.Add<engine::Canvas>().reference_size = {200, 200};
    dial = &canvas.AddChild("Dial").Add<engine::Image>();
    dial->rect = RectLayout::Stretch();
    dial->sprite = {"rect"};
    dial->color = {1, 1, 1, 1};
    dial->fill_method = engine::Image::Fill::kRadial;
  });
  struct Case {
    float amount;
    bool upper_right, lower_right, lower_left, upper_left;
  };
  for (const Case& c :
       {Case{0.25f, true, false, false, false}, Case{0.5f, true, true, false, false},
        Case{0.75f, true, true, true, false}, Case{1.0f, true, true, true, true},
        Case{0.0f, false, false, false, false}}) {
    dial->set_fill_amount(c.amount);
    const engine::CapturedImage image = stage.Draw();
    auto lit = [&](int x, int y) { return render_test::PixelAt(image, x, y).x > 128; };
    EXPECT_EQ(lit(150, 50), c.upper_right) << c.amount;
    EXPECT_EQ(lit(150, 150), c.lower_right) << c.amount;
    EXPECT_EQ(lit(50, 150), c.lower_left) << c.amount;
    EXPECT_EQ(lit(50, 50), c.upper_left) << c.amount;
  }
}

TEST(Renderer, CamerasDrawInOrderOfDepthIntoTheirViewports) {
  REQUIRE_GL();
  engine::Camera* left = nullptr;
  Stage stage([&](engine::Scene& s) {
    auto& all = BlackCamera(s);
    all.clear_color = {1, 0, 0, 1};
    left = &s.Create("Left").Add<engine::Camera>();
    left->clear_sky = false;
    left->clear_color = {0, 0, 1, 1};
    // The left half, x = 0 to 100: the sample at 40 lies in both cameras' views, the one at 160
    // only in the red camera's.
    left->viewport = {0.0f, 0.0f, 0.5f, 1.0f};
    left->depth = 1;
  });
  engine::CapturedImage image = stage.Draw();
  EXPECT_EQ(render_test::PixelAt(image, 40, 100), glm::ivec4(0, 0, 255, 255));
  EXPECT_EQ(render_test::PixelAt(image, 160, 100), glm::ivec4(255, 0, 0, 255));
  left->depth = -1;  // drawn first, then covered
  image = stage.Draw();
  EXPECT_EQ(render_test::PixelAt(image, 40, 100), glm::ivec4(255, 0, 0, 255));
}

// A white floor seen from straight above, a red box over it and a sun leaning towards +Z, so
// the box's shadow falls on the floor beside it (towards the top of the picture).
struct ShadowStage {
  // These pointers must stay declared above stage. Members are initialised in order of declaration
  // and the builder fills them while stage is initialised; declared below it, they would be set
  // back to null afterwards.
  engine::Light* sun = nullptr;
  engine::MeshRenderer* box = nullptr;
  Stage stage{[this](engine::Scene& s) {
    auto& cam_object = s.Create("Camera");
    cam_object.set_position({0, 20, 0});
    cam_object.set_euler_degrees({90, 0, 0});
    auto& cam = cam_object.Add<engine::Camera>();
    cam.orthographic = true;
    // 10 units of height over 200 pixels make 20 pixels a unit.
    cam.orthographic_half_height = 5.0f;
    cam.clear_sky = false;
    auto& sun_object = s.Create("Sun");
    // Light falling at 60 degrees moves a shadow by height / tan 60 towards +Z. The box's top is
    // at y = 3 with its edge at z = 1, so the shadow ends at 1 + 3 / 1.73, about 2.7.
    sun_object.set_euler_degrees({60, 0, 0});
    sun = &sun_object.Add<engine::Light>();
    // Without fog and with full shadow strength, the floor's brightness differs by the shadow
    // alone.
    sun->fog_density = 0.0f;
    sun->shadow_strength = 1.0f;
    auto& floor = s.Create("Floor");
    floor.Add<engine::MeshRenderer>(engine::shapes::Plane({20, 20}),
                                    engine::Material::Colored({1, 1, 1, 1}));
    auto& b = s.Create("Box");
    b.set_position({0, 2, 0});
    box = &b.Add<engine::MeshRenderer>(engine::shapes::Box({2, 2, 2}),
                                       engine::Material::Colored({1, 0, 0, 1}));
  }};
};

TEST(Renderer, TheSunCastsShadowsAndAShadowsOnlyObjectStillCastsOne) {
  REQUIRE_GL();
  ShadowStage s;
  // 20 pixels a unit; +Z is up the picture. The shadow lies at z = 1..2.7, the box over
  // z = -1..1.
  engine::CapturedImage image = s.stage.Draw();
  render_test::KeepPicture(image, "shadow");
  // The row is 100 - 20 * z: z = 2 gives 60 and z = -4 gives 180.
  const glm::ivec4 shadowed = render_test::PixelAt(image, 100, 60);  // z = 2
  const glm::ivec4 lit = render_test::PixelAt(image, 100, 180);      // z = -4
  const glm::ivec4 boxtop = render_test::PixelAt(image, 100, 100);
  // A shadow need not be black, only below 70 percent of the lit floor. Multiplying before
  // dividing keeps the integer arithmetic from losing the fraction.
  EXPECT_LT(Brightness(shadowed), Brightness(lit) * 7 / 10);
  EXPECT_GT(boxtop.x, boxtop.y + 60);  // the red box

  s.box->shadows = engine::MeshRenderer::Shadows::kShadowsOnly;
  image = s.stage.Draw();
  const glm::ivec4 under = render_test::PixelAt(image, 100, 100);
  // White floor has nearly equal red and green, while the box's red stood out by more than 60.
  EXPECT_LT(std::abs(under.x - under.y), 20);  // the box is gone: floor there
  EXPECT_LT(Brightness(render_test::PixelAt(image, 100, 60)), Brightness(lit) * 7 / 10);

  s.sun->shadows = false;
  image = s.stage.Draw();
  EXPECT_NEAR(Brightness(render_test::PixelAt(image, 100, 60)), Brightness(lit), 12);

  // The box is still set to shadows only; being invisible overrides that, and it casts none.
  s.box->visible = false;
  s.sun->shadows = true;
  image = s.stage.Draw();
  EXPECT_NEAR(Brightness(render_test::PixelAt(image, 100, 60)), Brightness(lit), 12);
}

TEST(Renderer, LowQualityDropsTheShadowsAndHighBringsThemBack) {
  REQUIRE_GL();
  ShadowStage s;
  engine::Renderer& renderer = *render_test::SharedRenderer();
  const int lit = Brightness(render_test::PixelAt(s.stage.Draw(), 100, 180));
  renderer.set_quality(engine::RenderQuality::kLow);
  engine::CapturedImage image = s.stage.Draw();
  EXPECT_EQ(renderer.stats().shadow_casters, 0);
  EXPECT_NEAR(Brightness(render_test::PixelAt(image, 100, 60)), lit, 12);
  renderer.set_quality(engine::RenderQuality::kMedium);  // a smaller shadow map still shadows
  image = s.stage.Draw();
  EXPECT_LT(Brightness(render_test::PixelAt(image, 100, 60)), lit * 7 / 10);
  // The casters counted are those the shadow pass drew (the floor and the box), not every
  // instance of the frame; the pass's own figures say the same.
  const engine::RenderStats& stats = renderer.stats();
  EXPECT_EQ(stats.shadow_casters, 2);
  EXPECT_EQ(stats.pass(engine::RenderPass::kShadow).draws, 2);
  EXPECT_EQ(stats.pass(engine::RenderPass::kShadow).triangles, 2u + 12u);
  EXPECT_GT(stats.pass(engine::RenderPass::kScene).triangles, 0u);
  renderer.set_quality(engine::RenderQuality::kHigh);
  image = s.stage.Draw();
  EXPECT_LT(Brightness(render_test::PixelAt(image, 100, 60)), lit * 7 / 10);
}

// A camera looking level over nothing but two red boxes, one near and one far (below the
// horizon, within the low level's view), under a sky whose zenith is blue, whose horizon (and
// so its fog) is yellow and whose underside is blue again.
struct SkyStage {
  Stage stage{[](engine::Scene& s) {
    auto& camera = s.Create("Camera").Add<engine::Camera>();
    camera.clear_sky = true;
    auto& sun = s.Create("Sun").Add<engine::Light>();
    sun.shadows = false;
    sun.sun_size = 0.0f;
    sun.cloud_cover = 0.0f;
    sun.sky_zenith = {0.0f, 0.0f, 1.0f};
    sun.sky_horizon = {1.0f, 1.0f, 0.0f};
    sun.sky_ground = {0.0f, 0.0f, 1.0f};
    sun.fog_density = 0.02f;
    const engine::Material red = [] {
      engine::Material m = engine::Material::Colored({1.0f, 0.0f, 0.0f, 1.0f});
      m.emission = 1.0f;  // its own colour, whatever the light
      return m;
    }();
    auto& near_box = s.Create("Near");
    near_box.set_position({-1.5f, 0.0f, 6.0f});
    near_box.Add<engine::MeshRenderer>(engine::shapes::Box(glm::vec3(1.0f)), red);
    auto& far_box = s.Create("Far");
    far_box.set_position({27.0f, -8.0f, 100.0f});
    far_box.Add<engine::MeshRenderer>(engine::shapes::Box(glm::vec3(14.0f)), red);
  }};
};

TEST(Renderer, TheSkyShadesFromItsZenithToItsHorizonAndFogVeilsTheFar) {
  REQUIRE_GL();
  SkyStage s;
  engine::Renderer& renderer = *render_test::SharedRenderer();
  for (engine::RenderQuality q : {engine::RenderQuality::kHigh, engine::RenderQuality::kLow}) {
    SCOPED_TRACE(engine::QualityName(q));
    renderer.set_quality(q);
    engine::CapturedImage image = s.stage.Draw();
    render_test::KeepPicture(image, std::string("sky-and-fog-") + engine::QualityName(q));
    // The sky: blue overhead, yellow towards the horizon, never the black of a bare clear.
    const glm::ivec4 top = render_test::PixelAt(image, 100, 2);
    const glm::ivec4 low_sky = render_test::PixelAt(image, 20, 88);
    EXPECT_GT(top.z, top.x + 60);
    EXPECT_GT(low_sky.x, low_sky.z + 60);
    EXPECT_GT(Brightness(low_sky), 300);
    // The fog: the near box stays red, the far one has all but turned to the horizon's yellow
    // (the sky behind it is bluish).
    const glm::ivec4 near_box = render_test::PixelAt(image, 57, 100);
    const glm::ivec4 far_box = render_test::PixelAt(image, 146, 114);
    EXPECT_GT(near_box.x, 200);
    EXPECT_LT(near_box.y, 80);
    EXPECT_GT(far_box.x, 200);
    EXPECT_GT(far_box.y, near_box.y + 120);
    EXPECT_LT(far_box.z, 40);
  }
  renderer.set_quality(engine::kDefaultQuality);
}

TEST(Renderer, LowQualityDrawsFarModelsSimplerAndTheFarthestNotAtAll) {
  REQUIRE_GL();
  engine::SceneObject* ball = nullptr;
  Stage stage([&](engine::Scene& s) {
    auto& cam = s.Create("Camera");
    // Well beyond the farthest ball at 300, so when the ball is missing it is the quality's draw
    // distance that cut it and not the camera.
    cam.Add<engine::Camera>().far_plane = 600.0f;
    auto& b = s.Create("Ball");
    b.Add<engine::MeshRenderer>(engine::shapes::Sphere(6.0f, 48, 32),
                                engine::Material::Colored({1, 0, 0, 1}));
    ball = &b;
  });
  engine::Renderer& renderer = *render_test::SharedRenderer();
  // The statistics describe the latest draw, so they are read only after the ball has moved, the
  // quality is set and the frame is drawn.
  auto triangles_at = [&](float distance, engine::RenderQuality quality) {
    ball->set_position({0.0f, 0.0f, distance});
    renderer.set_quality(quality);
    stage.Draw();
    return renderer.stats().triangles;
  };
  // Near, high quality draws the ball twice (its shadow too), low once; past the shadows'
  // reach both draw it once.
  const auto full = triangles_at(10.0f, engine::RenderQuality::kLow);
  EXPECT_GT(full, 0u);
  // The scene has no Light, yet the count doubles: the shadow pass runs without one.
  EXPECT_EQ(triangles_at(10.0f, engine::RenderQuality::kHigh), 2 * full);
  EXPECT_EQ(triangles_at(100.0f, engine::RenderQuality::kHigh), full) << "full detail far away";
  EXPECT_EQ(triangles_at(300.0f, engine::RenderQuality::kHigh), full);
  const auto far = triangles_at(100.0f, engine::RenderQuality::kLow);
  EXPECT_GT(far, 0u);
  EXPECT_LT(far * 4, full) << "far: the simplified stand-in";
  EXPECT_EQ(triangles_at(300.0f, engine::RenderQuality::kLow), 0u) << "past the draw distance";
  renderer.set_quality(engine::RenderQuality::kHigh);
}

// At a level's end the orbiting camera covers the follow camera: that one is not drawn at all.
TEST(Renderer, ACameraCoveredByALaterOneIsNotDrawn) {
  REQUIRE_GL();
  engine::Camera* top = nullptr;
  Stage stage([&](engine::Scene& s) {
    BlackCamera(s).clear_color = {1, 0, 0, 1};
    top = &s.Create("Top").Add<engine::Camera>();
    top->clear_sky = false;
    top->clear_color = {0, 0, 1, 1};
    top->depth = 1;
  });
  engine::CapturedImage image = stage.Draw();
  // Two cameras exist but one is counted: the later one clears the full picture, so nothing of the
  // red one could show.
  EXPECT_EQ(render_test::SharedRenderer()->stats().cameras, 1);
  EXPECT_EQ(render_test::PixelAt(image, 40, 100), glm::ivec4(0, 0, 255, 255));
  // Now only the right half is covered, so the red camera is needed again for the left.
  top->viewport = {0.5f, 0.0f, 0.5f, 1.0f};
  image = stage.Draw();
  EXPECT_EQ(render_test::SharedRenderer()->stats().cameras, 2);
  EXPECT_EQ(render_test::PixelAt(image, 40, 100), glm::ivec4(255, 0, 0, 255));
  EXPECT_EQ(render_test::PixelAt(image, 160, 100), glm::ivec4(0, 0, 255, 255));
}

TEST(Renderer, ObjectsSharingAMeshDrawInOneCallPerPass) {
  REQUIRE_GL();
  Stage stage([](engine::Scene& s) {
    auto& cam = s.Create("Camera");
    cam.set_position({0, 10, -30});
    cam.LookAt({0, 0, 0});
    cam.Add<engine::Camera>();
    s.Create("Sun").Add<engine::Light>();
    for (int i = 0; i < 60; ++i) {
      auto& o = s.Create("Box" + std::to_string(i));
      // Six rows of ten: i % 10 gives x from -10 to 8, and the integer division i / 10 gives z
      // from 0 to 10.
      o.set_position({static_cast<float>(i % 10) * 2 - 10, 0, static_cast<float>(i / 10) * 2});
      // Equal arguments give the same shared mesh, which is what lets the boxes batch; their
      // colours differ, so a batch has to hold with a colour for each instance.
      o.Add<engine::MeshRenderer>(engine::shapes::Box(glm::vec3(1.0f)),
                                  engine::Material::Colored({0.1f * (i % 10), 0.5f, 0.5f, 1}));
    }
  });
  stage.Draw();
  const engine::RenderStats& stats = render_test::SharedRenderer()->stats();
  // Shadow pass and main pass: one instanced call each, plus the sky.
  EXPECT_EQ(stats.batches, 2);
  EXPECT_EQ(stats.draw_calls, 3);
  // 60 boxes in each of two passes.
  EXPECT_EQ(stats.instances, 120);
  // 12 triangles a box; the sky adds a draw call but no triangles to this count.
  EXPECT_EQ(stats.triangles, 120u * 12u);
}

TEST(Renderer, ThePictureIsTheRightWayUp) {
  REQUIRE_GL();
  Stage stage([](engine::Scene& s) {
    BlackCamera(s);
    auto& canvas = s.Create("Canvas");
    canvas.Add<engine::Canvas>().reference_size = {200, 200};
    auto& corner = canvas.AddChild("TopLeft").Add<engine::Image>();
    corner.rect = RectLayout::Anchored({0, 1}, {0, 0}, {30, 30});
    corner.sprite = {"rect"};
    corner.color = {0, 1, 0, 1};
  });
  const engine::CapturedImage image = stage.Draw();
  EXPECT_EQ(render_test::PixelAt(image, 5, 5), glm::ivec4(0, 255, 0, 255));
  // A picture flipped upside down would have the green square here and black at row 5.
  EXPECT_EQ(render_test::PixelAt(image, 5, 194), glm::ivec4(0, 0, 0, 255));
}

// A green floor and, high above it looking down, an orthographic camera drawing into the minimap.
void AddGreenFloorSeenByAMapCamera(engine::Scene& s) {
  s.Create("Floor").Add<engine::MeshRenderer>(engine::shapes::Plane({100, 100}),
                                              engine::Material::Colored({0.1f, 0.9f, 0.1f, 1}));
  auto& map_object = s.Create("Map Camera");
  map_object.set_position({0, 50, 0});
  map_object.set_euler_degrees({90, 0, 0});
  auto& map = map_object.Add<engine::Camera>();
  map.minimap_output = true;
  map.orthographic = true;
}

TEST(Renderer, TheMinimapShowsItsCameraInsideTheOverlay) {
  REQUIRE_GL();
  Stage stage([](engine::Scene& s) {
    BlackCamera(s);
    AddGreenFloorSeenByAMapCamera(s);
    auto& canvas = s.Create("Canvas");
    canvas.Add<engine::Canvas>().reference_size = {200, 200};
    auto& overlay = canvas.AddChild("Minimap").Add<engine::MinimapOverlay>();
    overlay.rect = RectLayout::Anchored({1, 1}, {0, 0}, {100, 100});
    overlay.background = {0, 0, 1, 1};
    overlay.border_width = 0.0f;
  });
  const engine::CapturedImage image = stage.Draw();
  render_test::KeepPicture(image, "minimap");
  const glm::ivec4 inside = render_test::PixelAt(image, 150, 50);
  EXPECT_GT(inside.y, inside.x + 60);  // green floor, not the blue background
  EXPECT_LT(inside.z, 100);
  EXPECT_EQ(render_test::PixelAt(image, 101, 1), glm::ivec4(0, 0, 0, 255));   // cut round
  EXPECT_EQ(render_test::PixelAt(image, 50, 150), glm::ivec4(0, 0, 0, 255));  // the main view
  EXPECT_EQ(render_test::SharedRenderer()->stats().cameras, 2);
}

// At low quality the minimap's picture is drawn again only once its view has moved by a texel
// or it is 15 frames old; in between the texture shows the picture as it was, and the markers
// are placed on it. High quality draws it every frame.
TEST(Renderer, AtLowQualityTheMinimapIsDrawnAgainOnceItMovesATexel) {
  REQUIRE_GL();
  engine::SceneObject* map_camera = nullptr;
  Stage stage([&](engine::Scene& s) {
    BlackCamera(s);
    AddGreenFloorSeenByAMapCamera(s);
    map_camera = s.Find("Map Camera");
    auto& canvas = s.Create("Canvas");
    canvas.Add<engine::Canvas>().reference_size = {200, 200};
    auto& overlay = canvas.AddChild("Minimap").Add<engine::MinimapOverlay>();
    overlay.rect = RectLayout::Anchored({1, 1}, {0, 0}, {100, 100});
    overlay.border_width = 0.0f;
  });
  ASSERT_NE(map_camera, nullptr);
  engine::Renderer& renderer = *render_test::SharedRenderer();
  renderer.set_quality(engine::RenderQuality::kLow);
  auto map_drawn = [&] {
    const engine::CapturedImage image = stage.Draw();
    const glm::ivec4 inside = render_test::PixelAt(image, 150, 50);
    EXPECT_GT(inside.y, inside.x + 60) << "the map shows the green floor in every frame";
    return renderer.stats().pass(engine::RenderPass::kMinimap).draws > 0;
  };
  EXPECT_TRUE(map_drawn());
  EXPECT_FALSE(map_drawn());  // nothing moved
  // The map shows 40 units over 100 pixels: a texel is 0.4 units.
  map_camera->set_position(map_camera->position() + glm::vec3(0.1f, 0.0f, 0.0f));
  EXPECT_FALSE(map_drawn());
  map_camera->set_position(map_camera->position() + glm::vec3(0.0f, 0.0f, 0.25f));
  EXPECT_FALSE(map_drawn());
  map_camera->set_position(map_camera->position() + glm::vec3(0.0f, 0.0f, 0.25f));
  EXPECT_TRUE(map_drawn());  // 0.5 units from the picture's view
  int frames = 1;
  while (!map_drawn() && frames < 20) ++frames;
  EXPECT_EQ(frames, 15);  // drawn again when the picture is 15 frames old
  renderer.set_quality(engine::RenderQuality::kHigh);
  EXPECT_TRUE(map_drawn());
  EXPECT_TRUE(map_drawn());
}

// The map on its own layer of the interface stack: over the canvas's panel that lies under it,
// under a banner placed over its top. Without a stack it is still drawn over the canvases.
TEST(Renderer, TheMinimapLayerDrawsOverTheCanvasesAndUnderTheAds) {
  REQUIRE_GL();
  struct Banner : engine::AdViewSource {
    engine::AdViews ad_views() const override {
      engine::AdViews v;
      v.banner = true;
      v.banner_place = {1.0f, 1.0f};  // top right, over the map's top
      return v;
    }
    bool CloseFullscreen() override { return false; }
  } banner;
  Stage stage([](engine::Scene& s) {
    BlackCamera(s);
    AddGreenFloorSeenByAMapCamera(s);
    auto& canvas = s.Create("Canvas");
    canvas.Add<engine::Canvas>().reference_size = {200, 200};
    auto& minimap = canvas.AddChild("Minimap");
    auto& layer = minimap.Add<engine::Canvas>();
    layer.reference_size = {200, 200};
    layer.layer = engine::Canvas::Layer::kMinimap;
    auto& overlay = minimap.Add<engine::MinimapOverlay>();
    overlay.rect = RectLayout::Anchored({1, 1}, {0, 0}, {100, 100});
    overlay.border_width = 0.0f;
    // After the map in the canvas: drawn as one canvas with it, the panel would hide the map.
    auto& panel = canvas.AddChild("Panel").Add<engine::Image>();
    panel.sprite = {"rect"};
    panel.rect = RectLayout::Stretch();
    panel.color = {1, 0, 0, 1};
  });
  auto green = [](glm::ivec4 p) { return p.y > p.x + 60 && p.z < 100; };
  const engine::CapturedImage alone = stage.Draw();
  EXPECT_TRUE(green(render_test::PixelAt(alone, 150, 50)));
  EXPECT_EQ(render_test::PixelAt(alone, 50, 150), glm::ivec4(255, 0, 0, 255));

  engine::AdOverlayLayer ads(banner);
  engine::InterfaceStack stack(stage.engine);
  stack.Add(ads);
  const engine::CapturedImage image = render_test::RenderFrame(stage.engine, kSize, &stack);
  render_test::KeepPicture(image, "minimap-layer");
  EXPECT_TRUE(green(render_test::PixelAt(image, 150, 50)));  // the map, over the panel
  EXPECT_EQ(render_test::PixelAt(image, 50, 150), glm::ivec4(255, 0, 0, 255));  // the panel
  EXPECT_EQ(render_test::PixelAt(image, 102, 98), glm::ivec4(255, 0, 0, 255));  // cut round
  // The banner's lower edge, in pixels from the top: the map shows just below it, not in it.
  const int banner_bottom = kSize.y - static_cast<int>(ads.layout().banner_rect.min.y);
  ASSERT_GT(banner_bottom, 8);
  ASSERT_LT(banner_bottom, 40);
  EXPECT_FALSE(green(render_test::PixelAt(image, 150, banner_bottom - 4)));
  EXPECT_TRUE(green(render_test::PixelAt(image, 150, banner_bottom + 4)));
}

}  // namespace
