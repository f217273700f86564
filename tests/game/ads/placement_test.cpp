// The interstitial and rewarded-video placements on a screen of their own: the show-or-act-now
// choice and the pending-action code, the retry of failed loads, and the rewarded pay rules,
// driven through the SDK's events as a screen's handlers receive them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/ads/interstitial_placement.h"
#include "game/ads/rewarded_placement.h"
#include "support/fake_ad_sdk.h"

namespace {

const std::string kInterstitialUnit = "a1b2c3d4e5f60718";
const std::string kRewardedUnit = "d4e5f60718293a4b";

// What the screen's actions did; it outlives the screen, as the store and the statics do.
struct Outcome {
  int pending = 0;  // stands for the screen's static pending-action code
  std::vector<int> closed;
  int paid = 0;
  int not_shown = 0;
  int kept = 0;
};

// A screen with both formats, as the shop and the level scene have them.
class Screen : public engine::Behaviour,
               public game::InterstitialHandlers<Screen>,
               public game::RewardedHandlers<Screen> {
 public:
  void Bind(Outcome& out, bool waits_for_display) {
    interstitial_.Bind(*this, adUnitIdInterstitial, retryAttemptInterstitial, out.pending,
                       [&out](int code) { out.closed.push_back(code); });
    game::RewardedPlacement::Reward reward;
    reward.pay = [&out] { ++out.paid; };
    reward.not_shown = [&out] { ++out.not_shown; };
    reward.keep_on_leave = [&out] { ++out.kept; };
    reward.waits_for_display = waits_for_display;
    reward.pending_code = &out.pending;
    reward.showing_code = 3;
    rewarded_.Bind(*this, adUnitIdReward, retryAttemptReward, reward);
  }
  bool ShowFor(int code) { return interstitial_.ShowFor(code); }
  void Offer() { rewarded_.Offer(); }

  std::string adUnitIdInterstitial = kInterstitialUnit;
  std::string adUnitIdReward = kRewardedUnit;
  int retryAttemptInterstitial = 0;
  int retryAttemptReward = 0;

 protected:
  void OnDestroyed() override { rewarded_.Leave(); }
};

class PlacementTest : public ::testing::Test {
 protected:
  void Load(bool waits_for_display = false) {
    out_ = {};
    e_.services().ads = &ads_;
    e_.registry().Register("T", [&](engine::Scene& s) {
      screen_ = &s.Create("Screen").Add<Screen>();
      screen_->Bind(out_, waits_for_display);
      screen_->Interstitial_Ads();
      screen_->Reward_Ads();
    });
    ASSERT_TRUE(e_.LoadNow("T"));
  }
  void TearDown() override { e_.UnloadScene(); }
  void Seconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) e_.RunFrame(1.0 / 60);
  }

  engine::Engine e_;
  engine::FakeAdSdk ads_;
  Outcome out_;
  Screen* screen_ = nullptr;
};

TEST_F(PlacementTest, AnInterstitialIsShownOnlyWhenReadyAndItsCodeRunsOnceWhenItCloses) {
  Load();
  EXPECT_FALSE(screen_->ShowFor(2));  // none ready: the caller acts at once
  EXPECT_EQ(out_.pending, 0);
  EXPECT_EQ(ads_.Count("ShowInterstitial"), 0);

  ads_.SetInterstitialReady(kInterstitialUnit, true);
  EXPECT_TRUE(screen_->ShowFor(2));
  EXPECT_EQ(out_.pending, 2);
  EXPECT_EQ(ads_.Count("ShowInterstitial", kInterstitialUnit), 1);
  EXPECT_FALSE(screen_->ShowFor(4));  // the show used the ad up: the second placement acts now
  EXPECT_EQ(out_.pending, 2);

  ads_.FireInterstitialHidden(kInterstitialUnit);
  EXPECT_EQ(out_.closed, std::vector<int>{2});
  EXPECT_EQ(out_.pending, 0);
  ads_.FireInterstitialHidden(kInterstitialUnit);  // another screen's ad: nothing is pending
  EXPECT_EQ(out_.closed, std::vector<int>{2});
}

TEST_F(PlacementTest, AnInterstitialThatFailsToDisplayReloadsAndActsAtOnce) {
  Load();
  ads_.SetInterstitialReady(kInterstitialUnit, true);
  ASSERT_TRUE(screen_->ShowFor(1));
  ads_.FireInterstitialLoadFailed(kInterstitialUnit);
  ads_.ClearCalls();
  ads_.FireInterstitialDisplayFailed(kInterstitialUnit);
  EXPECT_EQ(ads_.Count("LoadInterstitial", kInterstitialUnit), 1);
  EXPECT_EQ(screen_->retryAttemptInterstitial, 1) << "a display failure counts no load failure";
  EXPECT_EQ(out_.closed, std::vector<int>{1}) << "the press behind the ad is not lost";
  EXPECT_EQ(out_.pending, 0);
  ads_.FireInterstitialDisplayFailed(kInterstitialUnit);  // nothing pending: nothing runs
  EXPECT_EQ(out_.closed, std::vector<int>{1});
}

