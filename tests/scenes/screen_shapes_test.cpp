// Every screen laid out for the window shapes players have: landscape, a phone held upright
// and a wide monitor. No text is drawn smaller than the readable minimum and nothing that is
// shown leaves the screen. On every screen and panel that shows the medium-rectangle ad, the
// ad, its backdrop and the screen's banner lie over no control and no text the player reads,
// and the ad's close control stands clear of both ads.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/ui_atlas.h"
#include "engine/ui/ad_overlay_layer.h"
#include "engine/ui/button.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"
#include "game/ads/mrec_placement.h"
#include "game/level/game_manager.h"
#include "game/player/player_collision.h"
#include "game/screens/in_app_purchase.h"
#include "game/screens/mainmenu.h"
#include "scenes/scene_catalogue.h"
#include "support/fake_ad_sdk.h"
#include "support/test_names.h"

namespace {

// Screen pixels: the smallest text a player reads without effort on a phone at arm's length.
constexpr float kMinTextPixels = 18.0f;

struct Shape {
  const char* name;
  glm::ivec2 size;
};
constexpr Shape kShapes[] = {
    {"landscape", {1280, 720}},      {"portrait", {720, 1280}},        {"wide", {1920, 800}},
    {"phone_upright", {1170, 2532}}, {"phone_sideways", {2532, 1170}}, {"ultrawide", {2560, 1080}},
    {"four_by_three", {1024, 768}}};

// One state of the interface to check: a scene, and the clicks that lead to it from a fresh load.
// A later button may exist only because an earlier click opened its panel, so the order matters.
struct ScreenCase {
  const char* scene;
  std::vector<std::string> clicks;  // buttons to press once they are up, in order
};

// The scenes on an engine with the fake ad SDK and silent audio.
class ShapesRig : public ::testing::Test {
 protected:
  // The services are in place before any scene is registered or loaded, so a scene can use them
  // from its first frame.
  void SetUp() override {
    e_.services().prefs = prefs_.get();
    e_.services().ads = &ads_;
    e_.services().audio = &audio_;
    scenes::RegisterScenes(e_);
  }
  // Members are destroyed in reverse order, so the services below e_ go before it does. Unloading
  // here takes the scene down while they still exist.
  void TearDown() override { e_.UnloadScene(); }

