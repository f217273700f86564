// The level scene as the game builds it, run in-process: the objects the controller needs,
// the start of a level, the countdown, the time-out, the fail / skip cycle, a won level and the
// ten levels of the catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "build_settings.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/platform.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/minimap.h"
#include "engine/ui/button.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "game/ads/mrec_placement.h"
#include "game/cameras/camera_rotate.h"
#include "game/cameras/player_camera.h"
#include "game/level/game_manager.h"
#include "game/level/level_catalogue.h"
#include "game/player/player_button.h"
#include "game/player/player_collision.h"
#include "game/screens/in_app_purchase.h"
#include "game/settings/action_table.h"
#include "game/settings/key_bindings.h"
#include "scenes/scene_catalogue.h"
#include "support/fake_ad_sdk.h"

namespace {

using engine::SceneObject;
using game::GameManager;

// The fake SDK keeps readiness and fires events by id, so this has to be the id the game itself
// asks about. With a different one, SetInterstitialReady would not hold up StartOk and
// FireInterstitialHidden would not continue it.
const std::string kInterstitial = "a1b2c3d4e5f60718";
const std::string kRewarded = "d4e5f60718293a4b";
const std::string kMrec = "e5f60718293a4b5c";
const std::string kBanner = "c3d4e5f60718293a";
// One frame at 60 per second. The frame counts in the tests follow from it: 12 frames are 0.2 s,
// 60 are one second and 120 are two.
constexpr double kStep = 1.0 / 60;

// Where a character stands: on the ground plan exactly, in height within what settling on
// the ground may change in a frame.
void ExpectAt(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.z, expected.z, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 0.5);
}

// Builds the real level scene around fakes and drives it by hand: SetUp wires the services, Load
// creates the scene, Frames advances time, and the tests then click buttons or write the
// controller's fields directly. Nothing moves between calls to Frames, so a check placed right
// after a click sees only what the click did synchronously. Preferences are in memory and start
// empty, so a test that needs a level or a balance has to store it before Load.
class MainSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Which views already hold an ad is remembered outside this fixture's members, so a rectangle
    // filled in one test would otherwise count as filled in the next.
    game::MrecPlacement::ForgetFilledViews();
    // The statics outlive both the scene and the fixture. A leftover skip of 2, for instance,
    // would turn the first failure of the next test into a skip offer.
    GameManager::skip = 0;
    GameManager::d = 0;
    GameManager::cam = 0;
    game::InAppurchase::count = 0;
    // The services are raw pointers to members of this fixture and are set before the scene loads,
    // because the scene already reads preferences while it loads and starts.
    e_.services().prefs = prefs_.get();
    e_.services().ads = &ads_;
    e_.services().audio = &audio_;
    scenes::RegisterScenes(e_);
  }
  void TearDown() override {
    // The scene is unloaded here rather than left to the destructors: members are destroyed in
    // reverse order, so audio_ and prefs_ go before e_, and a scene still alive at that point
    // would hold services that no longer exist.
    e_.UnloadScene();
    GameManager::skip = 0;
    GameManager::d = 0;
    GameManager::cam = 0;
    game::InAppurchase::count = 0;
  }

  // Loads the scene anew and returns its controller, before any frame has run, so what the
  // controller does at its start has not happened yet. Calling it again replaces the scene;
  // references from the earlier call must not be used afterwards, while the statics and
  // preferences carry over. EXPECT is used because the fatal ASSERT macros need a function
  // returning void.
  GameManager& Load() {
    EXPECT_TRUE(e_.LoadNow("MainScene"));
    gm_ = e_.scene()->FindFirst<GameManager>();
    EXPECT_NE(gm_, nullptr);
    return *gm_;
  }
  void Frames(int n, double step = kStep) {
    for (int i = 0; i < n; ++i) e_.RunFrame(step);
  }
  // Any object by name, active or not.
  SceneObject* Any(const std::string& name) const {
    // The first match in visiting order wins, and the result is null when no object has the name.
    SceneObject* found = nullptr;
    e_.scene()->VisitAll([&](SceneObject& o) {
      if (!found && o.name() == name) found = &o;
    });
    return found;
  }
  // True only when the object and its parents are active, unlike active_self, which looks at the
  // object alone. A missing object also reads as inactive.
  bool Active(const std::string& name) const {
    SceneObject* o = Any(name);
    return o != nullptr && o->active_in_hierarchy();
  }
  std::string State(const engine::Ref<SceneObject>& o) const {
    return o->Get<engine::Animator>()->current_state();
  }
  // Reads the animator states in a fixed order: the four children of Maincanvas, then the camera
  // button. Expected lists must follow it. Shown elements read Score, Timer and so on; put-away
  // ones carry a trailing 1, as in Score1.
  std::vector<std::string> HudStates() const {
    std::vector<std::string> states;
    for (size_t i = 0; i < 4; ++i) states.push_back(State(gm_->Maincanvas->child(i)));
    states.push_back(State(gm_->camButton));
    return states;
  }
  // Runs the start of the level up to the instruction panel and confirms it.
  void StartPlaying() {
    // One frame for the start plus 120 for the two seconds until the panel opens; after 120 frames
    // in total there would be nothing to confirm yet.
    Frames(121);
    ASSERT_TRUE(Active("Instruction"));
    // The click confirms without running a frame, so the first counted frame is the next one the
    // test asks for. This holds only while no interstitial is ready; otherwise confirming waits
    // for the ad to close.
    ASSERT_TRUE(engine::FindClickableButton(*e_.scene(), "StartOk")->Click());
  }
  // Ends the countdown within a frame or two (the time-out path, without 180 s of frames).
  void TimeOut() {
    StartPlaying();
    // The first frame takes 1.01 down to about 0.993 and does not fail yet; the second begins
    // below one second and does. Hence two frames here, and 60 more for the second that passes
    // before the panel opens.
    gm_->timer = 1.01f;
    Frames(2);
    ASSERT_TRUE(gm_->fail_canvas);
    Frames(60);
  }

  // Before the engine: the scene, which goes with the engine, still talks to it.
  engine::FakeAdSdk ads_;
  engine::Engine e_;
  std::unique_ptr<engine::PreferenceStore> prefs_ = engine::PreferenceStore::OpenInMemory();
  // Declared before audio_, which is constructed from it.
  engine::SilentAudioBackend backend_;
  engine::Audio audio_{backend_, nullptr};
  GameManager* gm_ = nullptr;
};

// --- The scene --------------------------------------------------------------------------------

