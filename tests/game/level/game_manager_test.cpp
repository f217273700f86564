// The level controller on a scene built by hand: the timer text, the ad set-up, the retry of
// failed loads and the interstitial that StartOk may show first. The full level scene is
// exercised in tests/scenes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/text.h"
#include "game/level/click_sound.h"
#include "game/level/game_manager.h"
#include "support/fake_ad_sdk.h"

namespace {

using engine::FakeAdSdk;
using game::GameManager;

// Checks the level controller through the calls it makes on a fake ad SDK and through its own
// counters and flags. A shared fixture loads a small scene and wires the fake services into the
// engine; a test then runs frames, fires SDK events by hand and compares call counts from before
// and after. Much of the flow hangs on the static code `d`: StartOk sets it when an ad must close
// first, and the interstitial's hidden event reads and clears it. The unit ids below must match
// those the controller passes, since calls are looked up by them.
const std::string kInterstitial = "a1b2c3d4e5f60718";
const std::string kRewarded = "d4e5f60718293a4b";
const std::string kBanner = "c3d4e5f60718293a";
const std::string kMrec = "e5f60718293a4b5c";

TEST(TimerText, ReadsLeadingZeroMinutesSeparatorAndSeconds) {
  struct Case {
    float timer;
    const char* text;
  };
  // Seconds are cut off, not rounded: 299.98 gives 4 minutes and 59 seconds, and 59.999 stays at
  // 59 instead of reaching 01 : 00. The leading space is part of the expected text.
  const Case cases[] = {
      {125.4f, " 02 : 05"},  {70.5f, " 01 : 10"},
      {10.5f, " 00 : 10"},   {9.5f, " 00 : 09"},
      {0.99f, " 00 : 00"},   {299.98f, " 04 : 59"},
      {180.0f, " 03 : 00"},  {60.0f, " 01 : 00"},
      {59.999f, " 00 : 59"}, {1.0f, " 00 : 01"},
      {0.0f, " 00 : 00"},    {-0.5f, " 00 : 00"},  // a long last frame never shows a negative time
  };
  for (const Case& c : cases) EXPECT_EQ(game::TimerText(c.timer), c.text) << c.timer;
}

TEST(AdRetry, DelaysDoubleFromTwoSecondsAndStopAtSixtyFour) {
  // The index is the number of failures so far, so the delay is 2 to that power, capped at 2^6 =
  // 64. The entry for 0 is 1 s, but the controller counts a failure before it asks for the delay,
  // so its first wait is 2 s.
  const double expected[] = {1, 2, 4, 8, 16, 32, 64, 64, 64};
  for (int failures = 0; failures < 9; ++failures) {
    EXPECT_EQ(game::AdRetryDelay(failures), expected[failures]) << failures;
  }
  // A large count must still give the cap; doubling 1000 times without a limit would run far past
  // it.
  EXPECT_EQ(game::AdRetryDelay(1000), 64.0);
}

// A scene with nothing but the controller (and its timer text), the fake SDK and a store.
class ControllerRig : public ::testing::Test {
 protected:
  void SetUp() override {
    // These are static and outlive the scene, so a value left by one test would otherwise leak
    // into the next.
    GameManager::skip = 0;
    GameManager::d = 0;
    GameManager::cam = 0;
    // The services have to be in place before LoadNow, because the controller built there works
    // through them.
    e_.services().prefs = prefs_.get();
    e_.services().ads = &ads_;
    e_.services().audio = &audio_;
    e_.registry().Register("T", [this](engine::Scene& s) {
      engine::SceneObject& o = s.Create("GameManager");
      gm_ = &o.Add<GameManager>();
      gm_->Clicksound = game::ClickSound();
      o.Add<engine::AudioSource>();
      gm_->Timer = &s.Create("Timer").Add<engine::Text>();
    });
    ASSERT_TRUE(e_.LoadNow("T"));
  }
  // Also runs after a test that has unloaded the scene itself, so a second unload has to be
  // harmless.
  void TearDown() override { e_.UnloadScene(); }