  engine::Engine e_;
  std::unique_ptr<engine::PreferenceStore> prefs_ = engine::PreferenceStore::OpenInMemory();
  engine::FakeAdSdk ads_;
  engine::SilentAudioBackend backend_;
  engine::Audio audio_{backend_, nullptr};
};

class ScreenShapes : public ShapesRig, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenShapes, TextIsReadableAndNothingLeavesTheScreen) {
  const ScreenCase& c = GetParam();
  ASSERT_TRUE(e_.LoadNow(c.scene));
  for (int i = 0; i < 240; ++i) e_.RunFrame(1.0 / 60);  // buttons and panels are up
  for (const std::string& op : c.clicks) {
    engine::Button* b = engine::FindClickableButton(*e_.scene(), op);
    ASSERT_NE(b, nullptr) << op;
    b->Click();
    for (int i = 0; i < 60; ++i) e_.RunFrame(1.0 / 60);
  }
  for (const Shape& shape : kShapes) {
    // The scene's canvases and, over them, its minimap.
    std::vector<engine::LaidOutElement> elements =
        engine::LayOutInterface(*e_.scene(), shape.size).elements;
    for (const engine::LaidOutElement& e :
         engine::LayOutInterface(*e_.scene(), shape.size, engine::Canvas::Layer::kMinimap)
             .elements) {
      elements.push_back(e);
    }
    for (const engine::LaidOutElement& e : elements) {
      if (e.alpha < 0.05f) continue;
      const std::string& name = e.element->object().name();
      const engine::ScreenRect& r = e.rect;
      EXPECT_TRUE(r.min.x >= -1.0f && r.min.y >= -1.0f && r.max.x <= shape.size.x + 1.0f &&
                  r.max.y <= shape.size.y + 1.0f)
          << c.scene << " " << shape.name << ": " << name << " at " << r.min.x << "," << r.min.y
          << " to " << r.max.x << "," << r.max.y;
      float text = 0.0f;
      if (auto* t = dynamic_cast<const engine::Text*>(e.element); t && !t->text.empty()) {
        text = t->font_size * e.scale;
      } else if (auto* b = dynamic_cast<const engine::Button*>(e.element); b && !b->label.empty()) {
        text = b->label_size * e.scale;
      } else if (auto* h = dynamic_cast<const engine::HoldButton*>(e.element);
                 h && !h->label.empty()) {
        text = h->label_size * e.scale;
      } else {
        continue;
      }
      EXPECT_GE(text, kMinTextPixels) << c.scene << " " << shape.name << ": " << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenShapes,
    ::testing::Values(ScreenCase{"Mainmenu", {}}, ScreenCase{"Mainmenu", {"OpenSettings"}},
                      ScreenCase{"Mainmenu", {"OpenSettings", "ShowKeys"}},
                      ScreenCase{"InAppurchase", {}}, ScreenCase{"InAppurchase", {"NextPlayer"}},
                      ScreenCase{"LevelSelection", {}}, ScreenCase{"MainScene", {}},
                      ScreenCase{"MainScene", {"StartOk"}},
                      ScreenCase{"MainScene", {"StartOk", "PauseManu"}},
                      ScreenCase{"MainScene", {"StartOk", "PauseManu", "OpenSettings"}}),
    [](const ::testing::TestParamInfo<ScreenCase>& case_info) {
      std::string name = case_info.param.scene;
      for (const std::string& click : case_info.param.clicks) name += "_" + click;
      return testing_support::TestNameOf(name);
    });

// --- The medium rectangle keeps clear of what the player needs ----------------------------------

const std::string kMrecUnit = "e5f60718293a4b5c";

// A screen with its MREC asked for: how to get there from the scene's start.
struct MrecCase {
  const char* name;
  const char* scene;
  int coins = 0;
  int failures_before = 0;  // the level's failures in a row before this run
  // Buttons to press in order; "=lose" and "=win" end the level as a time-out or the last kill
  // would.
  std::vector<std::string> steps;
  // The ad is still up after the steps; false where it goes with the dialog that closed.
  bool ad_stays = true;
};

// Where the glyphs of a text are drawn (the painter's layout: wrapped to the rectangle's width,
// centred on it vertically, so a long text can overflow its rectangle).
engine::ScreenRect InkRect(const engine::Text& text, const engine::LaidOutElement& e) {
  const float size = text.font_size * e.scale;
  const auto align = text.align == engine::Text::Align::kStart ? engine::UiAtlas::Align::kStart
                     : text.align == engine::Text::Align::kEnd ? engine::UiAtlas::Align::kEnd
                                                               : engine::UiAtlas::Align::kCenter;
  const engine::UiAtlas::TextBlock block = engine::UiAtlas::Get().LayOut(
      text.text, size, std::max(e.rect.size().x, size), align,
      text.face == engine::Text::Face::kDisplay ? engine::UiAtlas::Face::kDisplay
                                                : engine::UiAtlas::Face::kBody);
  float left = e.rect.centre().x - block.size.x * 0.5f;
  if (align == engine::UiAtlas::Align::kStart) left = e.rect.min.x;
  if (align == engine::UiAtlas::Align::kEnd) left = e.rect.max.x - block.size.x;
  const float top = e.rect.centre().y + block.size.y * 0.5f;
  return {{left, top - block.size.y}, {left + block.size.x, top}};
}

bool Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
  constexpr float kSlack = 0.5f;  // rectangles that only touch do not overlap
  return a.min.x < b.max.x - kSlack && b.min.x < a.max.x - kSlack && a.min.y < b.max.y - kSlack &&
         b.min.y < a.max.y - kSlack;
}

bool Inside(const engine::ScreenRect& inner, const engine::ScreenRect& outer) {
  return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
         inner.max.y <= outer.max.y;
}

std::string Describe(const engine::ScreenRect& r) {
  return std::to_string(static_cast<int>(r.min.x)) + "," +
         std::to_string(static_cast<int>(r.min.y)) + " to " +
         std::to_string(static_cast<int>(r.max.x)) + "," +
         std::to_string(static_cast<int>(r.max.y));
}

// Where the glyphs of a text leave ink, each glyph as the painter draws it (the display face's
// descenders reach below its line).
engine::ScreenRect GlyphInk(const engine::Text& text, const engine::LaidOutElement& e) {
  const engine::UiAtlas& atlas = engine::UiAtlas::Get();
  const float size = text.font_size * e.scale;
  const auto align = text.align == engine::Text::Align::kStart ? engine::UiAtlas::Align::kStart
                     : text.align == engine::Text::Align::kEnd ? engine::UiAtlas::Align::kEnd
                                                               : engine::UiAtlas::Align::kCenter;
  const engine::UiAtlas::TextBlock block =
      atlas.LayOut(text.text, size, std::max(e.rect.size().x, size), align,
                   text.face == engine::Text::Face::kDisplay ? engine::UiAtlas::Face::kDisplay
                                                             : engine::UiAtlas::Face::kBody);
  float left = e.rect.centre().x - block.size.x * 0.5f;
  if (align == engine::UiAtlas::Align::kStart) left = e.rect.min.x;
  if (align == engine::UiAtlas::Align::kEnd) left = e.rect.max.x - block.size.x;
  const float top = e.rect.centre().y + block.size.y * 0.5f;
  engine::ScreenRect ink{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (const engine::UiAtlas::PlacedGlyph& g : block.glyphs) {
    if (g.ink.uv_max.x <= g.ink.uv_min.x) continue;
    const glm::vec2 span = glm::max(g.region.uv_max - g.region.uv_min, glm::vec2(1e-6f));
    const glm::vec2 from = (g.ink.uv_min - g.region.uv_min) / span;
    const glm::vec2 to = (g.ink.uv_max - g.region.uv_min) / span;
    const glm::vec2 cell_min{left + g.min.x, top + g.min.y};
    const glm::vec2 cell_size = g.max - g.min;
    ink.min = glm::min(ink.min, glm::vec2(cell_min.x + from.x * cell_size.x,
                                          cell_min.y + cell_size.y - to.y * cell_size.y));
    ink.max = glm::max(ink.max, glm::vec2(cell_min.x + to.x * cell_size.x,
                                          cell_min.y + cell_size.y - from.y * cell_size.y));
  }
  return ink;
}

// Whether a laid-out element is wholly behind a later, nearly opaque image that is not its own
// parent's (a dialog's panel over the screen under it).
bool BehindAPanel(const engine::InterfaceLayout& layout, size_t index,
                  const engine::ScreenRect& rect) {
  const engine::SceneObject& o = layout.elements[index].element->object();
  for (size_t j = index + 1; j < layout.elements.size(); ++j) {
    const engine::LaidOutElement& front = layout.elements[j];
    const auto* image = dynamic_cast<const engine::Image*>(front.element);
    if (image == nullptr || image->color.w * front.alpha < 0.8f) continue;
    if (o.IsDescendantOf(front.element->object())) continue;
    if (Inside(rect, front.rect)) return true;
  }
  return false;
}

class ScreenTexts : public ShapesRig, public ::testing::WithParamInterface<ScreenCase> {};

// On every screen and dialog, at every shape, no text the player reads runs into another text
// or lies under a button that is not its own, and none leaves the screen.
TEST_P(ScreenTexts, StandClearOfEachOtherAndOfTheButtons) {
  const ScreenCase& c = GetParam();
  prefs_->SetInt("TotalScore", 2000);
  ASSERT_TRUE(e_.LoadNow(c.scene));
  for (int i = 0; i < 240; ++i) e_.RunFrame(1.0 / 60);
  for (const std::string& op : c.clicks) {
    engine::Button* b = engine::FindClickableButton(*e_.scene(), op);
    ASSERT_NE(b, nullptr) << op;
    b->Click();
    for (int i = 0; i < 60; ++i) e_.RunFrame(1.0 / 60);
  }
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    const engine::InterfaceLayout layout = engine::LayOutInterface(*e_.scene(), shape.size);
    struct Part {
      const engine::SceneObject* object;
      engine::ScreenRect rect;
      bool text;
    };
    std::vector<Part> parts;
    const engine::ScreenRect screen{{0.0f, 0.0f}, glm::vec2(shape.size)};
    for (size_t i = 0; i < layout.elements.size(); ++i) {
      const engine::LaidOutElement& e = layout.elements[i];
      if (e.alpha <= 0.05f) continue;
      engine::ScreenRect rect;
      bool text = false;
      if (const auto* t = dynamic_cast<const engine::Text*>(e.element)) {
        if (t->text.empty() || t->color.w < 0.05f) continue;
        rect = GlyphInk(*t, e);
        text = true;
      } else if (const auto* b = dynamic_cast<const engine::Button*>(e.element)) {
        if (b->color.w < 0.05f && b->label.empty()) continue;
        rect = e.rect;
      } else {
        continue;
      }
      if (BehindAPanel(layout, i, rect)) continue;
      if (text) {
        EXPECT_TRUE(Inside(rect, screen))
            << c.scene << ": " << e.element->object().name() << " at " << Describe(rect);
      }
      parts.push_back({&e.element->object(), rect, text});
    }
    for (size_t i = 0; i < parts.size(); ++i) {
      for (size_t j = i + 1; j < parts.size(); ++j) {
        const Part& a = parts[i];
        const Part& b = parts[j];
        if (!a.text && !b.text) continue;
        // A button's own label and badges stand on it.
        if (a.object->IsDescendantOf(*b.object) || b.object->IsDescendantOf(*a.object)) continue;
        EXPECT_FALSE(Overlap(a.rect, b.rect))
            << c.scene << ": " << a.object->name() << " at " << Describe(a.rect) << " runs into "
            << b.object->name() << " at " << Describe(b.rect);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenTexts,
    ::testing::Values(
        ScreenCase{"Splash", {}}, ScreenCase{"Loading", {}}, ScreenCase{"Mainmenu", {}},
        ScreenCase{"Mainmenu", {"OpenSettings"}},
        ScreenCase{"Mainmenu", {"OpenSettings", "ShowKeys"}},
        ScreenCase{"Mainmenu", {"RateusExit"}}, ScreenCase{"Mainmenu", {"RateusExit", "RateusNo"}},
        ScreenCase{"Mainmenu", {"AskReset"}}, ScreenCase{"InAppurchase", {}},
        ScreenCase{"InAppurchase", {"NextPlayer"}},
        ScreenCase{"InAppurchase", {"NextPlayer", "UnLock"}},
        ScreenCase{"InAppurchase", {"NextPlayer", "NextPlayer", "UnLock"}},
        ScreenCase{"InAppurchase", {"NextPlayer", "NextPlayer", "UnLock", "WatchVideo"}},
        ScreenCase{"LevelSelection", {}}, ScreenCase{"MainScene", {}},
        ScreenCase{"MainScene", {"StartOk"}}, ScreenCase{"MainScene", {"StartOk", "PauseManu"}}),
    [](const ::testing::TestParamInfo<ScreenCase>& case_info) {
      std::string name = case_info.param.scene;
      for (const std::string& click : case_info.param.clicks) name += "_" + click;
      return testing_support::TestNameOf(name);
    });

class MenuTitle : public ShapesRig {};

// The menu's title and tagline run under none of its buttons (the sound switch and the
// settings button at the top), upright too.
TEST_F(MenuTitle, StandsClearOfEveryButtonAtEveryShape) {
  ASSERT_TRUE(e_.LoadNow("Mainmenu"));
  for (int i = 0; i < 180; ++i) e_.RunFrame(1.0 / 60);
  for (const Shape& shape : kShapes) {
    const engine::InterfaceLayout layout = engine::LayOutInterface(*e_.scene(), shape.size);
    for (const engine::LaidOutElement& t : layout.elements) {
      const auto* text = dynamic_cast<const engine::Text*>(t.element);
      const std::string& name = t.element->object().name();
      if (text == nullptr || (name != "Title" && name != "Tagline")) continue;
      const engine::ScreenRect ink = InkRect(*text, t);
      for (const engine::LaidOutElement& b : layout.elements) {
        if (dynamic_cast<const engine::Button*>(b.element) == nullptr || b.alpha <= 0.05f) continue;
        EXPECT_FALSE(Overlap(ink, b.rect))
            << shape.name << ": " << name << " at " << Describe(ink) << " runs under "
            << b.element->object().name() << " at " << Describe(b.rect);
      }
    }
  }
}

class MissionCard : public ShapesRig {};

// The first mission's card, with its villages warning and the controls card: the title, the
// mission, the warning, the controls and OK lie one clear of another at every shape.
TEST_F(MissionCard, ItsTextsTheControlsCardAndOkStandClearOfEachOther) {
  prefs_->SetInt("Level", 0);
  ASSERT_TRUE(e_.LoadNow("MainScene"));
  for (int i = 0; i < 150; ++i) e_.RunFrame(1.0 / 60);
  const engine::SceneObject* panel = e_.scene()->Find("Instruction");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->active_in_hierarchy());
  for (const char* part : {"VillageWarning", "ControlsCard"}) {
    const engine::SceneObject* o = e_.scene()->Find(part);
    ASSERT_TRUE(o != nullptr && o->active_in_hierarchy()) << part << " is up on level 0";
  }
  for (const Shape& shape : kShapes) {
    struct Part {
      std::string name;
      engine::ScreenRect rect;
    };
    std::vector<Part> parts;
    for (const engine::LaidOutElement& e :
         engine::LayOutInterface(*e_.scene(), shape.size).elements) {
      const engine::SceneObject& o = e.element->object();
      if (e.alpha <= 0.05f || !o.IsDescendantOf(*panel)) continue;
      if (const auto* t = dynamic_cast<const engine::Text*>(e.element)) {
        if (!t->text.empty()) parts.push_back({o.name(), InkRect(*t, e)});
      } else if (dynamic_cast<const engine::Button*>(e.element) != nullptr ||
                 o.name() == "ControlsCard") {
        parts.push_back({o.name(), e.rect});
      }
    }
    for (size_t i = 0; i < parts.size(); ++i) {
      for (size_t j = i + 1; j < parts.size(); ++j) {
        const Part& a = parts[i];
        const Part& b = parts[j];
        // The card's text stands on its frame, a button's label on its button.
        if (a.name == "ControlsCard" && b.name == "ControlsCardText") continue;
        const engine::SceneObject* ao = e_.scene()->Find(a.name);
        const engine::SceneObject* bo = e_.scene()->Find(b.name);
        if (ao != nullptr && bo != nullptr && (ao->IsDescendantOf(*bo) || bo->IsDescendantOf(*ao)))
          continue;
        EXPECT_FALSE(Overlap(a.rect, b.rect))
            << shape.name << ": " << a.name << " at " << Describe(a.rect) << " runs into " << b.name
            << " at " << Describe(b.rect);
      }
    }
  }
}

// With a banner at the top centre, as the screens create it, no control a player can press
// lies under it, at any of the shapes.
void ExpectClearOfTheBanner(const engine::Scene& scene, const std::string& what) {
  for (const Shape& shape : kShapes) {
    engine::AdViews views;
    views.banner = true;
    const engine::ScreenRect banner = engine::LayOutAdViews(views, shape.size).banner_rect;
    for (const engine::LaidOutElement& e : engine::LayOutInterface(scene, shape.size).elements) {
      if (e.alpha <= 0.05f) continue;
      const auto* b = dynamic_cast<const engine::Button*>(e.element);
      const auto* h = dynamic_cast<const engine::HoldButton*>(e.element);
      if (!(b != nullptr && b->CanClick()) && !(h != nullptr && h->CanUse())) continue;
      EXPECT_FALSE(Overlap(e.rect, banner))
          << what << " " << shape.name << ": " << e.element->object().name() << " at "
          << Describe(e.rect) << " under the banner at " << Describe(banner);
    }
  }
}

class BannerClearance : public ShapesRig, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(BannerClearance, NoControlIsUnderTheBanner) {
  const ScreenCase& c = GetParam();
  ASSERT_TRUE(e_.LoadNow(c.scene));
  for (int i = 0; i < 240; ++i) e_.RunFrame(1.0 / 60);
  for (const std::string& op : c.clicks) {
    engine::Button* b = engine::FindClickableButton(*e_.scene(), op);
    ASSERT_NE(b, nullptr) << op;
    b->Click();
    for (int i = 0; i < 60; ++i) e_.RunFrame(1.0 / 60);
  }
  ExpectClearOfTheBanner(*e_.scene(), c.scene);
}

// The shop shows the banner; the level selection keeps the one the shop left up; the level
// shows its own.
INSTANTIATE_TEST_SUITE_P(Screens, BannerClearance,
                         ::testing::Values(ScreenCase{"InAppurchase", {}},
                                           ScreenCase{"InAppurchase", {"NextPlayer"}},
                                           ScreenCase{"LevelSelection", {}},
                                           ScreenCase{"MainScene", {"StartOk"}}));

class MrecClearance : public ShapesRig, public ::testing::WithParamInterface<MrecCase> {
 protected:
  void SetUp() override {
    game::MrecPlacement::ForgetFilledViews();
    game::InAppurchase::count = 0;
    game::InAppurchase::b = 0;
    game::Mainmenu::a = 0;
    game::GameManager::skip = 0;
    game::GameManager::d = 0;
    ShapesRig::SetUp();
  }
  void TearDown() override {
    ShapesRig::TearDown();
    game::MrecPlacement::ForgetFilledViews();
    game::InAppurchase::count = 0;
    game::GameManager::skip = 0;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e_.RunFrame(1.0 / 60);
  }
  // Ends the level: the countdown runs out, or the last kill declares the win and hands over
  // to the end-of-level camera as the player's contact handling does.
  void EndLevel(bool won) {
    game::GameManager* gm = e_.scene()->FindFirst<game::GameManager>();
    game::PlayerCollision* player = e_.scene()->FindFirst<game::PlayerCollision>();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(player, nullptr);
    if (!won) {
      gm->timer = 1.01f;
      return;
    }
    gm->success = true;
    gm->success_canvas = true;
    gm->timecheck = false;
    player->StartRoutine(player->Success());
  }
  // A panel wholly hidden behind a later, nearly opaque image (a dialog in front of it) is not
  // on show; the ad's own backdrop does not count as one.
  static bool Hidden(const engine::InterfaceLayout& layout, size_t index,
                     const engine::ScreenRect& ink, const engine::SceneObject& backdrop) {
    const engine::SceneObject& o = layout.elements[index].element->object();
    for (size_t j = index + 1; j < layout.elements.size(); ++j) {
      const engine::LaidOutElement& front = layout.elements[j];
      const auto* image = dynamic_cast<const engine::Image*>(front.element);
      if (image == nullptr || image->color.w * front.alpha < 0.8f) continue;
      const engine::SceneObject& f = front.element->object();
      if (&f == &backdrop || f.IsDescendantOf(backdrop) || o.IsDescendantOf(f)) continue;
      if (Inside(ink, front.rect)) return true;
    }
    return false;
  }
};

TEST_P(MrecClearance, TheAdAndItsBackdropCoverNothingAndItsCloseControlIsFree) {
  const MrecCase& c = GetParam();
  prefs_->SetInt("TotalScore", c.coins);
  game::GameManager::skip = c.failures_before;
  ASSERT_TRUE(e_.LoadNow(c.scene));
  Frames(150);                     // the screen's buttons and panels are up
  ads_.FireMrecLoaded(kMrecUnit);  // the view has an ad to show
  for (const std::string& step : c.steps) {
    if (step == "=lose" || step == "=win") {
      EndLevel(step == "=win");
    } else {
      engine::Button* b = engine::FindClickableButton(*e_.scene(), step);
      ASSERT_NE(b, nullptr) << step;
      b->Click();
    }
    Frames(90);  // end-of-level routines wait a second; pop-ins settle
  }
  if (!c.ad_stays) {
    // It went with its dialog: nothing of it stands over the screen's character or controls.
    EXPECT_FALSE(ads_.mrec_shown());
    e_.scene()->VisitAll([&](engine::SceneObject& o) {
      if (o.name() == "MrecPanel") {
        EXPECT_FALSE(o.active_in_hierarchy());
      }
    });
    if (ads_.Count("CreateBanner") > 0) ExpectClearOfTheBanner(*e_.scene(), c.name);
    return;
  }
  ASSERT_TRUE(ads_.mrec_shown());
  const engine::SceneObject* backdrop_object = nullptr;
  e_.scene()->VisitAll([&](engine::SceneObject& o) {
    if (o.name() == "MrecPanel") backdrop_object = &o;
  });
  ASSERT_NE(backdrop_object, nullptr);
  ASSERT_TRUE(backdrop_object->active_in_hierarchy());
  // The screen's banner, if it has one, stands over the same screen.
  bool banner = false;
  for (const engine::FakeAdSdk::Call& call : ads_.calls()) {
    if (call.op == "CreateMrec") {
      EXPECT_EQ(call.position, engine::AdPosition::kCentred);
    }
    if (call.op == "CreateBanner") {
      EXPECT_EQ(call.position, engine::AdPosition::kTopCentre);
      banner = true;
    }
  }

  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    engine::AdViews views;
    views.mrec = true;      // centred, as the screens create it
    views.banner = banner;  // at the top centre
    const engine::AdOverlayLayout ads = engine::LayOutAdViews(views, shape.size);
    const engine::ScreenRect& ad = ads.mrec_rect;
    const engine::InterfaceLayout layout = engine::LayOutInterface(*e_.scene(), shape.size);
    const engine::LaidOutElement* backdrop = layout.Find(backdrop_object->Get<engine::Image>());
    ASSERT_NE(backdrop, nullptr);
    const engine::ScreenRect screen{{0.0f, 0.0f}, glm::vec2(shape.size)};
    bool close_seen = false;
    struct Used {
      std::string name;
      engine::ScreenRect rect;
      bool text;
    };
    std::vector<Used> used_rects;
    for (size_t i = 0; i < layout.elements.size(); ++i) {
      const engine::LaidOutElement& e = layout.elements[i];
      if (e.alpha <= 0.05f) continue;
      const engine::SceneObject& o = e.element->object();
      const std::string& name = o.name();
      if (o.IsDescendantOf(*backdrop_object)) {
        // The close control: wholly on screen, and not under the ad, which takes the pointer.
        if (const auto* close = dynamic_cast<const engine::Button*>(e.element)) {
          close_seen = close->CanClick();
          EXPECT_TRUE(Inside(e.rect, screen)) << name << " at " << Describe(e.rect);
          EXPECT_FALSE(Overlap(e.rect, ad)) << name << " at " << Describe(e.rect);
          EXPECT_FALSE(ads.banner && Overlap(e.rect, ads.banner_rect))
              << name << " at " << Describe(e.rect);
        }
        continue;
      }
      engine::ScreenRect used;
      if (const auto* b = dynamic_cast<const engine::Button*>(e.element)) {
        if (!b->CanClick()) continue;
        used = e.rect;
      } else if (const auto* h = dynamic_cast<const engine::HoldButton*>(e.element)) {
        if (!h->CanUse()) continue;
        used = e.rect;
      } else if (const auto* t = dynamic_cast<const engine::Text*>(e.element)) {
        if (t->text.empty()) continue;
        used = InkRect(*t, e);
        if (Hidden(layout, i, used, *backdrop_object)) continue;
        // The menu's title and tagline are its decoration; an open ad may stand over them.
        if (name == "Title" || name == "Tagline") continue;
      } else {
        continue;
      }
      used_rects.push_back({name, used, dynamic_cast<const engine::Text*>(e.element) != nullptr});
      EXPECT_FALSE(Overlap(used, ad)) << c.name << ": " << name << " at " << Describe(used)
                                      << " under the ad at " << Describe(ad);
      EXPECT_FALSE(Overlap(used, backdrop->rect))
          << c.name << ": " << name << " at " << Describe(used) << " under the backdrop at "
          << Describe(backdrop->rect);
      EXPECT_FALSE(ads.banner && Overlap(used, ads.banner_rect))
          << c.name << ": " << name << " at " << Describe(used) << " under the banner at "
          << Describe(ads.banner_rect);
    }
    EXPECT_TRUE(close_seen) << "the close control can be pressed";
    // Nor does the room the ad leaves make texts run into each other or into the controls.
    for (size_t i = 0; i < used_rects.size(); ++i) {
      for (size_t j = i + 1; j < used_rects.size(); ++j) {
        const Used& a = used_rects[i];
        const Used& b = used_rects[j];
        if (!a.text && !b.text) continue;
        EXPECT_FALSE(Overlap(a.rect, b.rect))
            << c.name << ": " << a.name << " at " << Describe(a.rect) << " runs into " << b.name
            << " at " << Describe(b.rect);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, MrecClearance,
    ::testing::Values(
        MrecCase{"MenuRateUs", "Mainmenu", 0, 0, {"RateusExit"}},
        MrecCase{
            "MenuAfterTheExitDialog", "Mainmenu", 0, 0, {"RateusExit", "RateusNo", "No"}, false},
        MrecCase{"ShopBuyDialog", "InAppurchase", 5000, 0, {"NextPlayer", "UnLock"}},
        MrecCase{"ShopAfterAPurchase",
                 "InAppurchase",
                 5000,
                 0,
                 {"NextPlayer", "UnLock", "UnLockCars"},
                 false},
        MrecCase{"ShopAfterTheBuyDialog",
                 "InAppurchase",
                 5000,
                 0,
                 {"NextPlayer", "UnLock", "No"},
                 false},
        MrecCase{"ShopVideoDialog", "InAppurchase", 0, 0, {"NextPlayer", "UnLock"}},
        MrecCase{"ShopAfterTheVideoDialog",
                 "InAppurchase",
                 0,
                 0,
                 {"NextPlayer", "UnLock", "NoWatchVideo"},
                 false},
        MrecCase{"ShopNoVideoDialog", "InAppurchase", 0, 0, {"NextPlayer", "UnLock", "WatchVideo"}},
        MrecCase{"ShopAfterTheNoVideoDialog",
                 "InAppurchase",
                 0,
                 0,
                 {"NextPlayer", "UnLock", "WatchVideo", "Ok"},
                 false},
        MrecCase{"LevelPause", "MainScene", 0, 0, {"StartOk", "PauseManu"}},
        MrecCase{"LevelSuccess", "MainScene", 0, 0, {"StartOk", "=win"}},
        MrecCase{"LevelFail", "MainScene", 0, 0, {"StartOk", "=lose"}},
        MrecCase{"LevelSkip", "MainScene", 0, 2, {"StartOk", "=lose"}},
        MrecCase{"LevelVideo", "MainScene", 0, 2, {"StartOk", "=lose", "Skiplevel"}},
        MrecCase{
            "LevelNoVideo", "MainScene", 0, 2, {"StartOk", "=lose", "Skiplevel", "WatchVideo"}},
        MrecCase{"LevelFailAfterTheSkipOffer", "MainScene", 0, 2, {"StartOk", "=lose", "No_Skip"}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