TEST_F(MainSceneTest, HasEveryObjectTheControllerRefersToNamedAfterItsField) {
  GameManager& gm = Load();
  struct Named {
    engine::Ref<SceneObject> object;
    const char* name;
  };
  // Pairs each reference with the name of its field, so that a swapped or forgotten assignment in
  // the scene shows up under the name of the field concerned. Text and image fields are
  // components, so their owning object is compared.
  const Named named[] = {
      {gm.PlayerCam, "PlayerCam"},
      {gm.Levels, "Levels"},
      {gm.Success, "Success"},
      {gm.Fail, "Fail"},
      {gm.Pause, "Pause"},
      {gm.Skip, "Skip"},
      {gm.Video, "Video"},
      {gm.VideoNot, "VideoNot"},
      {gm.Maincanvas, "Maincanvas"},
      {gm.Minimap, "Minimap"},
      {gm.Instruction, "Instruction"},
      {gm.PlayerControl, "PlayerControl"},
      {gm.camButton, "camButton"},
      {gm.MrecPanel, "MrecPanel"},
      {&gm.Ins_text->object(), "Ins_text"},
      {&gm.score->object(), "score"},
      {&gm.Timer->object(), "Timer"},
      {&gm.playerLife->object(), "playerLife"},
      {&gm.playerLife1->object(), "playerLife1"},
  };
  for (const Named& n : named) {
    // Fatal, because the next line dereferences the object.
    ASSERT_TRUE(n.object) << n.name;
    EXPECT_EQ(n.object->name(), n.name);
  }
  for (const char* panel : {"Success", "Fail", "Pause", "Skip", "Video", "VideoNot", "MrecPanel"}) {
    EXPECT_FALSE(Active(panel)) << panel << " is hidden when the scene loads";
  }

  // The counts are fatal checks since the loops below index by them: ten levels with ten start
  // points, and three characters with a camera, a life picture and an icon entry each.
  ASSERT_EQ(gm.Levels->child_count(), 10u);
  ASSERT_EQ(gm.PlayerCols.size(), 10u);
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(gm.PlayerCols[i]->name(), "PlayerCol" + std::to_string(i));
  }
  ASSERT_EQ(gm.Player.size(), 3u);
  ASSERT_EQ(gm.RotateCamera.size(), 3u);
  ASSERT_EQ(gm.Player_Life.size(), 3u);
  ASSERT_EQ(gm.Player_Icon.size(), 3u);
  for (size_t c = 0; c < 3; ++c) {
    EXPECT_EQ(gm.Player[c]->tag(), "Player");
    EXPECT_NE(gm.Player[c]->Get<game::PlayerCollision>(), nullptr);
    EXPECT_EQ(gm.Player[c]->child(0)->name(), "Model");
    EXPECT_NE(gm.RotateCamera[c]->Get<engine::Camera>(), nullptr);
    EXPECT_FALSE(gm.RotateCamera[c]->active_self());
    ASSERT_NE(gm.RotateCamera[c]->Get<game::CameraRotate>(), nullptr);
    // Camera c has to orbit character c; the time-out switches the camera on by the same index as
    // the selected character.
    EXPECT_EQ(gm.RotateCamera[c]->Get<game::CameraRotate>()->target.get(), gm.Player[c]);
    // Metres from its character whatever the character's scale, looking at it.
    const glm::vec3 to_player = gm.Player[c]->position() - gm.RotateCamera[c]->position();
    // The root of 36 + 144 is about 13.4 m, allowed to vary by half a metre. The dot product in
    // the next check allows the view direction to be about 18 degrees off the character.
    EXPECT_NEAR(glm::length(to_player), std::sqrt(6.0f * 6.0f + 12.0f * 12.0f), 0.5f);
    EXPECT_GT(glm::dot(glm::normalize(to_player), gm.RotateCamera[c]->forward()), 0.95f);
  }
  EXPECT_NE(gm.PlayerCam->Get<engine::Camera>(), nullptr);

  ASSERT_EQ(gm.Player_Buttons.size(), 5u);
  const char* presses[] = {"Start_Attack", "Start_Walk", "Start_SwimWalk", "Start_Creeping",
                           "Start_Eating"};
  const char* releases[] = {"Stop_Attack", "Stop_Walk", "Stop_SwimWalk", "Stop_Creeping",
                            "Stop_Eating"};
  for (size_t i = 0; i < 5; ++i) {
    // The buttons are still inactive right after the load, so the search is told to include
    // inactive objects.
    auto* hold = gm.Player_Buttons[i]->GetInChildren<engine::HoldButton>(true);
    ASSERT_NE(hold, nullptr) << i;
    // Operations are bound by name, so index i in the two arrays also fixes the order of
    // Player_Buttons: attack, walk, swim, creep, eat. Other tests rely on these indices.
    EXPECT_EQ(hold->press.name, presses[i]);
    EXPECT_EQ(hold->release.name, releases[i]);
  }

  // HUD children and the camera button carry their shown and put-away states.
  ASSERT_EQ(gm.Maincanvas->child_count(), 4u);
  // Read before any frame, so these are the states the animators begin in, not the result of a
  // transition.
  EXPECT_EQ(HudStates(),
            std::vector<std::string>({"Score", "Timer", "PlayerLife", "Pause", "Cam"}));
  EXPECT_EQ(gm.Minimap->child(0)->child(1)->Get<engine::Image>()->sprite.name, "marker_0");
  EXPECT_EQ(gm.playerLife->fill_method, engine::Image::Fill::kHorizontal);
  EXPECT_EQ(gm.playerLife->fill_amount(), 1.0f);
  EXPECT_NE(Any("Fixed Joystick")->Get<engine::Joystick>(), nullptr);
  ASSERT_NE(Any("OkButton"), nullptr);
  EXPECT_EQ(Any("OkButton")->Get<engine::Button>()->operation.name, "StartOk");
  EXPECT_TRUE(Any("OkButton")->IsDescendantOf(*gm.Instruction));
  EXPECT_TRUE(gm.Ins_text->object().IsDescendantOf(*gm.Instruction));
}

TEST_F(MainSceneTest, EveryStaticThatOutlivesScenesIsListed) {
  std::set<std::string> names;
  for (const auto& [name, value] : e_.statics().Values()) names.insert(name);
  // Compares the whole set, so a static added to or removed from the registry fails here until the
  // list is brought up to date.
  EXPECT_EQ(names,
            std::set<std::string>({"InAppurchase.count", "InAppurchase.b", "GameManager.skip",
                                   "GameManager.cam", "GameManager.d", "LevelSelection.levelcount",
                                   "LevelSelection.c", "Mainmenu.a", "SplashScreen.a"}));
  GameManager::skip = 2;
  // The registry reads the live variable: a plain assignment to the static is visible through
  // Values without any further call.
  EXPECT_EQ(e_.statics().Values().at("GameManager.skip"), 2);
}