TEST_F(PlacementTest, FailedLoadsOfEachFormatRetryAfterTheBackoffAndALoadStartsItAgain) {
  Load();
  for (const bool interstitial : {true, false}) {
    const std::string& unit = interstitial ? kInterstitialUnit : kRewardedUnit;
    const char* load = interstitial ? "LoadInterstitial" : "LoadRewardedAd";
    int& retry = interstitial ? screen_->retryAttemptInterstitial : screen_->retryAttemptReward;
    ads_.ClearCalls();
    interstitial ? ads_.FireInterstitialLoadFailed(unit) : ads_.FireRewardedLoadFailed(unit);
    EXPECT_EQ(retry, 1);
    Seconds(1.9);
    EXPECT_EQ(ads_.Count(load, unit), 0);
    Seconds(0.2);
    EXPECT_EQ(ads_.Count(load, unit), 1) << "2 s after the first failure";
    interstitial ? ads_.FireInterstitialLoadFailed(unit) : ads_.FireRewardedLoadFailed(unit);
    EXPECT_EQ(retry, 2);
    Seconds(3.9);
    EXPECT_EQ(ads_.Count(load, unit), 1);
    Seconds(0.2);
    EXPECT_EQ(ads_.Count(load, unit), 2) << "4 s after the second";
    interstitial ? ads_.FireInterstitialLoaded(unit) : ads_.FireRewardedLoaded(unit);
    EXPECT_EQ(retry, 0);
  }
}

TEST_F(PlacementTest, NoRewardedVideoReadySaysSoAndAsksForOne) {
  Load(true);
  ads_.ClearCalls();
  screen_->Offer();
  EXPECT_EQ(out_.not_shown, 1);
  EXPECT_EQ(ads_.Count("ShowRewardedAd"), 0);
  EXPECT_EQ(ads_.Count("LoadRewardedAd", kRewardedUnit), 1);
  EXPECT_EQ(out_.pending, 0);
  Seconds(3.0);
  EXPECT_EQ(out_.paid, 0);
}

// What a shown video pays, for a reward that waits for the displayed event (the shop's coins)
// and for one that does not (the level skip). Steps: 'd' displayed, 'f' display failed, 'w' 2 s
// pass, 'l' the screen goes (its routines with it), 'h' hidden.
TEST_F(PlacementTest, AShownVideoPaysOnceAndOneThatFailsToShowPaysNothing) {
  struct Case {
    bool waits;
    const char* steps;
    int paid;
    int not_shown;
    int kept;
  };
  const Case cases[] = {
      {true, "dw", 1, 0, 0},   {true, "wd", 1, 0, 0},    // a late displayed event pays then
      {true, "w", 0, 0, 0},    {true, "dwdh", 1, 0, 0},  // never twice
      {true, "fw", 0, 1, 0},   {true, "dfw", 1, 0, 0},   // seen, then a failure: still paid
      {true, "dlw", 0, 0, 1},  {true, "lw", 0, 0, 0},    // left before paying: kept if seen
      {false, "w", 1, 0, 0},   {false, "dw", 1, 0, 0},  {false, "fw", 0, 1, 0},
      {false, "dfw", 0, 1, 0}, {false, "dlw", 0, 0, 0}, {false, "wf", 1, 0, 0},
  };
  for (const Case& c : cases) {
    Load(c.waits);
    ads_.SetRewardedReady(kRewardedUnit, true);
    screen_->Offer();
    ASSERT_EQ(ads_.Count("ShowRewardedAd", kRewardedUnit), 1);
    EXPECT_EQ(out_.pending, 3);
    for (const char* s = c.steps; *s != '\0'; ++s) {
      if (*s == 'd') ads_.FireRewardedDisplayed(kRewardedUnit);
      if (*s == 'f') ads_.FireRewardedDisplayFailed(kRewardedUnit);
      if (*s == 'w') Seconds(game::RewardedPlacement::kRewardDelay + 0.1);
      if (*s == 'l') e_.UnloadScene();
      if (*s == 'h') ads_.FireRewardedHidden(kRewardedUnit);
    }
    Seconds(3.0);
    const std::string label = std::string(c.waits ? "waits " : "no wait ") + c.steps;
    EXPECT_EQ(out_.paid, c.paid) << label;
    EXPECT_EQ(out_.not_shown, c.not_shown) << label;
    EXPECT_EQ(out_.kept, c.kept) << label;
    const bool cleared = std::string(c.steps).find('h') != std::string::npos || c.not_shown == 1;
    EXPECT_EQ(out_.pending, cleared ? 0 : 3) << label;
    ads_.ClearCalls();
    e_.UnloadScene();
  }
}

}  // namespace
