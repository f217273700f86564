// The interface layer stack: where the ad views sit at any window shape, which layer a pointer
// reaches, which controls a pointer can press, where keys go while a full-screen ad is up, and
// the minimap as a layer between the canvases and the ads.
#include "engine/ui/interface_stack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ad_overlay_layer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/notice_layer.h"

namespace {

using engine::AdViews;
using engine::RectLayout;

// An ad network that shows what the test sets.
struct FakeAds : engine::AdViewSource {
  AdViews views;
  int closes = 0;
  AdViews ad_views() const override { return views; }
  bool CloseFullscreen() override {
    if (views.fullscreen == AdViews::Fullscreen::kNone) return false;
    views.fullscreen = AdViews::Fullscreen::kNone;
    ++closes;
    return true;
  }
};

bool Inside(const engine::ScreenRect& r, glm::ivec2 s) {
  return r.min.x >= -1e-3f && r.min.y >= -1e-3f && r.max.x <= s.x + 1e-3f && r.max.y <= s.y + 1e-3f;
}

TEST(AdOverlayLayer, ViewsStayOnScreenAtTheirPlacesAtEveryShape) {
  AdViews v;
  v.banner = true;
  v.mrec = true;
  v.fullscreen = AdViews::Fullscreen::kRewardedVideo;
  for (glm::ivec2 s : {glm::ivec2(1280, 720), glm::ivec2(720, 1280), glm::ivec2(1920, 800),
                       glm::ivec2(2560, 720), glm::ivec2(320, 240)}) {
    SCOPED_TRACE(std::to_string(s.x) + "x" + std::to_string(s.y));
    const engine::AdOverlayLayout l = engine::LayOutAdViews(v, s);
    ASSERT_TRUE(l.banner && l.mrec && l.fullscreen && l.rewarded);
    for (const auto* r : {&l.banner_rect, &l.mrec_rect, &l.card, &l.close}) {
      EXPECT_TRUE(Inside(*r, s));
    }
    EXPECT_NEAR(l.banner_rect.max.y, s.y, 1e-3f);  // top centre
    EXPECT_NEAR(l.banner_rect.centre().x, s.x * 0.5f, 1e-3f);
    EXPECT_NEAR(l.mrec_rect.centre().y, s.y * 0.5f, 1e-3f);  // centred
    EXPECT_NEAR(l.mrec_rect.centre().x, s.x * 0.5f, 1e-3f);
    EXPECT_GT(l.close.min.x, s.x * 0.5f);  // top right
    EXPECT_GT(l.close.min.y, s.y * 0.5f);
    EXPECT_GE(l.close.size().x, 40.0f * l.unit - 1e-3f);
  }
  // The medium rectangle is 300 x 250 units, two reference pixels each: 600 x 500 on 1280 x 720.
  const engine::AdOverlayLayout l = engine::LayOutAdViews(v, {1280, 720});
  EXPECT_NEAR(l.mrec_rect.size().x, 600.0f, 1e-3f);
  EXPECT_NEAR(l.mrec_rect.size().y, 500.0f, 1e-3f);
}

// A canvas with a button under the middle of the screen and one in the corner.
struct Screen {
  engine::Engine engine;
  FakeAds ads;
  engine::AdOverlayLayer ad_layer{ads};
  engine::InterfaceStack stack{engine};
  engine::Button* middle = nullptr;
  engine::Button* corner = nullptr;
  engine::Image* panel = nullptr;
  std::vector<std::string> clicks;