// --- Start of a level -------------------------------------------------------------------------

TEST_F(MainSceneTest, AFirstRunPlaysLevelZeroWithABalanceOfZero) {
  GameManager& gm = Load();
  EXPECT_EQ(gm.level_no, 0);
  EXPECT_TRUE(gm.Player[0]->active_self());
  EXPECT_FALSE(gm.Player[1]->active_self());
  EXPECT_FALSE(gm.Player[2]->active_self());
  for (const auto& b : gm.Player_Buttons) EXPECT_FALSE(b->active_self());
  const glm::vec3 scene_position = gm.Player[0]->position();
  // Moves the start point 25 m away on both axes. Without that, a character wrongly moved to it
  // might end up within the tolerance of ExpectAt and go unnoticed.
  gm.PlayerCols[0]->set_position(scene_position + glm::vec3(25.0f, 0.0f, 25.0f));
  Frames(1);  // start
  EXPECT_EQ(gm.score->text, "0");
  EXPECT_EQ(gm.totalscore, 0);
  EXPECT_EQ(gm.timer, 180.0f);
  EXPECT_EQ(gm.Ins_text->text, "Attack the 2 Anky and Kill them");
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(gm.Levels->child(i)->active_self(), i == 0) << i;
  // Level 0 stays where the scene put it, whatever its start point entry says.
  ExpectAt(gm.Player[0]->position(), scene_position);
  // The level writes nothing at its start.
  EXPECT_TRUE(prefs_->All().empty());

  // The HUD goes 0.2 s after start (12 frames later), the instruction panel 2 s after start.
  Frames(11);
  for (const char* o : {"Maincanvas", "Minimap"}) EXPECT_TRUE(Active(o)) << o;
  // The controls wait for the instruction panel's OK.
  for (const char* o : {"PlayerControl", "camButton"}) EXPECT_FALSE(Active(o)) << o;
  Frames(1);
  for (const char* o : {"Maincanvas", "Minimap", "PlayerControl", "camButton"}) {
    EXPECT_FALSE(Active(o)) << o;
  }
  EXPECT_TRUE(Active("PlayerCam"));
  // Brings the total to 120 frames, one short of the panel; the single frame after it completes
  // the two seconds.
  Frames(107);
  EXPECT_FALSE(Active("Instruction"));
  Frames(1);
  EXPECT_TRUE(Active("Instruction"));

  // Nothing counts down until the panel is confirmed.
  Frames(600);
  EXPECT_EQ(gm.timer, 180.0f);
  EXPECT_FALSE(gm.timecheck);
}

TEST_F(MainSceneTest, TheSelectedCharacterIsTheOneBroughtIn) {
  // Set before Load because the character is picked while the scene loads: the overlay, the follow
  // camera and the portrait are checked before the first frame.
  game::InAppurchase::count = 2;
  GameManager& gm = Load();
  EXPECT_EQ(gm.Minimap->Get<engine::MinimapOverlay>()->player(), gm.Player[2]);
  EXPECT_EQ(gm.PlayerCam->Get<game::PlayerCamera>()->target.get(), gm.Player[2]);
  EXPECT_TRUE(Active("MinimapCamera2"));
  EXPECT_FALSE(Active("MinimapCamera0"));
  EXPECT_FALSE(gm.Player[0]->active_self());
  EXPECT_FALSE(gm.Player[1]->active_self());
  EXPECT_TRUE(gm.Player[2]->active_self());
  EXPECT_EQ(gm.playerLife1->sprite.name, "portrait_2");
  EXPECT_EQ(gm.Minimap->child(0)->child(1)->Get<engine::Image>()->sprite.name, "marker_2");
  // playercol and PlayButton are filled in by the start, which runs in the first frame; before it
  // they cannot be relied on.
  Frames(1);
  EXPECT_EQ(gm.playercol, gm.Player[2]->Get<game::PlayerCollision>());
  ASSERT_NE(gm.PlayButton, nullptr);
  EXPECT_EQ(gm.PlayButton->object().name(), "PlayerButton");
  // Its orbiting camera is the one a time-out switches on.
  StartPlaying();
  gm.timer = 1.01f;
  Frames(2);
  EXPECT_TRUE(gm.RotateCamera[2]->active_self());
  EXPECT_FALSE(gm.RotateCamera[0]->active_self());
  EXPECT_FALSE(gm.RotateCamera[1]->active_self());
}

TEST_F(MainSceneTest, AFreshLevelHasTheKillRecordOneZeroOneZeroOne) {
  GameManager& gm = Load();
  Frames(1);
  ASSERT_NE(gm.PlayButton, nullptr);
  const game::PlayerButton& b = *gm.PlayButton;
  // The starting record is not all zeros. Tests that mark a target as down therefore write eat1 or
  // eat3, which start at 0, as the pause test for level 4 does.
  EXPECT_EQ(std::vector<int>({b.eat, b.eat1, b.eat2, b.eat3, b.eat4}),
            std::vector<int>({1, 0, 1, 0, 1}));
}

TEST_F(MainSceneTest, EachLevelStartsWithItsOwnContentTimeStartPointAndObjective) {
  for (int level = 0; level < game::kLevelCount; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    prefs_->SetInt("Level", level);
    GameManager& gm = Load();
    // Taken between the load and the first frame, since the start moves the character to its start
    // point on every level but 0.
    const glm::vec3 scene_position = gm.Player[0]->position();
    Frames(1);
    const game::LevelInfo& info = game::LevelOf(level);
    EXPECT_EQ(gm.level_no, level);
    EXPECT_EQ(gm.timer, info.time_limit);
    EXPECT_EQ(gm.Ins_text->text, info.objective);
    for (int i = 0; i < game::kLevelCount; ++i) {
      // Exactly one level object may be active; the loop also catches a neighbour that was left
      // on.
      EXPECT_EQ(gm.Levels->child(static_cast<size_t>(i))->active_self(), i == level) << i;
    }
    const glm::vec3 expected =
        level == 0 ? scene_position : gm.PlayerCols[static_cast<size_t>(level)]->position();
    ExpectAt(gm.Player[0]->position(), expected);
  }
}