  void Frames(int n, double step = 1.0 / 60) {
    for (int i = 0; i < n; ++i) e_.RunFrame(step);
  }
  // Frames of `step` seconds until `done` holds; returns how many ran (or -1 after `limit`).
  int FramesUntil(const std::function<bool()>& done, double step, int limit) {
    // The condition is tested after each frame, so the result is at least 1 even if it already
    // held on entry.
    for (int n = 1; n <= limit; ++n) {
      e_.RunFrame(step);
      if (done()) return n;
    }
    return -1;
  }

  // Before the engine: the scene, which goes with the engine, still talks to it.
  FakeAdSdk ads_;
  engine::Engine e_;
  // Members are destroyed in reverse order, so the store and the audio go before the engine.
  // TearDown has unloaded the scene by then, so no controller is left to use them.
  std::unique_ptr<engine::PreferenceStore> prefs_ = engine::PreferenceStore::OpenInMemory();
  engine::SilentAudioBackend backend_;
  engine::Audio audio_{backend_, nullptr};
  GameManager* gm_ = nullptr;
};

TEST_F(ControllerRig, StartSetsUpTheSdkAndTheFourFormatsInOrder) {
  Frames(1);
  const std::vector<std::string> expected = {
      "SetSdkKey",  "Initialise",       "CreateBanner",   "SetBannerBackgroundColour",
      "ShowBanner", "LoadInterstitial", "LoadRewardedAd", "CreateMrec"};
  // The whole list is compared, so an extra, missing or reordered call fails too.
  EXPECT_EQ(ads_.Ops(), expected);
  const auto& calls = ads_.calls();
  // Returns the first call with that name, or a default Call if there was none, so a missing call
  // shows up as a failed comparison.
  auto find = [&](const std::string& op) {
    for (const auto& c : calls) {
      if (c.op == op) return c;
    }
    return FakeAdSdk::Call{};
  };
  EXPECT_EQ(find("CreateBanner").unit, kBanner);
  EXPECT_EQ(find("CreateBanner").position, engine::AdPosition::kTopCentre);
  EXPECT_EQ(find("SetBannerBackgroundColour").colour, engine::AdColour({0, 0, 0, 0}));
  EXPECT_EQ(find("LoadInterstitial").unit, kInterstitial);
  EXPECT_EQ(find("LoadRewardedAd").unit, kRewarded);
  EXPECT_EQ(find("CreateMrec").unit, kMrec);
  EXPECT_EQ(find("CreateMrec").position, engine::AdPosition::kCentred);
  EXPECT_FALSE(ads_.sdk_key().empty());
  EXPECT_FALSE(ads_.mrec_shown());
  EXPECT_TRUE(ads_.banner_shown());
  // Handlers are registered for every event of every format.
  EXPECT_EQ(ads_.events().interstitial.hidden.size(), 1u);
  // Exactly one handler each: a second registration would run the same reaction twice for one
  // event.
  EXPECT_EQ(ads_.events().rewarded.received_reward.size(), 1u);
  EXPECT_EQ(ads_.events().banner.collapsed.size(), 1u);
  EXPECT_EQ(ads_.events().mrec.expanded.size(), 1u);
  EXPECT_EQ(ads_.events().sdk_initialised.size(), 1u);
}

TEST_F(ControllerRig, FailedLoadsRetryAfterTwoFourEightUpToSixtyFourSeconds) {
  Frames(1);
  // Half a second is exact in binary and divides every delay, so frames * step can be compared for
  // equality: 2 s is 4 frames and 64 s is 128, well inside the limit of 400.
  const double step = 0.5;
  for (const char* format : {"interstitial", "rewarded"}) {
    SCOPED_TRACE(format);
    const bool inter = std::string(format) == "interstitial";
    const std::string op = inter ? "LoadInterstitial" : "LoadRewardedAd";
    const std::string& unit = inter ? kInterstitial : kRewarded;
    auto fail_once = [&] {
      if (inter) {
        ads_.FireInterstitialLoadFailed(unit);
      } else {
        ads_.FireRewardedLoadFailed(unit);
      }
    };
    for (double delay : {2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 64.0, 64.0}) {
      // Taken afresh each round, so the load made at start and earlier retries do not count.
      const int before = ads_.Count(op, unit);
      fail_once();
      EXPECT_EQ(ads_.Count(op, unit), before) << "no load at once";
      const int frames = FramesUntil([&] { return ads_.Count(op, unit) > before; }, step, 400);
      EXPECT_EQ(frames * step, delay);
    }
    // The counter goes on to 8 although the delay stopped growing at the sixth failure.
    EXPECT_EQ(inter ? gm_->retryAttemptInterstitial : gm_->retryAttemptReward, 8);
    // A successful load starts the backoff again from 2 s.
    if (inter) {
      ads_.FireInterstitialLoaded(unit);
    } else {
      ads_.FireRewardedLoaded(unit);
    }
    EXPECT_EQ(inter ? gm_->retryAttemptInterstitial : gm_->retryAttemptReward, 0);
    const int before = ads_.Count(op, unit);
    fail_once();
    EXPECT_EQ(FramesUntil([&] { return ads_.Count(op, unit) > before; }, step, 400) * step, 2.0);
  }
}

TEST_F(ControllerRig, ADisplayFailureReloadsAtOnceAndLeavesTheCounter) {
  Frames(1);
  // Two load failures put the counter at 2, a value that would reveal either a reset or an
  // increment by the display failure. No frame runs afterwards, so the waiting retries cannot add
  // to the load count.
  ads_.FireInterstitialLoadFailed(kInterstitial);
  ads_.FireInterstitialLoadFailed(kInterstitial);
  ASSERT_EQ(gm_->retryAttemptInterstitial, 2);
  const int inter_loads = ads_.Count("LoadInterstitial");
  ads_.FireInterstitialDisplayFailed(kInterstitial);
  EXPECT_EQ(ads_.Count("LoadInterstitial"), inter_loads + 1);
  EXPECT_EQ(gm_->retryAttemptInterstitial, 2);

  const int reward_loads = ads_.Count("LoadRewardedAd");
  ads_.FireRewardedDisplayFailed(kRewarded);
  EXPECT_EQ(ads_.Count("LoadRewardedAd"), reward_loads + 1);
  EXPECT_EQ(gm_->retryAttemptReward, 0);
}

TEST_F(ControllerRig, ALoadedBannerIsShownAgain) {
  Frames(1);
  const int shows = ads_.Count("ShowBanner", kBanner);
  ads_.FireBannerLoaded(kBanner);
  EXPECT_EQ(ads_.Count("ShowBanner", kBanner), shows + 1);
}

TEST_F(ControllerRig, StartOkWithNoAdReadyBeginsPlayAtOnce) {
  Frames(1);
  const int loads = ads_.Count("LoadInterstitial");
  gm_->StartOk();
  EXPECT_TRUE(gm_->timecheck);
  EXPECT_EQ(GameManager::d, 0);
  EXPECT_EQ(ads_.Count("ShowInterstitial"), 0);
  EXPECT_EQ(ads_.Count("LoadInterstitial"), loads + 1) << "the next interstitial starts loading";
  EXPECT_EQ(audio_.played(), std::vector<std::string>({"click"}));
}

TEST_F(ControllerRig, StartOkWithAnAdReadyWaitsForItToClose) {
  Frames(1);
  ads_.SetInterstitialReady(kInterstitial, true);
  gm_->StartOk();
  EXPECT_EQ(ads_.Count("ShowInterstitial", kInterstitial), 1);
  // 1 marks the start of play as pending until the ad closes.
  EXPECT_EQ(GameManager::d, 1);
  EXPECT_FALSE(gm_->timecheck);
  // Half a second of frames, enough for a running countdown to move off 180.
  Frames(30);
  EXPECT_EQ(gm_->timer, 180.0f) << "the countdown waits for the ad";
  // Counted after StartOk, so the one further load comes from the ad closing.
  const int loads = ads_.Count("LoadInterstitial");
  ads_.FireInterstitialHidden(kInterstitial);
  EXPECT_EQ(GameManager::d, 0);
  EXPECT_TRUE(gm_->timecheck);
  EXPECT_EQ(ads_.Count("LoadInterstitial"), loads + 1);
  // Closing the ad only sets the flag; the timer itself drops during a frame.
  Frames(1);
  EXPECT_LT(gm_->timer, 180.0f);
}

TEST_F(ControllerRig, AClosedAdWithNothingPendingDoesNothing) {
  Frames(1);
  ads_.FireInterstitialHidden(kInterstitial);
  EXPECT_FALSE(gm_->timecheck);
  EXPECT_EQ(GameManager::d, 0);
  // An unknown code is cleared too.
  GameManager::d = 42;
  ads_.FireInterstitialHidden(kInterstitial);
  EXPECT_EQ(GameManager::d, 0);
  EXPECT_FALSE(gm_->timecheck);
}

TEST_F(ControllerRig, HandlersOfAnUnloadedLevelNeverRun) {
  Frames(1);
  // A pending start makes a surviving handler visible: it would clear the code to 0.
  GameManager::d = 1;
  e_.UnloadScene();
  ads_.FireInterstitialHidden(kInterstitial);  // would crash if the handler still ran
  EXPECT_EQ(GameManager::d, 1);
  EXPECT_EQ(ads_.events().interstitial.hidden.size(), 0u);
  GameManager::d = 0;
}

// The controller holds its panels as references that read empty once the objects are gone, so
// the buttons that show them pass them by instead of touching freed objects.
TEST_F(ControllerRig, PanelsThatWereDestroyedReadEmptyAndTheirButtonsStillWork) {
  engine::Scene& scene = *e_.scene();
  gm_->Video = &scene.Create("Video");
  gm_->VideoNot = &scene.Create("VideoNot");
  gm_->Fail = &scene.Create("Fail");
  Frames(1);
  scene.Destroy(*gm_->Video);
  scene.Destroy(*gm_->VideoNot);
  Frames(1);
  EXPECT_FALSE(gm_->Video);
  EXPECT_FALSE(gm_->VideoNot);
  ASSERT_TRUE(gm_->Fail);

  const int level = gm_->level_no;
  const int loads = ads_.Count("LoadRewardedAd");
  gm_->WatchVideo();  // no video ready: the missing-video panel, which is gone
  EXPECT_EQ(ads_.Count("LoadRewardedAd"), loads + 1);
  ads_.SetRewardedReady(kRewarded, true);
  gm_->WatchVideo();
  ads_.FireRewardedDisplayFailed(kRewarded);  // not shown: the same panels again
  // One load for the missing video and one for the display failure; showing the ready video adds
  // none.
  EXPECT_EQ(ads_.Count("LoadRewardedAd"), loads + 2);
  gm_->VideoNotWatch();
  EXPECT_TRUE(gm_->Fail->active_self());
  // 2.5 s of game time, so that a delayed level skip would have a chance to show.
  Frames(150);
  EXPECT_EQ(gm_->level_no, level) << "a video that failed to show skips nothing";
  EXPECT_EQ(ads_.Count("HideBanner"), 0);
}

TEST_F(ControllerRig, HudTextsThatWereDestroyedReadEmptyAndTheCountdownGoesOn) {
  engine::Scene& scene = *e_.scene();
  gm_->score = &scene.Create("score").Add<engine::Text>();
  Frames(1);
  // No ad is ready here, so play begins at once and the countdown is already running when its
  // labels go.
  gm_->StartOk();
  ASSERT_TRUE(gm_->timecheck);
  scene.Destroy(gm_->Timer->object());
  scene.Destroy(gm_->score->object());
  Frames(1);
  EXPECT_FALSE(gm_->Timer);
  EXPECT_FALSE(gm_->score);
  const float before = gm_->timer;
  Frames(120);
  EXPECT_LT(gm_->timer, before) << "the clock runs on without its label";
}

}  // namespace
