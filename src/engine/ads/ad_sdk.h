// The advertising SDK as the game sees it: four formats (interstitial, rewarded video, banner,
// medium rectangle), their load / ready / show / hide operations and their events.
//
// The default implementation is LocalAdNetwork (house ads drawn by our renderer); a phone build
// puts a real network's SDK behind this interface; FakeAdSdk serves the game's unit tests.
//
// Contract of every implementation:
// - Events are delivered on the main loop, never from inside one of the calls below. A handler
//   may call any operation; the events that follow from it come later.
// - Events are global to the app: handlers of a screen stay registered after a scene change
//   and run as long as their owner lives (see AdEvent).
// - The SDK key is stored for initialisation and never logged, traced or shown.
#pragma once

#include <string>
#include <string_view>

#include "engine/ads/ad_event.h"

namespace engine {

enum class AdFormat { kInterstitial, kRewarded, kBanner, kMrec };

// "interstitial", "rewarded", "banner", "mrec": the names the trace uses.
std::string_view AdFormatName(AdFormat format);

// Where a banner or MREC view sits on the screen.
enum class AdPosition {
  kTopLeft,
  kTopCentre,
  kTopRight,
  kCentreLeft,
  kCentred,
  kCentreRight,
  kBottomLeft,
  kBottomCentre,
  kBottomRight,
};

// A colour as four floats in [0, 1]; (0, 0, 0, 0) is transparent black.
struct AdColour {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;
  bool operator==(const AdColour&) const = default;
};

// What the SDK tells about an ad it loaded or showed.
struct AdInfo {
  std::string unit;
  AdFormat format = AdFormat::kInterstitial;
  std::string network;   // the network that filled the ad
  double revenue = 0.0;  // revenue of the impression, in dollars (0 until shown)
};

// Why a load or a display failed.
struct AdError {
  // Codes the local network uses; a real SDK passes its own.
  static constexpr int kNoFill = 204;            // the network had no ad for the unit
  static constexpr int kNoConnection = -1009;    // the network could not be reached
  static constexpr int kNotInitialised = -5601;  // a load before the SDK was asked to start
  static constexpr int kNotReady = -24;          // a show with no loaded ad
  static constexpr int kDisplayFailed = -23;     // the ad was loaded but could not be shown
  static constexpr int kAlreadyShowing = -25;    // another full-screen ad covers the screen

  int code = 0;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

// Handed to the SDK-initialised handlers.
struct SdkConfiguration {
  std::string network;
  bool sdk_key_set = false;
};

// --- Event arguments.

struct SdkInitialisedEvent {
  SdkConfiguration configuration;
};
// Loaded, displayed, clicked, hidden, revenue paid, expanded, collapsed.
struct AdInfoEvent {
  std::string unit;
  AdInfo info;
};
struct AdLoadFailedEvent {
  std::string unit;
  AdError error;
};
struct AdDisplayFailedEvent {
  std::string unit;
  AdError error;
  AdInfo info;
};
struct AdRewardEvent {
  std::string unit;
  AdReward reward;
  AdInfo info;
};

// --- Events, grouped by format.

struct InterstitialEvents {
  AdEvent<AdInfoEvent> loaded;
  AdEvent<AdLoadFailedEvent> load_failed;
  AdEvent<AdInfoEvent> displayed;
  AdEvent<AdDisplayFailedEvent> display_failed;
  AdEvent<AdInfoEvent> clicked;
  AdEvent<AdInfoEvent> hidden;
};

struct RewardedEvents {
  AdEvent<AdInfoEvent> loaded;
  AdEvent<AdLoadFailedEvent> load_failed;
  AdEvent<AdInfoEvent> displayed;
  AdEvent<AdDisplayFailedEvent> display_failed;
  AdEvent<AdInfoEvent> clicked;
  AdEvent<AdInfoEvent> hidden;
  AdEvent<AdRewardEvent> received_reward;
  AdEvent<AdInfoEvent> revenue_paid;
};

// Banner and MREC views.
struct AdViewEvents {
  AdEvent<AdInfoEvent> loaded;
  AdEvent<AdLoadFailedEvent> load_failed;
  AdEvent<AdInfoEvent> clicked;
  AdEvent<AdInfoEvent> revenue_paid;
  AdEvent<AdInfoEvent> expanded;
  AdEvent<AdInfoEvent> collapsed;
};

struct AdEvents {
  AdEvent<SdkInitialisedEvent> sdk_initialised;
  InterstitialEvents interstitial;
  RewardedEvents rewarded;
  AdViewEvents banner;
  AdViewEvents mrec;
};

class AdSdk {
 public:
  AdSdk() = default;
  virtual ~AdSdk() = default;
  AdSdk(const AdSdk&) = delete;
  AdSdk& operator=(const AdSdk&) = delete;

  // Register handlers here: ads.events().interstitial.hidden.Add(life_token(), ...).
  AdEvents& events() { return events_; }

  // Stores the key for initialisation.
  virtual void SetSdkKey(std::string_view key) = 0;
  // Starts the SDK; the SDK-initialised event follows. Calling it again is harmless.
  virtual void Initialise() = 0;

  // Starts loading one interstitial; the loaded or load-failed event follows.
  virtual void LoadInterstitial(std::string_view unit) = 0;
  // True when a loaded interstitial of the unit can be shown now.
  virtual bool IsInterstitialReady(std::string_view unit) const = 0;
  // Shows it full screen; displayed (or display-failed) and, once closed, hidden follow. After
  // a show the unit is not ready until a new load completes.
  virtual void ShowInterstitial(std::string_view unit) = 0;

  // As for interstitials; received-reward comes before hidden.
  virtual void LoadRewardedAd(std::string_view unit) = 0;
  virtual bool IsRewardedAdReady(std::string_view unit) const = 0;
  virtual void ShowRewardedAd(std::string_view unit) = 0;

  // Creates the banner view (not shown) and loads it.
  virtual void CreateBanner(std::string_view unit, AdPosition position) = 0;
  // The colour behind the banner.
  virtual void SetBannerBackgroundColour(std::string_view unit, AdColour colour) = 0;
  // Shows or hides the banner view; it stays as set across scene changes.
  virtual void ShowBanner(std::string_view unit) = 0;
  virtual void HideBanner(std::string_view unit) = 0;

  // Creates the MREC view (not shown) and loads it.
  virtual void CreateMrec(std::string_view unit, AdPosition position) = 0;
  virtual void ShowMrec(std::string_view unit) = 0;
  virtual void HideMrec(std::string_view unit) = 0;

 private:
  AdEvents events_;
};

}  // namespace engine