TEST_F(MainSceneTest, ALevelNumberOutsideTheTablePlaysLevelZero) {
  // 10 is the first number past the table and -1 the last before it; the two extremes would show a
  // range check that overflows or wraps.
  for (int bad : {10, -1, 1000, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(bad);
    prefs_->SetInt("Level", bad);
    GameManager& gm = Load();
    const glm::vec3 scene_position = gm.Player[0]->position();
    Frames(1);
    EXPECT_EQ(gm.level_no, 0);
    EXPECT_EQ(gm.timer, 180.0f);
    EXPECT_EQ(gm.Ins_text->text, "Attack the 2 Anky and Kill them");
    EXPECT_TRUE(gm.Levels->child(0)->active_self());
    ExpectAt(gm.Player[0]->position(), scene_position);
    EXPECT_EQ(prefs_->GetInt("Level"), bad) << "the stored value is left as it was";
  }
}

// --- Play -------------------------------------------------------------------------------------

TEST_F(MainSceneTest, ConfirmingShowsTheHudControlsAndLandButtons) {
  GameManager& gm = Load();
  StartPlaying();
  EXPECT_FALSE(Active("Instruction"));
  for (const char* o : {"Maincanvas", "PlayerControl", "PlayerCam", "Minimap", "camButton"}) {
    EXPECT_TRUE(Active(o)) << o;
  }
  EXPECT_TRUE(gm.Player_Buttons[0]->active_self());
  EXPECT_TRUE(gm.Player_Buttons[1]->active_self());
  EXPECT_FALSE(gm.Player_Buttons[2]->active_self());
  EXPECT_EQ(gm.Player_Buttons[0]->GetInChildren<engine::HoldButton>()->sprite.name,
            "button_attack");
  EXPECT_EQ(gm.Player_Buttons[1]->GetInChildren<engine::HoldButton>()->sprite.name, "button_walk");
  EXPECT_TRUE(gm.timecheck);
  // back() is the most recent sound, so the click must also be the last thing the confirmation
  // plays.
  EXPECT_EQ(audio_.played().back(), "click");
}

// Each action button names the key that presses it, as the player has mapped it.
TEST_F(MainSceneTest, ActionButtonLabelsNameTheKeysThatWork) {
  struct Case {
    const char* what;
    std::string key;  // creep's key as the player gave it, or none
    std::string creep_label;
    std::string attack_label;
  };
  // By default creep is on C and attack on J. Giving creep J must not leave two actions on one
  // key, so attack takes over C, the key creep gave up.
  for (const Case& c : {Case{"defaults", "", "C", "J"}, Case{"creep on J", "J", "J", "C"}}) {
    if (!c.key.empty()) {
      game::KeyBindings swapped;
      swapped.Assign(game::PlayerAction::kCreep, c.key);
      // Saved before the load, because the labels are checked without running a frame and so have
      // to be set while the scene loads.
      swapped.Save(*prefs_);
    }
    GameManager& gm = Load();
    EXPECT_EQ(gm.Player_Buttons[3]->child(0)->Get<engine::HoldButton>()->label, c.creep_label)
        << c.what;
    EXPECT_EQ(gm.Player_Buttons[0]->child(0)->Get<engine::HoldButton>()->label, c.attack_label)
        << c.what;
    EXPECT_EQ(gm.Player_Buttons[1]->child(0)->Get<engine::HoldButton>()->label, "K") << c.what;
    EXPECT_EQ(gm.Player_Buttons[4]->child(0)->Get<engine::HoldButton>()->label, "L") << c.what;
    // The separate eat button has to show the same key as the eat entry in Player_Buttons.
    EXPECT_EQ(Any("EatAction")->Get<engine::Button>()->label, "L") << c.what;
    e_.UnloadScene();
  }
}

TEST_F(MainSceneTest, InWaterTheSwimButtonReplacesTheWalkButton) {
  GameManager& gm = Load();
  Frames(121);
  // Set after the frames, since playercol exists only once the start has run, and before StartOk,
  // which chooses between the walk and swim buttons from this flag.
  gm.playercol->isWaterTrigger = true;
  gm.StartOk();
  EXPECT_TRUE(gm.Player_Buttons[0]->active_self());
  EXPECT_FALSE(gm.Player_Buttons[1]->active_self());
  EXPECT_TRUE(gm.Player_Buttons[2]->active_self());
  EXPECT_EQ(gm.Player_Buttons[0]->GetInChildren<engine::HoldButton>()->sprite.name,
            "button_attack_water");
  EXPECT_EQ(gm.Player_Buttons[2]->GetInChildren<engine::HoldButton>()->sprite.name, "button_swim");
}

TEST_F(MainSceneTest, WithAnInterstitialReadyPlayBeginsWhenTheAdCloses) {
  GameManager& gm = Load();
  Frames(121);
  // Only now made ready. StartOk then leaves the panel open and notes its own code, 1, in d;
  // closing the ad picks that code up, carries out the confirmation and resets d to 0.
  ads_.SetInterstitialReady(kInterstitial, true);
  gm.StartOk();
  EXPECT_EQ(GameManager::d, 1);
  EXPECT_TRUE(Active("Instruction"));
  EXPECT_FALSE(gm.timecheck);
  Frames(120);
  EXPECT_EQ(gm.timer, 180.0f);
  ads_.FireInterstitialHidden(kInterstitial);
  // No frame runs between the event and these checks: the ad's callback does the work itself.
  EXPECT_EQ(GameManager::d, 0);
  EXPECT_FALSE(Active("Instruction"));
  EXPECT_TRUE(Active("Maincanvas"));
  EXPECT_TRUE(gm.timecheck);
}

TEST_F(MainSceneTest, TheTimerTextFollowsTheCountdown) {
  GameManager& gm = Load();
  StartPlaying();
  Frames(1);
  // After one frame about 179.98 s are left. Whole seconds are cut off, not rounded, which gives 2
  // minutes and 59 seconds.
  EXPECT_EQ(gm.Timer->text, " 02 : 59");
  const float dt = static_cast<float>(kStep);
  struct Case {
    float left;  // after the frame's decrement
    const char* text;
  };
  for (const Case& c : {Case{125.4f, " 02 : 05"}, Case{70.5f, " 01 : 10"}, Case{10.5f, " 00 : 10"},
                        Case{9.5f, " 00 : 09"}, Case{0.99f, " 00 : 00"}}) {
    // The frame subtracts dt before it writes the text, so dt is added first. For 125.4 that
    // leaves two full minutes and 5.4 s, shown as 02 : 05.
    gm.timer = c.left + dt;
    Frames(1);
    EXPECT_NEAR(gm.timer, c.left, 1e-4);
    EXPECT_EQ(gm.Timer->text, c.text) << c.left;
    // Holds even for 0.99: that frame began at about 1.007, above one second, and the failure is
    // decided by the time at the beginning of the frame.
    EXPECT_FALSE(gm.fail_canvas);
  }
}

TEST_F(MainSceneTest, TheLongestLevelShowsFourFiftyNineInItsFirstCountedFrame) {
  prefs_->SetInt("Level", 9);
  GameManager& gm = Load();
  StartPlaying();
  Frames(1);
  EXPECT_EQ(gm.Timer->text, " 04 : 59");
}

TEST_F(MainSceneTest, ATimeOutFailsInTheFrameThatStartsBelowOneSecond) {
  GameManager& gm = Load();
  StartPlaying();
  int frames = 0;
  float before = gm.timer;
  // The upper bound ends the loop if the failure does not come; 180 s need fewer than 11000
  // frames.
  while (!gm.fail_canvas && frames < 20000) {
    before = gm.timer;
    ASSERT_TRUE(gm.timecheck);
    Frames(1);
    ++frames;
    if (!gm.fail_canvas) {
      // A frame that began at or below one second must not pass without a failure.
      ASSERT_GT(before, 1.0f) << "frame " << frames;
    }
  }
  // The failing frame began below 1 s: 10740 counted frames at 1/60 s, then the time-out.
  EXPECT_LT(before, 1.0f);
  // 179 s at 60 frames each are 10740. Rounding in the repeated subtraction leaves the timer just
  // under 1 rather than on it, so the very next frame fails. Changing the timer's type or the
  // order of the subtraction can shift this count by one.
  EXPECT_EQ(frames, 10741);
  EXPECT_EQ(gm.Timer->text, " 00 : 00");
  EXPECT_FALSE(gm.fail) << "consumed in the same frame";
  EXPECT_TRUE(gm.fail_canvas);
  EXPECT_FALSE(gm.timecheck);
  EXPECT_FALSE(gm.success_canvas);
  EXPECT_FALSE(Active("PlayerCam"));
  EXPECT_FALSE(Active("PlayerControl"));
  EXPECT_FALSE(Active("Minimap"));
  EXPECT_TRUE(Active("RotateCamera0"));
  EXPECT_EQ(HudStates(),
            std::vector<std::string>({"Score1", "Timer1", "PlayerLife1", "Pause1", "Cam1"}));
  for (const auto& b : gm.Player_Buttons) EXPECT_FALSE(b->active_self());
  EXPECT_EQ(GameManager::skip, 1);
  // The timer stands still from now on.
  const float left = gm.timer;
  ads_.FireMrecLoaded(kMrec);  // the medium rectangle has an ad to show
  // One frame short of the second between the failure and its panel; the next single frame opens
  // the panel and shows the rectangle.
  Frames(59);
  EXPECT_EQ(gm.timer, left);
  EXPECT_FALSE(Active("Fail"));
  EXPECT_EQ(ads_.Count("ShowMrec"), 0);
  Frames(1);
  EXPECT_TRUE(Active("Fail"));
  EXPECT_TRUE(Active("MrecPanel"));
  EXPECT_FALSE(Active("Skip"));
  EXPECT_EQ(ads_.Count("ShowMrec", kMrec), 1);
  EXPECT_TRUE(prefs_->All().empty()) << "a lost level writes nothing";
}

TEST_F(MainSceneTest, ACountdownThatLandsOnExactlyOneSecondStillTimesOut) {
  // 0.25 s frames take 180 s down to exactly 1.0 after 716 frames.
  GameManager& gm = Load();
  // Waits for the panel by condition because the step is coarser here; twenty frames are five
  // seconds, well past the two it needs.
  for (int i = 0; i < 20 && !Active("Instruction"); ++i) Frames(1, 0.25);
  ASSERT_TRUE(Active("Instruction"));
  gm.StartOk();
  // 179 divided by 0.25 is 716. A quarter is exact in binary, so no rounding builds up and the
  // timer really reaches 1.0, the boundary the 1/60 s run steps over.
  Frames(716, 0.25);
  ASSERT_EQ(gm.timer, 1.0f);
  EXPECT_FALSE(gm.fail_canvas);
  Frames(1, 0.25);
  EXPECT_TRUE(gm.fail_canvas);
  EXPECT_FALSE(gm.timecheck);
  // Four frames of a quarter second make up the one-second wait for the panel.
  Frames(4, 0.25);
  EXPECT_TRUE(Active("Fail"));
}

TEST_F(MainSceneTest, ThreeFailuresInARowOfferTheSkipAndTheFourthFailsAgain) {
  // The counter goes 1, 2 and then, on the third failure, shows the skip offer and returns to 0,
  // so the pattern repeats every three runs.
  const char* expected[] = {"Fail", "Fail", "Skip", "Fail", "Fail", "Skip"};
  const int skip_after[] = {1, 2, 0, 1, 2, 0};
  for (int run = 0; run < 6; ++run) {
    SCOPED_TRACE("run " + std::to_string(run + 1));
    // A new scene for each run: the failure count has to survive the reload, as it does when a
    // player restarts.
    Load();
    if (run == 0) Frames(1);
    ads_.FireMrecLoaded(kMrec);  // the view has its ad from the first run on
    TimeOut();
    const std::string shown = expected[run];
    EXPECT_TRUE(Active(shown));
    EXPECT_FALSE(Active(shown == "Fail" ? "Skip" : "Fail"));
    EXPECT_TRUE(Active("MrecPanel"));
    EXPECT_EQ(GameManager::skip, skip_after[run]);
  }
}

TEST_F(MainSceneTest, ACreatureCausedFailureTakesTheSamePath) {
  GameManager& gm = Load();
  StartPlaying();
  Frames(30);
  // The three writes stand in for a creature's kill: fail is the request the next frame consumes,
  // fail_canvas marks the level as lost, and clearing timecheck stops the countdown so that it
  // cannot fail the level a second time.
  gm.fail = true;
  gm.fail_canvas = true;
  gm.timecheck = false;
  const float left = gm.timer;
  Frames(1);
  EXPECT_FALSE(gm.fail);
  EXPECT_EQ(GameManager::skip, 1);
  Frames(120);
  EXPECT_EQ(gm.timer, left) << "the countdown cannot fire after the failure";
  EXPECT_TRUE(Active("Fail"));
}

TEST_F(MainSceneTest, AWonLevelBanksSixHundredCoinsOneSecondLater) {
  prefs_->SetInt("TotalScore", 1000);
  GameManager& gm = Load();
  StartPlaying();
  Frames(10);
  EXPECT_EQ(gm.score->text, "1000");
  gm.success = true;
  gm.success_canvas = true;
  gm.timecheck = false;
  Frames(1);  // the frame that consumes the request starts the routine
  EXPECT_FALSE(gm.success);
  ads_.FireMrecLoaded(kMrec);  // the medium rectangle has an ad to show
  // Together with the consuming frame this is 60 frames, yet the routine's second counts from that
  // frame, so the coins are still one frame away.
  Frames(59);
  EXPECT_EQ(prefs_->GetInt("TotalScore"), 1000);
  EXPECT_FALSE(Active("Success"));
  Frames(1);
  EXPECT_EQ(prefs_->GetInt("TotalScore"), 1600);
  EXPECT_EQ(gm.totalscore, 1600);
  EXPECT_EQ(gm.levelscore, 600);
  EXPECT_EQ(gm.score->text, "1600");
  EXPECT_TRUE(Active("Success"));
  EXPECT_TRUE(Active("MrecPanel"));
  EXPECT_EQ(ads_.Count("ShowMrec", kMrec), 1);
  EXPECT_EQ(GameManager::skip, 0) << "a win does not count as a failure";
  // Winning alone does not advance the level; the keys are written when the player presses
  // Nextlevel.
  EXPECT_FALSE(prefs_->HasKey("Level"));
  EXPECT_FALSE(prefs_->HasKey("SavedLevel"));
}

TEST_F(MainSceneTest, AfterAWinPauseAndResumeDoNothingAndTheCountdownStaysStopped) {
  GameManager& gm = Load();
  StartPlaying();
  gm.success = true;
  gm.success_canvas = true;
  gm.timecheck = false;
  // Past the one-second wait, so the success panel is already open when pausing is tried.
  Frames(70);
  ASSERT_TRUE(Active("Success"));
  const float timer = gm.timer;
  gm.PauseManu();
  EXPECT_FALSE(Active("Pause"));
  gm.Resume();
  Frames(30);
  EXPECT_FALSE(gm.timecheck);
  EXPECT_EQ(gm.timer, timer);
  // The one call comes from the success panel; a pause that took effect would have shown the
  // rectangle again.
  EXPECT_EQ(ads_.Count("ShowMrec", kMrec), 1);
}

TEST_F(MainSceneTest, AWinDeclaredTwiceIsBankedOnce) {
  GameManager& gm = Load();
  StartPlaying();
  gm.success = true;
  Frames(10);
  gm.success = true;  // a second declaration (eating once more, say) before the panel opens
  Frames(120);
  EXPECT_EQ(prefs_->GetInt("TotalScore"), 600);
  EXPECT_EQ(ads_.Count("ShowMrec"), 1);
}

TEST_F(MainSceneTest, TheBalanceStopsAtTheLargestInt) {
  // Adding 600 to INT_MAX - 100 would overflow a signed int, which is undefined, so the sum has to
  // be capped before it is formed. Starting at INT_MAX checks that a full balance stays put.
  for (int start : {INT_MAX - 100, INT_MAX}) {
    prefs_->SetInt("TotalScore", start);
    GameManager& gm = Load();
    StartPlaying();
    gm.success = true;
    Frames(61);
    EXPECT_EQ(prefs_->GetInt("TotalScore"), INT_MAX) << start;
    EXPECT_EQ(gm.score->text, std::to_string(INT_MAX));
  }
}

TEST_F(MainSceneTest, WinAndLossRaisedInOneFrameStartBothRoutines) {
  GameManager& gm = Load();
  StartPlaying();
  gm.success = true;
  gm.fail = true;
  // One frame to consume both requests and 60 for the second that each routine waits. Neither
  // request cancels the other, so the win is banked and the loss is still counted.
  Frames(61);
  EXPECT_TRUE(Active("Success"));
  EXPECT_TRUE(Active("Fail"));
  EXPECT_EQ(prefs_->GetInt("TotalScore"), 600);
  EXPECT_EQ(GameManager::skip, 1);
}

// --- Buttons of the level screen ------------------------------------------------------------

TEST_F(MainSceneTest, NextAfterAWinAdvancesAndLeavesForTheLevelSelection) {
  prefs_->SetInt("Level", 3);
  GameManager& gm = Load();
  StartPlaying();
  gm.success = true;
  Frames(61);
  ASSERT_TRUE(engine::FindClickableButton(*e_.scene(), "Nextlevel")->Click());
  // The click stores the new level at once, before the scene changes; the change itself takes
  // place in the next frame.
  EXPECT_EQ(prefs_->GetInt("Level"), 4);
  EXPECT_EQ(prefs_->GetInt("SavedLevel"), 4);
  EXPECT_FALSE(ads_.banner_shown());
  Frames(1);
  EXPECT_EQ(e_.scene()->name(), "LevelSelection");
}

TEST_F(MainSceneTest, LeavingWithAnAdReadyWaitsForTheAdToClose) {
  struct Case {
    const char* op;
    int code;
    const char* scene;
  };
  // Each exit parks its own code in d while the ad is up, and closing the ad uses the code to
  // choose the scene: 3 leads to Mainmenu, 4 to Loading and 2 to LevelSelection.
  for (const Case& c : {Case{"Home", 3, "Mainmenu"}, Case{"Restart", 4, "Loading"},
                        Case{"Nextlevel", 2, "LevelSelection"}}) {
    SCOPED_TRACE(c.op);
    GameManager& gm = Load();
    StartPlaying();
    gm.success = true;
    Frames(61);
    // Made ready only after play has begun; earlier, the confirmation in StartPlaying would have
    // been the one to wait for the ad.
    ads_.SetInterstitialReady(kInterstitial, true);
    ASSERT_TRUE(engine::FindClickableButton(*e_.scene(), c.op)->Click());
    EXPECT_EQ(GameManager::d, c.code);
    Frames(5);
    EXPECT_EQ(e_.scene()->name(), "MainScene");
    ads_.FireInterstitialHidden(kInterstitial);
    EXPECT_EQ(GameManager::d, 0);
    Frames(1);
    EXPECT_EQ(e_.scene()->name(), c.scene);
  }
}

TEST_F(MainSceneTest, RateUsOpensTheStorePageAtOnceOrAfterTheAd) {
  engine::Platform platform(e_, std::filesystem::temp_directory_path(), /*windowed=*/true);
  std::vector<std::string> opened;
  // Collects the addresses instead of opening them; the lambda refers to the local vector, so the
  // platform must not be used after the test returns.
  platform.set_link_opener([&](const std::string& url) { opened.push_back(url); });
  e_.services().platform = &platform;
  GameManager& gm = Load();
  StartPlaying();
  gm.success = true;
  Frames(61);
  const std::string store = build_settings::kStoreUrl;
  const int loads = ads_.Count("LoadInterstitial");
  engine::FindClickableButton(*e_.scene(), "Rateus")->Click();
  EXPECT_EQ(opened, std::vector<std::string>({store}));
  // With no ad ready the page opens directly, and the same click requests an interstitial for a
  // later time.
  EXPECT_EQ(ads_.Count("LoadInterstitial"), loads + 1);

  ads_.SetInterstitialReady(kInterstitial, true);
  engine::FindClickableButton(*e_.scene(), "Rateus")->Click();
  EXPECT_EQ(GameManager::d, 5);
  EXPECT_EQ(opened.size(), 1u) << "the page waits for the ad";
  ads_.FireInterstitialHidden(kInterstitial);
  EXPECT_EQ(opened, std::vector<std::string>({store, store}));
  EXPECT_EQ(GameManager::d, 0);
  // The platform is a local of this test while the engine lives on in the fixture, so the scene is
  // unloaded and the pointer cleared before it goes out of scope.
  e_.UnloadScene();
  e_.services().platform = nullptr;
}

TEST_F(MainSceneTest, TheSkipOfferLeadsToTheVideoOrBackToTheFailPanel) {
  // Two failures already counted, so the single time-out below is the third and brings up the skip
  // offer.
  GameManager::skip = 2;
  GameManager& gm = Load();
  TimeOut();
  ASSERT_TRUE(Active("Skip"));
  auto click = [&](const char* op) {
    auto* b = engine::FindClickableButton(*e_.scene(), op);
    ASSERT_NE(b, nullptr) << op;
    b->Click();
  };
  click("Skiplevel");
  EXPECT_FALSE(Active("Skip"));
  EXPECT_TRUE(Active("Video"));
  click("WatchVideo");  // none ready
  EXPECT_FALSE(Active("Video"));
  EXPECT_TRUE(Active("VideoNot"));
  EXPECT_GE(ads_.Count("LoadRewardedAd"), 2);
  click("VideoNotWatch");
  EXPECT_FALSE(Active("VideoNot"));
  EXPECT_TRUE(Active("Fail"));
  (void)gm;
}

TEST_F(MainSceneTest, WatchingTheSkipVideoUnlocksTheNextLevelTwoSecondsLater) {
  prefs_->SetInt("Level", 5);
  GameManager::skip = 2;
  Load();
  TimeOut();
  engine::FindClickableButton(*e_.scene(), "Skiplevel")->Click();
  ads_.SetRewardedReady(kRewarded, true);
  engine::FindClickableButton(*e_.scene(), "WatchVideo")->Click();
  EXPECT_EQ(ads_.Count("ShowRewardedAd", kRewarded), 1);
  ads_.FireRewardedHidden(kRewarded);  // closed early: changes nothing
  // The two seconds run from the click that showed the video. After 119 frames level 5 is still
  // stored; the 120th moves it to 6, and one more frame changes the scene.
  Frames(119);
  EXPECT_EQ(prefs_->GetInt("Level"), 5);
  Frames(1);
  EXPECT_EQ(prefs_->GetInt("Level"), 6);
  EXPECT_EQ(prefs_->GetInt("SavedLevel"), 6);
  EXPECT_EQ(prefs_->GetInt("TotalScore"), 0) << "a skipped level banks nothing";
  Frames(1);
  EXPECT_EQ(e_.scene()->name(), "LevelSelection");
}

TEST_F(MainSceneTest, PauseStopsTheCountdownAndResumeBringsItBack) {
  GameManager& gm = Load();
  StartPlaying();
  Frames(10);
  ads_.FireMrecLoaded(kMrec);  // the medium rectangle has an ad to show
  engine::FindClickableButton(*e_.scene(), "PauseManu")->Click();
  EXPECT_TRUE(Active("Pause"));
  EXPECT_TRUE(Active("MrecPanel"));
  EXPECT_FALSE(Active("PlayerControl"));
  EXPECT_FALSE(Active("Minimap"));
  EXPECT_FALSE(gm.Player_Buttons[0]->active_self());
  EXPECT_TRUE(gm.playercol->isPause);
  EXPECT_EQ(HudStates(),
            std::vector<std::string>({"Score1", "Timer1", "PlayerLife1", "Pause1", "Cam1"}));
  const float left = gm.timer;
  Frames(100);
  EXPECT_EQ(gm.timer, left);
  engine::FindClickableButton(*e_.scene(), "Resume")->Click();
  EXPECT_FALSE(Active("Pause"));
  EXPECT_TRUE(Active("PlayerControl"));
  EXPECT_TRUE(gm.Player_Buttons[0]->active_self());
  EXPECT_TRUE(gm.Player_Buttons[1]->active_self());
  EXPECT_FALSE(gm.playercol->isPause);
  EXPECT_EQ(HudStates(),
            std::vector<std::string>({"Score", "Timer", "PlayerLife", "Pause", "Cam"}));
  // The MREC went with the pause panel.
  EXPECT_FALSE(Active("MrecPanel"));
  EXPECT_FALSE(ads_.mrec_shown());
  // Resuming restores the controls at once, but the timer moves only with a frame, so one has to
  // run before it can be seen to fall.
  Frames(1);
  EXPECT_LT(gm.timer, left);
}

TEST_F(MainSceneTest, TheCameraSwitchCyclesItsFivePresets) {
  GameManager& gm = Load();
  auto* camera = gm.PlayerCam->Get<game::PlayerCamera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->target.get(), gm.Player[0]) << "the follow camera follows the character";
  StartPlaying();
  std::vector<std::pair<float, float>> applied;
  for (int i = 0; i < 5; ++i) {
    engine::FindClickableButton(*e_.scene(), "DinoCamera")->Click();
    applied.emplace_back(camera->distance, camera->height);
  }
  // Each press moves the camera 15 further away and 9 higher, from 71 and 42 up to 116 and 69; the
  // fifth goes back to 56 and 33 and returns cam to 0.
  const std::vector<std::pair<float, float>> expected = {
      {71, 42}, {86, 51}, {101, 60}, {116, 69}, {56, 33}};
  EXPECT_EQ(applied, expected);
  EXPECT_EQ(GameManager::cam, 0);
  // A value outside the five presets applies the closest one, 56 and 33, and is left unchanged
  // instead of being wrapped.
  GameManager::cam = 7;
  gm.DinoCamera();
  EXPECT_EQ(camera->distance, 56.0f);
  EXPECT_EQ(GameManager::cam, 7);
}