  Screen() {
    stack.Add(ad_layer);
    engine.registry().Register("Ui", [this](engine::Scene& s) {
      auto& canvas = s.Create("Canvas");
      canvas.Add<engine::Canvas>();
      middle = &canvas.AddChild("Middle").Add<engine::Button>();
      middle->rect = RectLayout::Anchored({0.5f, 0.5f}, {0, 0}, {200, 100});
      middle->Bind("Middle", [this] { clicks.push_back("Middle"); });
      corner = &canvas.AddChild("Corner").Add<engine::Button>();
      corner->rect = RectLayout::Anchored({0, 0}, {20, 20}, {200, 80});
      corner->Bind("Corner", [this] { clicks.push_back("Corner"); });
      panel = &canvas.AddChild("Panel").Add<engine::Image>();
      panel->rect = RectLayout::Anchored({0.5f, 0.5f}, {0, 0}, {100, 100});
      panel->object().SetActive(false);
    });
    engine.LoadNow("Ui");
    engine.RunFrame(1.0 / 60);
    stack.LayOut({1280, 720});
  }
};

TEST(InterfaceStack, AMediumRectangleTakesThePointerOnlyInsideItsRectangleWhileShown) {
  Screen s;
  const glm::vec2 centre(640, 360);
  // Not shown: the pointer reaches the button under the middle of the screen.
  EXPECT_EQ(s.stack.HitTest(centre).layer, &s.stack.canvases());
  EXPECT_EQ(s.stack.HitTest(centre).control.button, s.middle);
  EXPECT_TRUE(s.stack.PressPoint(*s.middle).has_value());
  EXPECT_TRUE(s.stack.FullyUncovered(*s.middle));

  s.ads.views.mrec = true;
  s.stack.LayOut({1280, 720});
  EXPECT_EQ(s.stack.HitTest(centre).layer, &s.ad_layer);
  EXPECT_FALSE(s.stack.PressPoint(*s.middle).has_value());
  // Outside its rectangle the game still gets the pointer, and nothing takes every input.
  EXPECT_EQ(s.stack.HitTest({30, 30}).control.button, s.corner);
  EXPECT_TRUE(s.stack.FullyUncovered(*s.corner));
  EXPECT_EQ(s.stack.TakingAllInput(), nullptr);
  EXPECT_EQ(s.stack.KeyDown("Return"), (std::vector<std::string>{"Return"}));

  s.ads.views.mrec = false;
  s.stack.LayOut({1280, 720});
  EXPECT_TRUE(s.stack.PressPoint(*s.middle).has_value());
}

TEST(InterfaceStack, APanelOverAButtonCoversItAndAPartlyCoveredButtonIsStillPressable) {
  Screen s;
  s.panel->object().SetActive(true);  // 80 x 100 over the middle of the 200 x 100 button
  s.panel->rect.size = {80, 100};
  s.stack.LayOut({1280, 720});
  const auto at = s.stack.PressPoint(*s.middle);
  ASSERT_TRUE(at.has_value());
  EXPECT_GT(std::abs(at->x - 640.0f), 40.0f);  // beside the panel
  EXPECT_FALSE(s.stack.FullyUncovered(*s.middle));
  s.panel->rect.size = {220, 120};
  s.stack.LayOut({1280, 720});
  EXPECT_FALSE(s.stack.PressPoint(*s.middle).has_value());
}

TEST(InterfaceStack, AFullScreenAdTakesEveryPointerAndKeyUntilTheBackKeyOrItsCloseControl) {
  for (const char* back : {"Escape", "GamepadB", "GamepadBack", "AndroidBack", "close control"}) {
    SCOPED_TRACE(back);
    Screen s;
    s.ads.views.fullscreen = AdViews::Fullscreen::kInterstitial;
    s.stack.LayOut({1280, 720});
    EXPECT_EQ(s.stack.TakingAllInput(), &s.ad_layer);
    EXPECT_EQ(s.stack.HitTest({30, 30}).layer, &s.ad_layer);
    EXPECT_FALSE(s.stack.PressPoint(*s.corner).has_value());
    // Other keys stop at the ad: the game never sees them.
    EXPECT_TRUE(s.stack.KeyDown("Return").empty());
    EXPECT_TRUE(s.stack.KeyDown("P").empty());
    s.ad_layer.Press({30, 30});  // not its close control
    EXPECT_EQ(s.ads.closes, 0);
    if (std::string(back) == "close control") {
      s.ad_layer.Press(s.ad_layer.layout().close.centre());
    } else {
      EXPECT_TRUE(s.stack.KeyDown(back).empty());
    }
    EXPECT_EQ(s.ads.closes, 1);
    s.stack.LayOut({1280, 720});
    EXPECT_EQ(s.stack.TakingAllInput(), nullptr);
    EXPECT_EQ(s.stack.HitTest({30, 30}).control.button, s.corner);
  }
}

TEST(InterfaceStack, KeysCountAsTheirAliasesAndBoundKeysClickTheirControls) {
  Screen s;
  EXPECT_EQ(s.stack.KeyDown("GamepadB"), (std::vector<std::string>{"GamepadB", "Escape"}));
  EXPECT_EQ(s.stack.KeyDown("GamepadUp"), (std::vector<std::string>{"GamepadUp", "Up"}));
  s.stack.canvases().BindClick("M", {"Middle"});
  s.stack.KeyDown("M");
  EXPECT_EQ(s.clicks, (std::vector<std::string>{"Middle"}));
}

TEST(CanvasLayer, TheFirstArrowFocusesTheMainButton) {
  {
    Screen s;  // no joystick: the arrows move a focus; the largest button comes first
    s.corner->rect.size = {300, 120};
    s.stack.LayOut({1280, 720});
    s.stack.KeyDown("Down");
    EXPECT_EQ(s.stack.canvases().focused(), s.corner);
  }
  {
    Screen s;
    s.middle->focus_first = true;
    s.corner->rect.size = {300, 120};
    s.stack.LayOut({1280, 720});
    s.stack.KeyDown("Left");
    EXPECT_EQ(s.stack.canvases().focused(), s.middle);
    s.stack.KeyDown("Return");
    EXPECT_EQ(s.clicks, (std::vector<std::string>{"Middle"}));
  }
}

// A window system's key repeat can deliver a key's press several times in one long frame (an
// up and a down for each repeat): the bound button acts once that frame, and again in the next.
TEST(CanvasLayer, AKeyClicksItsButtonOnceAFrame) {
  Screen s;
  s.stack.canvases().BindClick("P", {"Middle"});
  for (int i = 0; i < 5; ++i) {
    s.stack.KeyDown("P");
    s.stack.KeyUp("P");
  }
  EXPECT_EQ(s.clicks, (std::vector<std::string>{"Middle"}));
  s.engine.RunFrame(1.0 / 60);
  s.stack.KeyDown("P");
  EXPECT_EQ(s.clicks, (std::vector<std::string>{"Middle", "Middle"}));
}

TEST(CanvasLayer, AFocusedButtonThatADialogCoversHandsTheFocusToTheDialog) {
  Screen s;
  s.stack.LayOut({1280, 720});
  s.stack.KeyDown("Down");
  ASSERT_EQ(s.stack.canvases().focused(), s.middle);
  // A dialog over the whole screen with a button of its own.
  engine::SceneObject& dialog = s.engine.scene()->Create("Dialog");
  dialog.Add<engine::Canvas>().sort_order = 5;
  auto& backdrop = dialog.AddChild("Backdrop").Add<engine::Image>();
  backdrop.rect = RectLayout::Stretch();
  auto& yes = dialog.AddChild("Yes").Add<engine::Button>();
  yes.rect = RectLayout::Anchored({1.0f, 0.5f}, {-40, 0}, {200, 100});
  yes.Bind("Yes", [&s] { s.clicks.push_back("Yes"); });
  s.engine.RunFrame(1.0 / 60);
  s.stack.LayOut({1280, 720});
  EXPECT_EQ(s.stack.canvases().focused(), &yes);
  s.stack.KeyDown("Return");
  EXPECT_EQ(s.clicks, (std::vector<std::string>{"Yes"})) << "never the covered button";
  // The dialog goes: the focus comes back to the screen.
  dialog.SetActive(false);
  s.stack.LayOut({1280, 720});
  EXPECT_NE(s.stack.canvases().focused(), &yes);
  EXPECT_NE(s.stack.canvases().focused(), nullptr);
}

// A canvas with a wide button in the top right corner and, inside the canvas, a map on the
// minimap layer over the left part of that button, as a level holds them; the ads and the
// notice added above, as the game adds them.
struct MapScreen {
  engine::Engine engine;
  FakeAds ads;
  engine::AdOverlayLayer ad_layer{ads};
  engine::NoticeLayer notice{[] { return std::string(); }};
  engine::InterfaceStack stack{engine};
  engine::Button* under = nullptr;
  engine::SceneObject* map_object = nullptr;
  engine::Image* map = nullptr;
  engine::Image* frame = nullptr;

