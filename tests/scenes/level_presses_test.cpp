// The level scene's presses as a player makes them: nothing reaches the level before the
// mission card's OK (pause, the joystick, the camera switch), and the back key (Escape, gamepad
// B) pauses the hunt and takes each panel's way out, but does nothing on the success and fail
// panels, where no choice is safe.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/controls.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "game/level/game_manager.h"
#include "game/screens/in_app_purchase.h"
#include "scenes/scene_catalogue.h"
#include "support/fake_ad_sdk.h"

namespace {

using game::GameManager;

constexpr double kStep = 1.0 / 60.0;

// Level 0 in-process with the engine's own input (the back key arrives through it).
class LevelPresses : public ::testing::Test {
 protected:
  void SetUp() override {
    game::InAppurchase::count = 0;
    GameManager::skip = 0;
    e_.services().prefs = prefs_.get();
    e_.services().ads = &ads_;
    e_.services().audio = &audio_;
    e_.services().input = &input_;
    e_.AddModule(&input_);
    scenes::RegisterScenes(e_);
    ASSERT_TRUE(e_.LoadNow("MainScene"));
  }
  void TearDown() override {
    e_.UnloadScene();
    GameManager::skip = 0;
  }

  GameManager& game() { return *e_.scene()->FindFirst<GameManager>(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e_.RunFrame(kStep);
  }
  bool Open(const engine::Ref<engine::SceneObject>& panel) {
    return panel && panel->active_in_hierarchy();
  }
  // Clicks the first clickable button bound to `op`; false when there is none.
  bool Click(const std::string& op) {
    engine::Button* b = engine::FindClickableButton(*e_.scene(), op);
    return b != nullptr && b->Click();
  }
  void Back() {
    input_.QueueTap("Escape");
    Frames(2);
  }
  void ConfirmMission() {
    Frames(125);
    ASSERT_TRUE(Click("StartOk"));
    Frames(2);
  }

  engine::Engine e_{7};
  std::unique_ptr<engine::PreferenceStore> prefs_ = engine::PreferenceStore::OpenInMemory();
  engine::FakeAdSdk ads_;
  engine::SilentAudioBackend backend_;
  engine::Audio audio_{backend_, nullptr};
  engine::Input input_;
};

TEST_F(LevelPresses, NothingReachesTheLevelBeforeTheMissionCardsOk) {
  // The first moments, while the HUD is still up: the pause button does nothing, there is no
  // joystick to push and no camera switch to press.
  Frames(3);
  EXPECT_EQ(engine::FindActiveJoystick(*e_.scene()), nullptr);
  EXPECT_EQ(engine::FindClickableButton(*e_.scene(), "DinoCamera"), nullptr);
  EXPECT_TRUE(Click("PauseManu")) << "the button is there, but it must do nothing";
  Frames(1);
  EXPECT_FALSE(Open(game().Pause));
  EXPECT_FALSE(game().timecheck);
  // Under the mission card, a resume (the back key, a script's click) starts nothing either.
  Frames(125);
  ASSERT_TRUE(Open(game().Instruction));
  game().Resume();
  Frames(60);
  EXPECT_FALSE(game().timecheck);
  EXPECT_EQ(game().timer, 180.0f);
  // OK starts the clock: one frame later it has run one frame.
  ASSERT_TRUE(Click("StartOk"));
  Frames(1);
  EXPECT_TRUE(game().timecheck);
  EXPECT_NEAR(game().timer, 180.0f - kStep, 1e-4);
  EXPECT_NE(engine::FindActiveJoystick(*e_.scene()), nullptr);
  // A second pause press while paused changes nothing; resume brings play back once.
  ASSERT_TRUE(Click("PauseManu"));
  game().PauseManu();
  Frames(1);
  EXPECT_TRUE(Open(game().Pause));
  ASSERT_TRUE(Click("Resume"));
  Frames(1);
  EXPECT_FALSE(Open(game().Pause));
  EXPECT_TRUE(game().timecheck);
}

TEST_F(LevelPresses, TheBackKeyConfirmsTheMissionPausesAndResumes) {
  Frames(125);
  ASSERT_TRUE(Open(game().Instruction));
  Back();  // the mission card's only choice: OK
  EXPECT_FALSE(Open(game().Instruction));
  EXPECT_TRUE(game().timecheck);
  Back();  // during play: pause
  EXPECT_TRUE(Open(game().Pause));
  EXPECT_FALSE(game().timecheck);
  Back();  // on the pause panel: Resume
  EXPECT_FALSE(Open(game().Pause));
  EXPECT_TRUE(game().timecheck);
}

// A touch screen that makes itself known with its first touch, while the mission card is up:
// the card speaks of the touch controls, and the buttons show no keys.
TEST_F(LevelPresses, OnATouchScreenTheMissionCardAndTheButtonsShowNoKeys) {
  Frames(125);
  ASSERT_TRUE(Open(game().Instruction));
  const engine::Text* card = e_.scene()->Find("ControlsCardText")->Get<engine::Text>();
  ASSERT_NE(card, nullptr);
  EXPECT_NE(card->text.find("Attack J"), std::string::npos) << card->text;
  input_.set_touch_device(true);
  Frames(2);
  EXPECT_EQ(card->text.find("Attack J"), std::string::npos) << card->text;
  EXPECT_NE(card->text.find("joystick"), std::string::npos) << card->text;
  ASSERT_TRUE(Click("StartOk"));
  Frames(2);
  for (const engine::Button* b : e_.scene()->FindAll<engine::Button>()) {
    if (b->operation.name == "PauseManu" || b->operation.name == "DinoCamera") {
      EXPECT_EQ(b->label, "") << b->operation.name;
    }
  }
  for (const engine::HoldButton* h : e_.scene()->FindAll<engine::HoldButton>()) {
    EXPECT_EQ(h->label, "") << h->press.name;
  }
}

// Each end panel, reached by winning or losing (after `failures_before` losses in a row), then
// the panel buttons `steps`: what the back key does there.
struct EndCase {
  const char* name;
  bool win;
  int failures_before;
  std::vector<std::string> steps;
  engine::Ref<engine::SceneObject> GameManager::*before;  // the panel the back key meets
  engine::Ref<engine::SceneObject> GameManager::*after;   // the panel it leaves up
};

class BackOnEndPanels : public LevelPresses, public ::testing::WithParamInterface<EndCase> {};

TEST_P(BackOnEndPanels, TakesTheDismissingChoiceOrNothing) {
  const EndCase& c = GetParam();
  GameManager::skip = c.failures_before;
  ConfirmMission();
  GameManager& gm = game();
  if (c.win) {
    gm.success = gm.success_canvas = true;
  } else {
    gm.fail = gm.fail_canvas = true;
  }
  gm.timecheck = false;
  Frames(70);
  for (const std::string& op : c.steps) {
    ASSERT_TRUE(Click(op)) << op;
    Frames(2);
  }
  ASSERT_TRUE(Open(gm.*c.before));
  const uint64_t loads = e_.loads();
  Back();
  EXPECT_TRUE(Open(gm.*c.after));
  if (c.before != c.after) {
    EXPECT_FALSE(Open(gm.*c.before));
  }
  EXPECT_EQ(e_.loads(), loads) << "the back key never leaves the level from its end panels";
  EXPECT_FALSE(Open(gm.Pause));
}

INSTANTIATE_TEST_SUITE_P(
    Level, BackOnEndPanels,
    ::testing::Values(
        EndCase{"Success", true, 0, {}, &GameManager::Success, &GameManager::Success},
        EndCase{"Fail", false, 0, {}, &GameManager::Fail, &GameManager::Fail},
        EndCase{"Skip", false, 2, {}, &GameManager::Skip, &GameManager::Fail},
        EndCase{"Video", false, 2, {"Skiplevel"}, &GameManager::Video, &GameManager::Fail},
        EndCase{"NoVideo",
                false,
                2,
                {"Skiplevel", "WatchVideo"},
                &GameManager::VideoNot,
                &GameManager::Fail}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
