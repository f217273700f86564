// The level's minimap as a layer of the interface of its own: over the HUD's canvas and out of
// its layout, clear of the banner and the timer at every window shape, taking the pointer where
// it is drawn; it goes with the HUD and comes back with it. The creatures' health bars keep
// clear of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/camera.h"
#include "engine/render/minimap.h"
#include "engine/render/view.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_stack.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "game/cameras/player_camera.h"
#include "game/level/game_manager.h"
#include "level_scene_rig.h"
#include "scenes/main_scene/main_scene_parts.h"
#include "scenes/models/health_bar_view.h"
#include "support/screen_point.h"

namespace {

using engine::ScreenRect;

struct Shape {
  const char* name;
  glm::ivec2 size;
};
constexpr Shape kShapes[] = {
    {"landscape", {1280, 720}}, {"portrait", {720, 1280}}, {"wide", {1920, 800}}};

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

class LevelMinimap : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig_.loaded());
    ASSERT_TRUE(rig_.StartPlaying());
    gm_ = &rig_.game();
    overlay_ = gm_->Minimap->Get<engine::MinimapOverlay>();
    ASSERT_NE(overlay_, nullptr);
  }
  // The map's place on the minimap layer, or nullptr when it is not shown.
  const engine::LaidOutElement* Map(glm::ivec2 screen) {
    stack_.LayOut(screen);
    return stack_.minimap().layout().Find(overlay_);
  }

  testing_support::LevelSceneRig rig_{2, 1};
  engine::InterfaceStack stack_{rig_.engine()};
  game::GameManager* gm_ = nullptr;
  engine::MinimapOverlay* overlay_ = nullptr;
};

TEST_F(LevelMinimap, IsALayerOverTheHudClearOfTheTopStripAndOfEveryControl) {
  const auto* marker = gm_->Minimap->child(0)->child(1)->Get<engine::Image>();
  const auto* count = gm_->Minimap->FindChild("TargetCountGroup")->GetInChildren<engine::Text>();
  ASSERT_NE(count, nullptr);
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    const engine::LaidOutElement* map = Map(shape.size);
    ASSERT_NE(map, nullptr);
    // The map, its player marker and the count under it are on the minimap layer alone.
    const engine::InterfaceLayout& canvases = stack_.canvases().layout();
    EXPECT_EQ(canvases.Find(overlay_), nullptr);
    EXPECT_EQ(canvases.Find(marker), nullptr);
    EXPECT_NE(stack_.minimap().layout().Find(marker), nullptr);
    EXPECT_NE(stack_.minimap().layout().Find(count), nullptr);
    EXPECT_EQ(stack_.HitTest(map->rect.centre()).layer, &stack_.minimap());
    EXPECT_TRUE(map->rect.min.x >= 0.0f && map->rect.min.y >= 0.0f &&
                map->rect.max.x <= shape.size.x && map->rect.max.y <= shape.size.y);

    // What the health bars are told the map covers is what the layer draws; none of it lies
    // under the banner or over the timer.
    const std::vector<ScreenRect> drawn = scenes::MinimapRects(*gm_->Minimap, shape.size);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front().min, map->rect.min);
    EXPECT_EQ(drawn.front().max, map->rect.max);
    for (const ScreenRect& r : drawn) {
      for (const ScreenRect& strip : scenes::TopStripRects(shape.size)) {
        EXPECT_FALSE(Overlap(r, strip)) << r.min.x << "," << r.min.y;
      }
    }
    // No control of the level lies under it.
    for (const engine::LaidOutElement& e : canvases.elements) {
      const auto* button = dynamic_cast<const engine::Button*>(e.element);
      const auto* hold = dynamic_cast<const engine::HoldButton*>(e.element);
      const auto* stick = dynamic_cast<const engine::Joystick*>(e.element);
      if (button == nullptr && hold == nullptr && stick == nullptr) continue;
      EXPECT_NE(stack_.CoverageOf(*e.element), engine::InterfaceStack::Coverage::kUnderAd)
          << e.element->object().name();
    }
  }
}

