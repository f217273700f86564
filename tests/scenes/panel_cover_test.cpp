// A panel takes every pointer over the screen: with a dialog or a panel up, no point of the
// screen reaches a control behind it, not even through the margin round its backdrop, at the
// window shapes players have.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/controls.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui_layout.h"
#include "scenes/scene_catalogue.h"
#include "support/fake_ad_sdk.h"

namespace {

struct PanelCase {
  const char* name;
  const char* scene;
  // The order matters: the test looks each name up only after the click before it has had a second
  // of frames, so a button that an earlier click reveals can follow it here.
  std::vector<std::string> clicks;  // pressed in order, once each is up
  const char* panel;                // the object whose controls alone may be reached
};

class PanelsTakeEveryPointer : public ::testing::TestWithParam<PanelCase> {
 protected:
  void SetUp() override {
    e_.services().prefs = prefs_.get();
    e_.services().ads = &ads_;
    e_.services().audio = &audio_;
    // Written before the test body loads the scene, so every case starts with the same 5000,
    // whether or not its scene is the shop.
    prefs_->SetInt("TotalScore", 5000);
    scenes::RegisterScenes(e_);
  }
  // Unloads while the preferences, ads and audio are still alive: they are declared after the
  // engine, so they are destroyed before it.
  void TearDown() override { e_.UnloadScene(); }

  engine::Engine e_;
  std::unique_ptr<engine::PreferenceStore> prefs_ = engine::PreferenceStore::OpenInMemory();
  engine::FakeAdSdk ads_;
  // Must stay above the audio member, which is constructed from it.
  engine::SilentAudioBackend backend_;
  engine::Audio audio_{backend_, nullptr};
};

// Climbs from the object through its parents, comparing addresses, so the panel counts as inside
// itself; a null start gives false.
bool Inside(const engine::SceneObject* o, const engine::SceneObject& panel) {
  for (; o != nullptr; o = o->parent()) {
    if (o == &panel) return true;
  }
  return false;
}

TEST_P(PanelsTakeEveryPointer, NothingBehindThePanelIsReached) {
  const PanelCase& c = GetParam();
  ASSERT_TRUE(e_.LoadNow(c.scene));
  for (int i = 0; i < 180; ++i) e_.RunFrame(1.0 / 60);
  for (const std::string& op : c.clicks) {
    engine::Button* b = engine::FindClickableButton(*e_.scene(), op);
    ASSERT_NE(b, nullptr) << op;
    b->Click();
    for (int i = 0; i < 60; ++i) e_.RunFrame(1.0 / 60);
  }
  engine::SceneObject* panel = e_.scene()->Find(c.panel);
  ASSERT_NE(panel, nullptr) << c.panel;
  for (glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(720, 1280), glm::ivec2(1920, 800)}) {
    const engine::InterfaceLayout layout = engine::LayOutInterface(*e_.scene(), screen);
    int behind = 0;
    std::string first;
    // Samples the centre of every second pixel each way, 640 by 360 points at 1280x720; a gap one
    // pixel wide can fall between samples.
    for (int y = 0; y < screen.y; y += 2) {
      for (int x = 0; x < screen.x; x += 2) {
        const engine::PointerTarget t =
            engine::HitTest(layout, glm::vec2(static_cast<float>(x) + 0.5f, y + 0.5f));
        // The casts give the three pointers one type. With no button and no hold control the
        // joystick's pointer is taken, and it is null when the point hits nothing.
        const engine::UiElement* reached =
            t.button != nullptr ? static_cast<const engine::UiElement*>(t.button)
            : t.hold != nullptr ? static_cast<const engine::UiElement*>(t.hold)
                                : static_cast<const engine::UiElement*>(t.joystick);
        if (reached == nullptr || Inside(&reached->object(), *panel)) continue;
        // A button that refuses clicks is harmless behind the panel; hold controls and joysticks
        // count whatever their state.
        if (t.button != nullptr && !t.button->CanClick()) continue;
        // Counts every offending point but keeps only the first for the message, since one exposed
        // button can cover thousands.
        if (behind++ == 0) {
          first = reached->object().name() + " at " + std::to_string(x) + "," + std::to_string(y);
        }
      }
    }
    EXPECT_EQ(behind, 0) << c.name << " " << screen.x << "x" << screen.y << ": " << first;
  }
}

// The last case opens Settings from Pause, so a Pause button outside the Settings object counts as
// behind.
INSTANTIATE_TEST_SUITE_P(
    Screens, PanelsTakeEveryPointer,
    ::testing::Values(PanelCase{"MenuSettings", "Mainmenu", {"OpenSettings"}, "Settings"},
                      PanelCase{"MenuKeys", "Mainmenu", {"OpenSettings", "ShowKeys"}, "Settings"},
                      PanelCase{"MenuReset", "Mainmenu", {"AskReset"}, "ResetDialog"},
                      PanelCase{"ShopBuy", "InAppurchase", {"NextPlayer", "UnLock"}, "Unlock"},
                      PanelCase{"LevelPause", "MainScene", {"StartOk", "PauseManu"}, "Pause"},
                      PanelCase{"LevelPauseSettings",
                                "MainScene",
                                {"StartOk", "PauseManu", "OpenSettings"},
                                "Settings"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
