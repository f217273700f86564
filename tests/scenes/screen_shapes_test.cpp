// Every screen laid out for the window shapes players have: landscape, a phone held upright
// and a wide monitor. No text is drawn smaller than the readable minimum and nothing that is
// shown leaves the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/controls.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"
#include "scenes/scene_catalogue.h"
#include "support/fake_ad_sdk.h"

namespace {

// Screen pixels: the smallest text a player reads without effort on a phone at arm's length.
constexpr float kMinTextPixels = 18.0f;

struct Shape {
  const char* name;
  glm::ivec2 size;
};
constexpr Shape kShapes[] = {
    {"landscape", {1280, 720}}, {"portrait", {720, 1280}}, {"wide", {1920, 800}}};

struct ScreenCase {
  const char* scene;
  std::vector<std::string> clicks;  // buttons to press once they are up, in order
};

class ScreenShapes : public ::testing::TestWithParam<ScreenCase> {
 protected:
  void SetUp() override {
    e_.services().prefs = prefs_.get();
    e_.services().ads = &ads_;
    e_.services().audio = &audio_;
    scenes::RegisterScenes(e_);
  }
  void TearDown() override { e_.UnloadScene(); }

  engine::Engine e_;
  std::unique_ptr<engine::PreferenceStore> prefs_ = engine::PreferenceStore::OpenInMemory();
  engine::FakeAdSdk ads_;
  engine::SilentAudioBackend backend_;
  engine::Audio audio_{backend_, nullptr};
};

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
                      ScreenCase{"MainScene", {"StartOk", "PauseManu", "OpenSettings"}}));

}  // namespace
