// The settings screen over the level's pause panel: a key remapped there relabels the action
// buttons at once, the left-handed layout moves the controls at once, and Back returns to
// the pause panel with the level still paused.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/controls.h"
#include "engine/ui/joystick.h"
#include "game/level/game_manager.h"
#include "scenes/scene_catalogue.h"
#include "support/fake_ad_sdk.h"

namespace {

// Drives the level through its own buttons, with key presses fed straight into the input module,
// and checks the live controls after each change. Every click is followed by a frame, so the next
// lookup sees its result.
class SettingsInLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    e_.services().prefs = prefs_.get();
    e_.services().ads = &ads_;
    e_.services().audio = &audio_;
    e_.services().input = &input_;
    // The same input object is both the service that scenes reach and a module of the engine, so
    // the press noted by the test and the remapping meet in one place.
    e_.AddModule(&input_);
    scenes::RegisterScenes(e_);
  }
  void TearDown() override { e_.UnloadScene(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e_.RunFrame(1.0 / 60);
  }
  // The argument tells apart buttons that share an operation, as the RemapKey buttons do; without
  // it the operation name alone is given. A failed assertion leaves only this helper, not the
  // calling test.
  void Click(const std::string& op, std::optional<int> arg = std::nullopt) {
    engine::Button* b = engine::FindClickableButton(*e_.scene(), op, arg);
    ASSERT_NE(b, nullptr) << op;
    b->Click();
    Frames(1);
  }

  // Declared before the engine, so it outlives the engine that holds a pointer to it.
  engine::Input input_;
  engine::Engine e_;
  std::unique_ptr<engine::PreferenceStore> prefs_ = engine::PreferenceStore::OpenInMemory();
  engine::FakeAdSdk ads_;
  engine::SilentAudioBackend backend_;
  engine::Audio audio_{backend_, nullptr};
};

TEST_F(SettingsInLevel, ChangesOnThePausePanelShowAtOnce) {
  ASSERT_TRUE(e_.LoadNow("MainScene"));
  Frames(130);
  Click("StartOk");
  auto& gm = *e_.scene()->FindFirst<game::GameManager>();
  auto* creep = gm.Player_Buttons[3]->child(0)->Get<engine::HoldButton>();
  auto* stick = gm.PlayerControl->child(0)->Get<engine::Joystick>();
  ASSERT_EQ(creep->label, "C");
  // Taken before the layout changes, as the reference for the mirrored position.
  const float stick_anchor = stick->rect.anchor_min.x;

  Click("PauseManu");
  Click("OpenSettings");
  Click("ShowKeys");
  Click("RemapKey", 6);  // creep
  // Stands in for a real key press while the remapping waits for one.
  input_.NotePhysicalPress("Q");
  Frames(2);
  EXPECT_EQ(creep->label, "Q");
  // Physical Q now reads as logical C: the remap changes the translation, not the key the game
  // asks for.
  EXPECT_EQ(input_.Logical("Q"), "C");
  Click("HideKeys");
  Click("SetLeftHanded", 1);
  Frames(1);
  // Left-handed mirrors the anchor across the screen: 0.1 would become 0.9.
  EXPECT_FLOAT_EQ(stick->rect.anchor_min.x, 1.0f - stick_anchor);
  Click("CloseSettings");
  EXPECT_TRUE(gm.Pause->active_self()) << "back on the pause panel";
  EXPECT_FALSE(gm.timecheck) << "still paused";
}

}  // namespace