TEST_F(MainSceneTest, TheCameraPresetCycleContinuesAfterAReload) {
  GameManager* gm = &Load();
  // Noted before any press, as the first press already overwrites the distance and height the
  // scene set.
  const float scene_distance = gm->PlayerCam->Get<game::PlayerCamera>()->distance;
  const float scene_height = gm->PlayerCam->Get<game::PlayerCamera>()->height;
  StartPlaying();
  for (int i = 0; i < 3; ++i) gm->DinoCamera();
  ASSERT_EQ(GameManager::cam, 3);
  gm = &Load();
  auto* camera = gm->PlayerCam->Get<game::PlayerCamera>();
  EXPECT_EQ(camera->distance, scene_distance) << "each level starts with the scene's camera";
  EXPECT_EQ(camera->height, scene_height);
  StartPlaying();
  // cam is static and still 3 after the reload, so this press applies the fourth preset, although
  // the new scene's camera began at its own distance.
  gm->DinoCamera();
  EXPECT_EQ(camera->distance, 116.0f);
  EXPECT_EQ(camera->height, 69.0f);
  EXPECT_EQ(GameManager::cam, 4);
}

// A level scene with a creature (an agent and a body) in every one of the 34 slots.
class PausedTargetsTest : public MainSceneTest {
 protected:
  // Registers a second scene whose builder first runs the real one and then adds the creatures, so
  // they are in place before the controller starts. Since it loads a scene under another name, it
  // is used instead of Load; afterwards StartPlaying and the other helpers work as usual.
  GameManager& LoadWithCreatures(int level) {
    prefs_->SetInt("Level", level);
    e_.registry().Register("MainSceneCreatures", [this](engine::Scene& s) {
      (*e_.registry().Find("MainScene"))(s);
      SceneObject* levels = nullptr;
      s.VisitAll([&](SceneObject& o) {
        if (!levels && o.name() == "Levels") levels = &o;
      });
      std::vector<engine::Ref<SceneObject>> animals;
      for (int slot = 0; slot < game::PlayerCollision::kAnimalSlots; ++slot) {
        int owner = 0;
        for (int l = 0; l < game::kLevelCount; ++l) {
          // Finds the level that lists this slot, so that the creature is active only with its own
          // level. A slot listed by no level goes to level 0; if several list it, the last one
          // wins.
          for (int used : game::LevelOf(l).slots()) owner = used == slot ? l : owner;
        }
        SceneObject& creature =
            levels->child(static_cast<size_t>(owner))->AddChild("Animal" + std::to_string(slot));
        // 7 differs from both the paused speed 0 and the resume speeds 10 and 12, so a creature
        // that still has it was not touched.
        creature.Add<engine::NavAgent>().set_speed(7.0f);
        creature.Add<engine::RigidBody>();
        // Pushed in slot order, so the index in Animals is the slot number, which Agent and Body
        // depend on.
        animals.push_back(&creature);
      }
      // Includes the inactive characters, since only the selected one is active; all of them get
      // the same list of creatures.
      for (auto* pc : s.FindAll<game::PlayerCollision>(true)) pc->Animals = animals;
    });
    EXPECT_TRUE(e_.LoadNow("MainSceneCreatures"));
    gm_ = e_.scene()->FindFirst<GameManager>();
    return *gm_;
  }
  // Needs playercol, so it may be called only after the first frame has run, for example after
  // StartPlaying.
  engine::NavAgent& Agent(int slot) {
    return *gm_->playercol->Animals[static_cast<size_t>(slot)]->Get<engine::NavAgent>();
  }
  engine::RigidBody& Body(int slot) {
    return *gm_->playercol->Animals[static_cast<size_t>(slot)]->Get<engine::RigidBody>();
  }
};

