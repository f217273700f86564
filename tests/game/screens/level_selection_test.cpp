// The level selection on a scene built by hand: locking and unlocking from "SavedLevel",
// PlayLevel with and without an interstitial, Reset, the failure count and the sound switch.
#include <gtest/gtest.h>

#include <climits>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/level/click_sound.h"
#include "game/level/game_manager.h"
#include "game/screens/level_selection.h"
#include "screen_rig.h"

namespace {

using game::LevelSelection;
using screens_test::kUnitA;
using screens_test::ScreenRig;

constexpr int kButtons = 10;

class LevelSelectionTest : public ScreenRig {
 protected:
  // Builds and starts the screen (one frame).
  void Open(int buttons = kButtons, int icons = kButtons) {
    Load([this, buttons, icons](engine::Scene& s) {
      engine::SceneObject& o = s.Create("LevelSelection");
      selection_ = &o.Add<LevelSelection>();
      o.Add<engine::AudioSource>().volume = 0.2f;
      LevelSelection& ls = *selection_;
      ls.Clicksound = game::ClickSound();
      ls.levellock = {"lock"};
      ls.totallevel = buttons;
      for (int i = 0; i < icons; ++i) ls.LevelIcon.push_back({"icon_" + std::to_string(i)});
      engine::SceneObject& container = s.Create("Container");
      ls.Container = &container;
      for (int i = 0; i < buttons; ++i) {
        engine::SceneObject& child = container.AddChild("Level" + std::to_string(i));
        child.Add<engine::Image>().sprite = {"scene_face"};
        auto& button = child.Add<engine::Button>();
        button.Bind("PlayLevel", i, [&ls, i] { ls.PlayLevel(i); });
        child.Add<engine::Animator>().set_enabled(false);
      }
      for (const char* op : {"SoundPlay", "SoundStop", "Reset"}) {
        const std::string name = op;
        s.Create(name).Add<engine::Button>().Bind(name, [&ls, name] {
          if (name == "SoundPlay") ls.SoundPlay();
          if (name == "SoundStop") ls.SoundStop();
          if (name == "Reset") ls.Reset();
        });
      }
    });
    Frames(1);
  }

  engine::SceneObject& Child(int i) const {
    return *selection_->Container->child(static_cast<size_t>(i));
  }
  // Per button: 'o' open with its level icon, 's' open with its scene face, 'x' locked; an
  // upper-case letter when its animator is on.
  std::string Faces() const {
    std::string r;
    for (size_t i = 0; i < selection_->Container->child_count(); ++i) {
      const engine::SceneObject& c = Child(static_cast<int>(i));
      const std::string& face = c.Get<engine::Image>()->sprite.name;
      const bool clickable = c.Get<engine::Button>()->interactable;
      char ch = '?';
      if (face == "lock" && !clickable) ch = 'x';
      if (face == "icon_" + std::to_string(i) && clickable) ch = 'o';
      if (face == "scene_face" && clickable) ch = 's';
      if (c.Get<engine::Animator>()->enabled()) ch = static_cast<char>(ch - 'a' + 'A');
      r += ch;
    }
    return r;
  }

  LevelSelection* selection_ = nullptr;
};

struct LockCase {
  const char* name;
  int saved;  // -100: never written
  const char* faces;
};
const LockCase kLocks[] = {
    {"FirstRun", -100, "sxxxxxxxxx"},
    {"SavedZero", 0, "sxxxxxxxxx"},
    {"SavedThree", 3, "sOOOxxxxxx"},
    {"SavedNine", 9, "sOOOOOOOOO"},
    // Values an older or damaged build may have left: never a locked first level, never a
    // button or icon that is not there.
    {"SavedBeyondTheLastButton", 15, "sOOOOOOOOO"},
    {"SavedNegative", -3, "sxxxxxxxxx"},
    // The largest int must not wrap when the locking starts one above it.
    {"SavedAtTheLargestInt", INT_MAX, "sOOOOOOOOO"},
    {"SavedAtTheSmallestInt", INT_MIN, "sxxxxxxxxx"},
};

class LockTest : public LevelSelectionTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockTest, ButtonsUpToTheSavedLevelAreOpenTheRestLocked) {
  const LockCase& c = GetParam();
  if (c.saved != -100) prefs_->SetInt("SavedLevel", c.saved);
  Open();
  EXPECT_EQ(Faces(), c.faces);
  EXPECT_EQ(LevelSelection::levelcount, c.saved == -100 ? 0 : c.saved);
}

