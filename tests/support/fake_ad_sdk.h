// An ad SDK for the game's unit tests: it records every call, never fires anything by itself,
// and lets the test set readiness and fire any event by hand.
//
//   engine::FakeAdSdk ads;
//   e.services().ads = &ads;
//   ...
//   ads.SetInterstitialReady("unit-a", true);
//   EXPECT_EQ(ads.Count("ShowInterstitial", "unit-a"), 1);
//   ads.FireInterstitialHidden("unit-a");
//
// Events fired from the test run at once, in the test's own call (a real SDK delivers them on
// the main loop; a test stands in for that loop).
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ads/ad_sdk.h"

namespace engine {

class FakeAdSdk : public AdSdk {
 public:
  struct Call {
    std::string op;  // the operation's name: "LoadInterstitial", "ShowBanner", ...
    std::string unit;
    std::optional<AdPosition> position;  // CreateBanner, CreateMrec
    std::optional<AdColour> colour;      // SetBannerBackgroundColour
  };

  // --- What was called, in order (readiness queries included).
  const std::vector<Call>& calls() const { return calls_; }
  // Calls of `op`, for any unit or for `unit` only.
  int Count(std::string_view op) const {
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.op == op; }));
  }
  int Count(std::string_view op, std::string_view unit) const {
    return static_cast<int>(std::count_if(
        calls_.begin(), calls_.end(), [&](const Call& c) { return c.op == op && c.unit == unit; }));
  }
  // The names of the calls, queries left out, for comparing sequences.
  std::vector<std::string> Ops() const {
    std::vector<std::string> ops;
    for (const Call& c : calls_) {
      if (c.op.rfind("Is", 0) != 0) ops.push_back(c.op);
    }
    return ops;
  }
  void ClearCalls() { calls_.clear(); }

  // --- State the test sets or reads.
  void SetInterstitialReady(std::string_view unit, bool ready) {
    SetReady(interstitial_ready_, unit, ready);
  }
  void SetRewardedReady(std::string_view unit, bool ready) {
    SetReady(rewarded_ready_, unit, ready);
  }
  // As a real SDK does, a show uses up the ready ad; turn off to keep units ready.
  bool clear_ready_on_show = true;

  // The key the game set (a test fake may keep it readable; the real network does not).
  const std::string& sdk_key() const { return sdk_key_; }
  int initialise_calls() const { return Count("Initialise"); }
  bool banner_shown() const { return banner_shown_; }
  bool mrec_shown() const { return mrec_shown_; }
  const std::optional<AdColour>& banner_colour() const { return banner_colour_; }

  // --- Firing events by hand (any other: events().<format>.<event>.Fire(...)).
  static AdInfo InfoFor(std::string_view unit, AdFormat format) {
    return AdInfo{std::string(unit), format, "fake", 0.0};
  }
  void FireSdkInitialised() { events().sdk_initialised.Fire({SdkConfiguration{"fake", true}}); }

  void FireInterstitialLoaded(std::string_view unit) {
    events().interstitial.loaded.Fire({std::string(unit), InfoFor(unit, AdFormat::kInterstitial)});
  }
  void FireInterstitialLoadFailed(std::string_view unit, int code = AdError::kNoFill) {
    events().interstitial.load_failed.Fire({std::string(unit), AdError{code, "load failed"}});
  }
  void FireInterstitialDisplayed(std::string_view unit) {
    events().interstitial.displayed.Fire(
        {std::string(unit), InfoFor(unit, AdFormat::kInterstitial)});
  }
  void FireInterstitialDisplayFailed(std::string_view unit, int code = AdError::kDisplayFailed) {
    events().interstitial.display_failed.Fire({std::string(unit), AdError{code, "display failed"},
                                               InfoFor(unit, AdFormat::kInterstitial)});
  }
  void FireInterstitialHidden(std::string_view unit) {
    events().interstitial.hidden.Fire({std::string(unit), InfoFor(unit, AdFormat::kInterstitial)});
  }

  void FireRewardedLoaded(std::string_view unit) {
    events().rewarded.loaded.Fire({std::string(unit), InfoFor(unit, AdFormat::kRewarded)});
  }
  void FireRewardedLoadFailed(std::string_view unit, int code = AdError::kNoFill) {
    events().rewarded.load_failed.Fire({std::string(unit), AdError{code, "load failed"}});
  }
  void FireRewardedDisplayed(std::string_view unit) {
    events().rewarded.displayed.Fire({std::string(unit), InfoFor(unit, AdFormat::kRewarded)});
  }
  void FireRewardedDisplayFailed(std::string_view unit, int code = AdError::kDisplayFailed) {
    events().rewarded.display_failed.Fire(
        {std::string(unit), AdError{code, "display failed"}, InfoFor(unit, AdFormat::kRewarded)});
  }
  void FireRewardedReceivedReward(std::string_view unit, AdReward reward = {"reward", 1}) {
    events().rewarded.received_reward.Fire(
        {std::string(unit), std::move(reward), InfoFor(unit, AdFormat::kRewarded)});
  }
  void FireRewardedHidden(std::string_view unit) {
    events().rewarded.hidden.Fire({std::string(unit), InfoFor(unit, AdFormat::kRewarded)});
  }

  void FireBannerLoaded(std::string_view unit) {
    events().banner.loaded.Fire({std::string(unit), InfoFor(unit, AdFormat::kBanner)});
  }
  void FireBannerLoadFailed(std::string_view unit, int code = AdError::kNoFill) {
    events().banner.load_failed.Fire({std::string(unit), AdError{code, "load failed"}});
  }
  void FireMrecLoaded(std::string_view unit) {
    events().mrec.loaded.Fire({std::string(unit), InfoFor(unit, AdFormat::kMrec)});
  }
  void FireMrecLoadFailed(std::string_view unit, int code = AdError::kNoFill) {
    events().mrec.load_failed.Fire({std::string(unit), AdError{code, "load failed"}});
  }

  // --- AdSdk
  void SetSdkKey(std::string_view key) override {
    sdk_key_.assign(key);
    Record("SetSdkKey", "");
  }
  void Initialise() override { Record("Initialise", ""); }

  void LoadInterstitial(std::string_view unit) override { Record("LoadInterstitial", unit); }
  bool IsInterstitialReady(std::string_view unit) const override {
    Record("IsInterstitialReady", unit);
    return IsReady(interstitial_ready_, unit);
  }
  void ShowInterstitial(std::string_view unit) override {
    Record("ShowInterstitial", unit);
    if (clear_ready_on_show) SetReady(interstitial_ready_, unit, false);
  }

  void LoadRewardedAd(std::string_view unit) override { Record("LoadRewardedAd", unit); }
  bool IsRewardedAdReady(std::string_view unit) const override {
    Record("IsRewardedAdReady", unit);
    return IsReady(rewarded_ready_, unit);
  }
  void ShowRewardedAd(std::string_view unit) override {
    Record("ShowRewardedAd", unit);
    if (clear_ready_on_show) SetReady(rewarded_ready_, unit, false);
  }

  void CreateBanner(std::string_view unit, AdPosition position) override {
    Record("CreateBanner", unit).position = position;
  }
  void SetBannerBackgroundColour(std::string_view unit, AdColour colour) override {
    Record("SetBannerBackgroundColour", unit).colour = colour;
    banner_colour_ = colour;
  }
  void ShowBanner(std::string_view unit) override {
    Record("ShowBanner", unit);
    banner_shown_ = true;
  }
  void HideBanner(std::string_view unit) override {
    Record("HideBanner", unit);
    banner_shown_ = false;
  }

  void CreateMrec(std::string_view unit, AdPosition position) override {
    Record("CreateMrec", unit).position = position;
  }
  void ShowMrec(std::string_view unit) override {
    Record("ShowMrec", unit);
    mrec_shown_ = true;
  }
  void HideMrec(std::string_view unit) override {
    Record("HideMrec", unit);
    mrec_shown_ = false;
  }

 private:
  Call& Record(std::string_view op, std::string_view unit) const {
    calls_.push_back(Call{std::string(op), std::string(unit), std::nullopt, std::nullopt});
    return calls_.back();
  }
  static bool IsReady(const std::vector<std::string>& ready, std::string_view unit) {
    return std::find(ready.begin(), ready.end(), unit) != ready.end();
  }
  static void SetReady(std::vector<std::string>& ready, std::string_view unit, bool on) {
    std::erase(ready, unit);
    if (on) ready.emplace_back(unit);
  }

  mutable std::vector<Call> calls_;
  std::vector<std::string> interstitial_ready_;
  std::vector<std::string> rewarded_ready_;
  std::string sdk_key_;
  bool banner_shown_ = false;
  bool mrec_shown_ = false;
  std::optional<AdColour> banner_colour_;
};

}  // namespace engine