TEST_F(PausedTargetsTest, PausingFreezesTheOpenTargetsOnlyAndResumingReleasesThem) {
  GameManager& gm = LoadWithCreatures(4);
  StartPlaying();
  gm.PlayButton->eat1 = 1;  // slot 12 down
  gm.PlayButton->eat3 = 1;  // slot 14 down
  gm.PauseManu();
  // Slots 11 and 13 are the targets of level 4 still standing. Pausing stops the agent and freezes
  // the body as well, so that physics cannot push the creature while navigation is off.
  for (int slot : {11, 13}) {
    EXPECT_EQ(Agent(slot).speed(), 0.0f) << slot;
    EXPECT_FALSE(Agent(slot).enabled()) << slot;
    EXPECT_EQ(Body(slot).frozen(), engine::FrozenAxes::All()) << slot;
  }
  // 12 and 14 are left alone because they are down, 15 because it belongs to level 5.
  for (int slot : {12, 14, 15}) {
    EXPECT_EQ(Agent(slot).speed(), 7.0f) << slot;
    EXPECT_TRUE(Agent(slot).enabled()) << slot;
    EXPECT_FALSE(Body(slot).frozen().any()) << slot;
  }
  EXPECT_TRUE(gm.playercol->isPause);
  gm.Resume();
  for (int slot : {11, 13}) {
    // Resuming does not restore the 7 from before the pause; it sets the speed fixed for the
    // level, 12 here and 10 on levels 0 and 5.
    EXPECT_EQ(Agent(slot).speed(), 12.0f) << slot;
    EXPECT_TRUE(Agent(slot).enabled()) << slot;
    EXPECT_FALSE(Body(slot).frozen().any()) << slot;
  }
  EXPECT_EQ(Agent(12).speed(), 7.0f);
  EXPECT_FALSE(gm.playercol->isPause);
}