INSTANTIATE_TEST_SUITE_P(LevelSelection, LockTest, ::testing::ValuesIn(kLocks),
                         [](const ::testing::TestParamInfo<LockCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(LevelSelectionTest, FewerIconsThanButtonsUnlockOnlyWhatHasAnIcon) {
  prefs_->SetInt("SavedLevel", 9);
  Open(kButtons, 5);
  EXPECT_EQ(Faces().substr(0, 5), "sOOOO");
  EXPECT_EQ(Child(7).Get<engine::Image>()->sprite.name, "scene_face");  // left as the scene has it
}

TEST_F(LevelSelectionTest, StartSetsTheVolumeClearsTheFailureCountAndLoadsUnitA) {
  game::GameManager::skip = 2;
  Open();
  EXPECT_EQ(selection_->audio->volume, 1.0f);
  EXPECT_EQ(game::GameManager::skip, 0);
  const std::vector<std::string> expected = {"SetSdkKey", "Initialise", "LoadInterstitial"};
  EXPECT_EQ(ads_.Ops(), expected);
  EXPECT_EQ(ads_.Count("LoadInterstitial", kUnitA), 1);
}

TEST_F(LevelSelectionTest, PlayLevelWithNoAdStoresTheLevelAndOpensLoadingAtOnce) {
  prefs_->SetInt("SavedLevel", 4);
  Open();
  ASSERT_TRUE(Click("PlayLevel", 4));
  EXPECT_EQ(prefs_->GetInt("Level"), 4);
  EXPECT_EQ(ads_.Count("ShowInterstitial"), 0);
  EXPECT_EQ(audio_->played().back(), "click");
  Frames(1);
  EXPECT_EQ(SceneName(), "Loading");
}

TEST_F(LevelSelectionTest, PlayLevelWithAnAdShowsItAndOpensLoadingAQuarterSecondLater) {
  prefs_->SetInt("SavedLevel", 2);
  Open();
  ads_.SetInterstitialReady(kUnitA, true);
  ASSERT_TRUE(Click("PlayLevel", 2));
  const double pressed = e_.clock().unscaled_time();
  EXPECT_EQ(ads_.Count("ShowInterstitial", kUnitA), 1);
  EXPECT_EQ(prefs_->GetInt("Level"), 2);
  EXPECT_EQ(LevelSelection::c, 0);
  const auto t = TimeWhen([&] { return SceneName() == "Loading"; }, 5.0);
  ASSERT_TRUE(t.has_value());
  EXPECT_NEAR(*t - pressed, 0.25, 2 * kStep);
}

TEST_F(LevelSelectionTest, ALockedLevelCannotBePressed) {
  prefs_->SetInt("SavedLevel", 1);
  Open();
  auto clickable = [&](int level) {
    return engine::FindClickableButton(*e_.scene(), "PlayLevel", level) != nullptr;
  };
  EXPECT_TRUE(clickable(0));
  EXPECT_TRUE(clickable(1));
  EXPECT_FALSE(clickable(2));
  EXPECT_FALSE(Click("PlayLevel", 2));
  EXPECT_FALSE(prefs_->HasKey("Level"));
}

TEST_F(LevelSelectionTest, ResetLocksAllButTheFirstAndStoresZeroes) {
  prefs_->SetInt("SavedLevel", 5);
  prefs_->SetInt("Level", 5);
  prefs_->SetInt("TotalScore", 900);
  Open();
  ASSERT_EQ(Faces(), "sOOOOOxxxx");
  const size_t clicks = audio_->played().size();
  ASSERT_TRUE(Click("Reset"));
  EXPECT_EQ(audio_->played().size(), clicks);  // no click sound
  EXPECT_EQ(prefs_->GetInt("SavedLevel", -1), 0);
  EXPECT_EQ(prefs_->GetInt("Level", -1), 0);
  EXPECT_EQ(prefs_->GetInt("TotalScore"), 900);
  // Animators already switched on stay on; the copy of the saved level keeps its value.
  EXPECT_EQ(Faces(), "sXXXXXxxxx");
  EXPECT_EQ(LevelSelection::levelcount, 5);
  // Reopened, the screen shows the same from the stored 0.
  Open();
  EXPECT_EQ(Faces(), "sxxxxxxxxx");
}

TEST_F(LevelSelectionTest, SoundStopAtZeroChangesNothingAndSoundPlayAlwaysSetsOne) {
  Open();
  ASSERT_TRUE(Click("SoundStop"));
  ASSERT_TRUE(Click("SoundStop"));
  EXPECT_EQ(audio_->listener_volume(), 0.0f);
  // The setting outlives the screen.
  Open();
  EXPECT_EQ(audio_->listener_volume(), 0.0f);
  ASSERT_TRUE(Click("SoundPlay"));
  ASSERT_TRUE(Click("SoundPlay"));
  EXPECT_EQ(audio_->listener_volume(), 1.0f);
  EXPECT_EQ(Trace("volume").size(), 2u);
}

TEST_F(LevelSelectionTest, AdsFollowTheCommonPattern) {
  Open();
  ads_.ClearCalls();
  ads_.FireInterstitialLoadFailed(kUnitA);
  ads_.FireInterstitialLoadFailed(kUnitA);
  EXPECT_EQ(selection_->retryAttempt, 2);
  ads_.FireInterstitialDisplayFailed(kUnitA);
  EXPECT_EQ(ads_.Count("LoadInterstitial"), 1);
  EXPECT_EQ(selection_->retryAttempt, 2);
  ads_.FireInterstitialLoaded(kUnitA);
  EXPECT_EQ(selection_->retryAttempt, 0);
  // The close of an ad drives nothing here.
  ads_.FireInterstitialHidden(kUnitA);
  Frames(1);
  EXPECT_EQ(SceneName(), "T");
}

}  // namespace
