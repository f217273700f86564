// The fake SDK the game's tests use: it records calls, holds readiness as the test sets it and
// fires events only when told to.
#include "support/fake_ad_sdk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::AdColour;
using engine::AdPosition;
using engine::FakeAdSdk;

TEST(FakeAdSdk, RecordsCallsInOrder) {
  FakeAdSdk ads;
  // The calls go through the interface, as the game's would, while "ads" is the test's own view of
  // the same object.
  engine::AdSdk& sdk = ads;
  sdk.SetSdkKey("the-key");
  sdk.Initialise();
  sdk.CreateBanner("ban", AdPosition::kTopCentre);
  sdk.SetBannerBackgroundColour("ban", AdColour{1, 0, 0, 1});
  sdk.ShowBanner("ban");
  sdk.LoadInterstitial("int");
  EXPECT_FALSE(sdk.IsInterstitialReady("int"));
  sdk.CreateMrec("mr", AdPosition::kCentred);

  // The readiness query made above is not in this list, yet Count finds it: Ops leaves such
  // queries out.
  EXPECT_EQ(ads.Ops(), (std::vector<std::string>{"SetSdkKey", "Initialise", "CreateBanner",
                                                 "SetBannerBackgroundColour", "ShowBanner",
                                                 "LoadInterstitial", "CreateMrec"}));
  EXPECT_EQ(ads.Count("IsInterstitialReady", "int"), 1);
  // Count matches the unit as well as the operation, so a load of "int" does not count for
  // "other".
  EXPECT_EQ(ads.Count("LoadInterstitial", "other"), 0);
  EXPECT_EQ(ads.sdk_key(), "the-key");
  EXPECT_EQ(ads.calls()[2].position, AdPosition::kTopCentre);
  EXPECT_EQ(ads.calls()[3].colour, (AdColour{1, 0, 0, 1}));
  EXPECT_TRUE(ads.banner_shown());
  EXPECT_FALSE(ads.mrec_shown());
  sdk.HideBanner("ban");
  EXPECT_FALSE(ads.banner_shown());
  ads.ClearCalls();
  EXPECT_TRUE(ads.calls().empty());
}

TEST(FakeAdSdk, ReadinessIsSetByHandAndUsedUpByAShow) {
  FakeAdSdk ads;
  ads.SetInterstitialReady("a", true);
  ads.SetRewardedReady("r", true);
  EXPECT_TRUE(ads.IsInterstitialReady("a"));
  EXPECT_FALSE(ads.IsInterstitialReady("b"));
  // Readiness is held by format as well as by unit.
  EXPECT_FALSE(ads.IsRewardedAdReady("a"));
  ads.ShowInterstitial("a");
  // Using up the ad is the default; the switch further down turns it off.
  EXPECT_FALSE(ads.IsInterstitialReady("a"));
  EXPECT_TRUE(ads.IsRewardedAdReady("r"));

  // With this off, a unit stays ready through any number of shows until the test clears it by
  // hand.
  ads.clear_ready_on_show = false;
  ads.ShowRewardedAd("r");
  EXPECT_TRUE(ads.IsRewardedAdReady("r"));
  ads.SetRewardedReady("r", false);
  EXPECT_FALSE(ads.IsRewardedAdReady("r"));
}

TEST(FakeAdSdk, FiresEventsByHandToLiveOwnersOnly) {
  FakeAdSdk ads;
  std::vector<std::string> heard;
  // The test holds both tokens to the end, so what separates the two owners is the alive flag and
  // not a freed token.
  auto owner = std::make_shared<engine::LifeToken>();
  auto gone = std::make_shared<engine::LifeToken>();
  auto& ev = ads.events();
  ev.interstitial.hidden.Add(owner, [&](const auto& e) { heard.push_back("hidden " + e.unit); });
  ev.interstitial.load_failed.Add(owner, [&](const engine::AdLoadFailedEvent& e) {
    heard.push_back("failed " + std::to_string(e.error.code));
  });
  ev.rewarded.received_reward.Add(owner, [&](const engine::AdRewardEvent& e) {
    heard.push_back("reward " + std::to_string(e.reward.amount));
  });
  ev.interstitial.hidden.Add(gone, [&](const auto&) { heard.push_back("gone"); });
  // Clearing the flag is enough to silence the handler, although the token itself still exists.
  gone->alive = false;

  ads.FireInterstitialHidden("a");
  ads.FireInterstitialLoadFailed("a");
  ads.FireRewardedReceivedReward("r", {"coins", 1500});
  // The failure was fired without a code, so 204 is the fake's default.
  EXPECT_EQ(heard, (std::vector<std::string>{"hidden a", "failed 204", "reward 1500"}));
}

}  // namespace