  MapScreen() {
    stack.Add(ad_layer);
    stack.Add(notice);
    engine.registry().Register("Ui", [this](engine::Scene& s) {
      auto& canvas = s.Create("Canvas");
      canvas.Add<engine::Canvas>();
      under = &canvas.AddChild("Under").Add<engine::Button>();
      under->rect = RectLayout::Anchored({1, 1}, {-20, -20}, {400, 100});  // 860..1260 x 600..700
      under->Bind("Under", [] {});
      map_object = &canvas.AddChild("Map");
      map_object->Add<engine::Canvas>().layer = engine::Canvas::Layer::kMinimap;
      map = &map_object->Add<engine::Image>();
      map->sprite = {"circle"};
      map->rect = RectLayout::Anchored({1, 1}, {-240, -20}, {200, 200});  // 840..1040 x 500..700
      frame = &map_object->AddChild("Frame").Add<engine::Image>();
      frame->rect = RectLayout::Stretch();
    });
    engine.LoadNow("Ui");
    engine.RunFrame(1.0 / 60);
    stack.LayOut({1280, 720});
  }
  const engine::InterfaceLayer* minimap() const { return &stack.minimap(); }
};

TEST(MinimapLayer, TheMapIsALayerAboveTheCanvasesAndBelowTheAdsAndTheNotice) {
  MapScreen s;
  const std::vector<engine::InterfaceLayer*> expected{&s.stack.canvases(), &s.stack.minimap(),
                                                      &s.ad_layer, &s.notice};
  EXPECT_EQ(s.stack.layers(), expected);
  // The map and what it holds are laid out on the minimap layer alone, where the canvas would
  // have put them, at every window shape.
  for (glm::ivec2 shape : {glm::ivec2(1280, 720), glm::ivec2(720, 1280), glm::ivec2(1920, 800)}) {
    SCOPED_TRACE(std::to_string(shape.x) + "x" + std::to_string(shape.y));
    s.stack.LayOut(shape);
    EXPECT_EQ(s.stack.canvases().layout().Find(s.map), nullptr);
    EXPECT_EQ(s.stack.canvases().layout().Find(s.frame), nullptr);
    const engine::LaidOutElement* on_layer = s.stack.minimap().layout().Find(s.map);
    ASSERT_NE(on_layer, nullptr);
    ASSERT_NE(s.stack.minimap().layout().Find(s.frame), nullptr);
    EXPECT_EQ(s.stack.minimap().layout().Find(s.frame)->rect.min, on_layer->rect.min);
    s.map_object->Get<engine::Canvas>()->layer = engine::Canvas::Layer::kCanvases;
    const engine::InterfaceLayout on_canvas = engine::LayOutInterface(*s.engine.scene(), shape);
    s.map_object->Get<engine::Canvas>()->layer = engine::Canvas::Layer::kMinimap;
    ASSERT_NE(on_canvas.Find(s.map), nullptr);
    EXPECT_EQ(on_canvas.Find(s.map)->rect.min, on_layer->rect.min);
    EXPECT_EQ(on_canvas.Find(s.map)->rect.max, on_layer->rect.max);
  }
}

TEST(MinimapLayer, ThePointerOnTheMapStopsThereAndBesideItReachesTheCanvasBelow) {
  MapScreen s;
  const glm::vec2 on_map(960, 650);   // over the map and the left of the button
  const glm::vec2 beside(1210, 650);  // the right of the button, clear of the map
  EXPECT_EQ(s.stack.HitTest(on_map).layer, s.minimap());
  EXPECT_EQ(s.stack.HitTest(on_map).control.button, nullptr);
  EXPECT_EQ(s.stack.HitTest(beside).layer, &s.stack.canvases());
  EXPECT_EQ(s.stack.HitTest(beside).control.button, s.under);
  // A script presses the button where a person could: beside the map.
  const auto at = s.stack.PressPoint(*s.under);
  ASSERT_TRUE(at.has_value());
  EXPECT_GT(at->x, 1040.0f);
  EXPECT_EQ(s.stack.CoverageOf(*s.under), engine::InterfaceStack::Coverage::kUnderAd);
  // The map takes no keys and never all input.
  EXPECT_EQ(s.stack.TakingAllInput(), nullptr);
  EXPECT_EQ(s.stack.KeyDown("Escape"), (std::vector<std::string>{"Escape"}));

  // A banner over the map takes the pointer from it.
  s.ads.views.banner = true;
  s.ads.views.banner_place = {1.0f, 1.0f};  // 640..1280 x 620..720
  s.stack.LayOut({1280, 720});
  EXPECT_EQ(s.stack.HitTest(on_map).layer, &s.ad_layer);
  s.ads.views.banner = false;

  // Put away, the map takes nothing: the whole button is the canvas's again.
  s.map_object->SetActive(false);
  s.stack.LayOut({1280, 720});
  EXPECT_TRUE(s.stack.minimap().layout().elements.empty());
  EXPECT_EQ(s.stack.HitTest(on_map).layer, &s.stack.canvases());
  EXPECT_EQ(s.stack.HitTest(on_map).control.button, s.under);
  EXPECT_TRUE(s.stack.FullyUncovered(*s.under));
}

}  // namespace
