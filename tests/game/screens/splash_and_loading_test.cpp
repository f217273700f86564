// The splash screen (ad SDK start, 5 s in two steps, the closing interstitial) and the loading
// screen (100 ticks from 1% to 100%, then the level scene), on scenes built by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/screens/loading.h"
#include "game/screens/splash_screen.h"
#include "screen_rig.h"

namespace {

using game::Loading;
using game::SplashScreen;
using screens_test::kUnitA;
using screens_test::ScreenRig;

class SplashTest : public ScreenRig {
 protected:
  void SetUp() override {
    ScreenRig::SetUp();
    Load([this](engine::Scene& s) { splash_ = &s.Create("SplashScreen").Add<SplashScreen>(); });
  }
  SplashScreen* splash_ = nullptr;
};

TEST_F(SplashTest, StartsTheSdkAndLoadsUnitA) {
  Frames(1);
  const std::vector<std::string> expected = {"SetSdkKey", "Initialise", "LoadInterstitial"};
  EXPECT_EQ(ads_.Ops(), expected);
  EXPECT_EQ(ads_.Count("LoadInterstitial", kUnitA), 1);
  EXPECT_FALSE(ads_.sdk_key().empty());
  EXPECT_EQ(ads_.events().interstitial.hidden.size(), 1u);
  EXPECT_EQ(ads_.events().sdk_initialised.size(), 1u);
}

TEST_F(SplashTest, WithNoAdReadyOpensTheMenuAfterFiveSeconds) {
  const auto t = TimeWhen([&] { return SceneName() == "Mainmenu"; });
  ASSERT_TRUE(t.has_value());
  // The load is asked for in the frame that passes 5 s and happens after it.
  EXPECT_NEAR(*t, 5.0, 2 * kStep);
  EXPECT_EQ(ads_.Count("ShowInterstitial"), 0);
  EXPECT_EQ(SplashScreen::a, 0);
}

TEST_F(SplashTest, AReadyAdIsShownAtFiveSecondsAndTheMenuFollowsItsClose) {
  Frames(1);
  ads_.FireInterstitialLoaded(kUnitA);
  ads_.SetInterstitialReady(kUnitA, true);
  RunUntil(4.9);
  EXPECT_EQ(ads_.Count("ShowInterstitial"), 0);
  RunUntil(5.1);
  EXPECT_EQ(ads_.Count("ShowInterstitial", kUnitA), 1);
  EXPECT_EQ(SplashScreen::a, 1);
  RunUntil(9.0);  // the player watches the ad as long as they like
  EXPECT_EQ(SceneName(), "T");
  ads_.FireInterstitialHidden(kUnitA);
  EXPECT_EQ(SplashScreen::a, 0);
  Frames(1);
  EXPECT_EQ(SceneName(), "Mainmenu");
}

TEST_F(SplashTest, AnAdThatFailsToShowStillLeadsToTheMenu) {
  Frames(1);
  ads_.SetInterstitialReady(kUnitA, true);
  RunUntil(5.1);
  ASSERT_EQ(SplashScreen::a, 1);
  ads_.ClearCalls();
  ads_.FireInterstitialDisplayFailed(kUnitA);
  EXPECT_EQ(ads_.Count("LoadInterstitial", kUnitA), 1);
  EXPECT_EQ(SplashScreen::a, 0);
  Frames(1);
  EXPECT_EQ(SceneName(), "Mainmenu");
}

TEST_F(SplashTest, FailedLoadsRetryWithTheBackoff) {
  Frames(1);
  ads_.ClearCalls();
  ads_.FireInterstitialLoadFailed(kUnitA);
  EXPECT_EQ(splash_->retryAttempt, 1);
  const auto first = TimeWhen([&] { return ads_.Count("LoadInterstitial") == 1; }, 4.0);
  ASSERT_TRUE(first.has_value());
  EXPECT_NEAR(*first, 1 * kStep + 2.0, 2 * kStep);
  ads_.FireInterstitialLoadFailed(kUnitA);
  EXPECT_EQ(splash_->retryAttempt, 2);
  // An ad that is ready at 5 s keeps the splash up (showing it) past the next retry.
  ads_.SetInterstitialReady(kUnitA, true);
  const double asked = e_.clock().unscaled_time();
  const auto second = TimeWhen([&] { return ads_.Count("LoadInterstitial") == 2; }, 10.0);
  ASSERT_TRUE(second.has_value());
  EXPECT_NEAR(*second - asked, 4.0, 2 * kStep);
  ads_.FireInterstitialLoaded(kUnitA);
  EXPECT_EQ(splash_->retryAttempt, 0);
}

TEST_F(SplashTest, AnotherScreensAdClosingDoesNotMoveTheSplash) {
  Frames(1);
  ads_.FireInterstitialHidden(kUnitA);  // nothing of the splash's is pending
  Frames(1);
  EXPECT_EQ(SceneName(), "T");
}

class LoadingTest : public ScreenRig {
 protected:
  void SetUp() override {
    ScreenRig::SetUp();
    Load([this](engine::Scene& s) {
      engine::SceneObject& o = s.Create("Loading");
      loading_ = &o.Add<Loading>();
      fill_ = &s.Create("Fill").Add<engine::Image>();
      fill_->fill_method = engine::Image::Fill::kHorizontal;
      fill_->set_fill_amount(0.0f);
      text_ = &s.Create("text").Add<engine::Text>();
      loading_->Fill = fill_;
      loading_->text = text_;
    });
  }
  Loading* loading_ = nullptr;
  engine::Image* fill_ = nullptr;
  engine::Text* text_ = nullptr;
};

TEST_F(LoadingTest, HundredTicksFromOnePercentThenTheLevelSceneASecondLater) {
  std::vector<std::string> labels;
  std::vector<float> fills;
  double hundred_at = -1.0;
  double loaded_at = -1.0;
  while (e_.clock().unscaled_time() < 10.0 && loaded_at < 0) {
    e_.RunFrame(kStep);
    if (SceneName() == "MainScene") {
      loaded_at = e_.clock().unscaled_time();
      break;
    }
    if (labels.empty() || labels.back() != text_->text) {
      labels.push_back(text_->text);
      fills.push_back(fill_->fill_amount());
      if (text_->text == "100%") hundred_at = e_.clock().unscaled_time();
    }
  }
  // The label starts empty (scene data) and never shows 0%.
  ASSERT_EQ(labels.size(), 101u);
  EXPECT_EQ(labels.front(), "");
  for (int i = 1; i <= 100; ++i) {
    EXPECT_EQ(labels[static_cast<size_t>(i)], std::to_string(i) + "%");
    EXPECT_NEAR(fills[static_cast<size_t>(i)], 0.01f * i, 1e-4f);
  }
  EXPECT_EQ(fills.back(), 1.0f);
  ASSERT_GT(loaded_at, 0.0);
  // The ticks keep to the clock: 100% two seconds after the first second, at 60 frames a second
  // as at any other rate.
  EXPECT_NEAR(hundred_at, 1.0 + 100 * 0.02, 2 * kStep);
  EXPECT_NEAR(loaded_at - hundred_at, 1.0, 2 * kStep);
  EXPECT_EQ(ads_.calls().size(), 0u);  // the loading screen shows no ads
}

TEST_F(LoadingTest, TheBarStopsFullWhateverItStartedAt) {
  fill_->set_fill_amount(0.5f);
  RunUntil(4.0);
  EXPECT_EQ(fill_->fill_amount(), 1.0f);
}

TEST_F(LoadingTest, ALabelDestroyedHalfwayIsSkippedAndTheBarStillFillsAndLoads) {
  RunUntil(1.5);
  ASSERT_FALSE(text_->text.empty());
  e_.scene()->Destroy(text_->object());
  text_ = nullptr;
  Frames(1);  // the label goes at the end of this frame
  EXPECT_FALSE(loading_->text);
  RunUntil(3.5);
  EXPECT_EQ(fill_->fill_amount(), 1.0f);
  RunUntil(4.5);
  EXPECT_EQ(SceneName(), "MainScene");
}

TEST_F(LoadingTest, WithFramesLongerThanATickTheBarStillTakesTwoSeconds) {
  // 0.05 s frames: the routine starts in frame 1, its first second ends in frame 21, and then
  // each frame shows the ticks due by then, two or three at a time; the level loads about 4 s
  // after the start.
  int frames_at_hundred = 0;
  int frames = 0;
  std::vector<std::string> labels;
  while (SceneName() != "MainScene" && frames < 1000) {
    e_.RunFrame(0.05);
    ++frames;
    if (SceneName() == "MainScene") break;
    if (labels.empty() || labels.back() != text_->text) labels.push_back(text_->text);
    if (frames_at_hundred == 0 && text_->text == "100%") frames_at_hundred = frames;
  }
  EXPECT_EQ(frames_at_hundred, 1 + 20 + 40);
  EXPECT_NEAR(frames * 0.05, 4.0, 0.1);
  ASSERT_GE(labels.size(), 2u);
  EXPECT_NE(labels[1], "0%");
  EXPECT_EQ(labels.back(), "100%");
}

}  // namespace