TEST_F(PausedTargetsTest, ResumingLevelFiveReleasesItsTargetsAtSpeedTen) {
  GameManager& gm = LoadWithCreatures(5);
  StartPlaying();
  gm.PauseManu();
  for (int slot : {15, 16, 17}) EXPECT_FALSE(Agent(slot).enabled()) << slot;
  gm.Resume();
  for (int slot : {15, 16, 17}) {
    EXPECT_EQ(Agent(slot).speed(), 10.0f) << slot;
    EXPECT_TRUE(Agent(slot).enabled()) << slot;
    EXPECT_FALSE(Body(slot).frozen().any()) << slot;
  }
}

TEST_F(PausedTargetsTest, ResumingAfterAnInterstitialReleasesWhenTheAdCloses) {
  GameManager& gm = LoadWithCreatures(0);
  StartPlaying();
  gm.PauseManu();
  // Set after the pause, so that only Resume meets the ad: it parks code 6, and the creatures stay
  // frozen and the pause panel open until the ad closes.
  ads_.SetInterstitialReady(kInterstitial, true);
  gm.Resume();
  EXPECT_EQ(GameManager::d, 6);
  EXPECT_FALSE(Agent(0).enabled());
  EXPECT_TRUE(Active("Pause"));
  ads_.FireInterstitialHidden(kInterstitial);
  EXPECT_EQ(GameManager::d, 0);
  EXPECT_TRUE(Agent(0).enabled());
  EXPECT_EQ(Agent(0).speed(), 10.0f);
  EXPECT_FALSE(Active("Pause"));
  EXPECT_TRUE(gm.timecheck);
}

}  // namespace