TEST_F(LevelMinimap, GoesWithTheHudAndComesBackWithIt) {
  const engine::LaidOutElement* shown = Map({720, 1280});
  ASSERT_NE(shown, nullptr);
  const glm::vec2 centre = shown->rect.centre();

  gm_->PauseManu();
  rig_.Frames(2);
  EXPECT_EQ(Map({720, 1280}), nullptr);
  EXPECT_TRUE(stack_.minimap().layout().elements.empty());
  EXPECT_NE(stack_.HitTest(centre).layer, &stack_.minimap());
  EXPECT_TRUE(scenes::MinimapRects(*gm_->Minimap, {720, 1280}).empty());

  gm_->Resume();
  rig_.Frames(2);
  ASSERT_NE(Map({720, 1280}), nullptr);
  EXPECT_EQ(stack_.HitTest(centre).layer, &stack_.minimap());

  // A time-out puts the HUD away, and the map with it.
  gm_->timer = 0.5f;
  rig_.Frames(2);
  ASSERT_TRUE(gm_->fail_canvas);
  EXPECT_EQ(Map({720, 1280}), nullptr);
  EXPECT_NE(stack_.HitTest(centre).layer, &stack_.minimap());
}

using testing_support::OnScreen;

TEST_F(LevelMinimap, TheCreaturesHealthBarsKeepClearOfItAtEveryShape) {
  // Every creature's bar is told where the map is while it is shown.
  const std::vector<scenes::HealthBarView*> bars =
      rig_.scene().FindAll<scenes::HealthBarView>(true);
  ASSERT_FALSE(bars.empty());
  for (const scenes::HealthBarView* bar : bars) {
    ASSERT_TRUE(bar->keep_clear_of);
    const std::vector<ScreenRect> covers = bar->keep_clear_of({720, 1280});
    for (const ScreenRect& r : scenes::MinimapRects(*gm_->Minimap, {720, 1280})) {
      EXPECT_TRUE(std::any_of(covers.begin(), covers.end(), [&](const ScreenRect& c) {
        return c.min == r.min && c.max == r.max;
      }));
    }
  }

  // A bar that would land in the middle of the map is drawn just below the map and the count.
  engine::SceneObject& camera = *rig_.scene().Find("PlayerCam");
  camera.Get<game::PlayerCamera>()->set_enabled(false);  // holds still
  auto& life = rig_.scene().Create("TestLife").Add<engine::Image>();
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    const glm::vec2 screen(shape.size);
    camera.Get<engine::Camera>()->drawn_size = shape.size;
    const std::vector<ScreenRect> map = scenes::MinimapRects(*gm_->Minimap, shape.size);
    ASSERT_FALSE(map.empty());
    const glm::vec2 aimed = map.front().centre();
    const glm::vec2 ndc = aimed / screen * 2.0f - 1.0f;
    const glm::mat4 projection =
        engine::CameraProjection(*camera.Get<engine::Camera>(), screen.x / screen.y);
    const float distance = 20.0f;
    const glm::vec3 in_view{ndc.x * distance / projection[0][0],
                            ndc.y * distance / projection[1][1], distance};
    engine::SceneObject& bar = rig_.scene().Create(std::string("TestBar_") + shape.name);
    bar.set_position(
        glm::vec3(glm::inverse(engine::CameraView(camera)) * glm::vec4(in_view, 1.0f)));
    scenes::HealthBarView::Attach(bar, life).keep_clear_of = scenes::HealthBarCovers(*gm_->Minimap);
    ASSERT_NEAR(OnScreen(camera, bar.position(), screen).y, aimed.y, 1.0f);
    rig_.Frames(2);

    const glm::vec2 drawn = OnScreen(camera, bar.position(), screen);
    EXPECT_NEAR(drawn.x, aimed.x, 1.0f);
    // The bar's top edge: half its height above its centre.
    const glm::vec3 up = camera.rotation() * glm::vec3(0.0f, 0.15f * bar.local().scale.y, 0.0f);
    const float top = OnScreen(camera, bar.position() + up, screen).y;
    float lowest = screen.y;
    for (const ScreenRect& r : map) {
      if (aimed.x > r.min.x && aimed.x < r.max.x) lowest = std::min(lowest, r.min.y);
    }
    EXPECT_LT(top, lowest);
    EXPECT_GT(top, lowest - 30.0f) << "just below, not far down";
  }
}

}  // namespace
