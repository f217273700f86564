// The ad set-up that every screen with ads follows, and the capped backoff of failed loads.
//
// A screen controller has the operations and handlers the game names (LoadInterstitial,
// OnInterstitialHiddenEvent, ...), from InterstitialHandlers and RewardedHandlers
// (interstitial_placement.h, rewarded_placement.h); the helpers here register them with the SDK
// in the usual order, each tied to the controller's life token, so that a screen that has ended
// no longer acts on anything when the SDK's global events fire.
//
//   StartAdSdk(*this);   // SDK-initialised handler (does nothing), key, start
//   Interstitial_Ads();  // ConnectInterstitialEvents(*this), then the first load
#pragma once

#include <functional>
#include <string>

#include "engine/ads/ad_sdk.h"
#include "engine/core/behaviour.h"
#include "engine/core/engine.h"

namespace game {

// Seconds before the next load after `failures` load failures in a row: 2, 4, 8, 16, 32, then
// 64 for every further failure (1 for none or a negative count).
double AdRetryDelay(int failures);

// A failed load: counts one more failure in a row in `failures` and calls `load` (the screen's
// own load operation) once after AdRetryDelay of the new count, as a timer of `screen`.
void RetryLoadAfterBackoff(engine::Behaviour& screen, int& failures, std::function<void()> load);

// Creates the banner of `unit` at the top centre on `colour`, shows it at once and registers
// its six handlers, `on_loaded` for the loaded event.
void SetUpBanner(engine::Behaviour& screen, const std::string& unit, engine::AdColour colour,
                 std::function<void(const engine::AdInfoEvent&)> on_loaded);

// Registers a do-nothing SDK-initialised handler owned by `screen`, sets the SDK key from the
// build settings and asks the SDK to initialise (harmless when it already has).
void StartAdSdk(engine::Behaviour& screen);

// The six handlers of a banner or MREC view, owned by `owner`: `on_loaded` for the loaded
// event (nothing when empty) and handlers that do nothing for the other five.
void ConnectViewEvents(engine::AdViewEvents& events, engine::Behaviour& owner,
                       std::function<void(const engine::AdInfoEvent&)> on_loaded = {});

// Registers the screen's six interstitial handlers. `Screen` has the public operations
// OnInterstitialLoadedEvent, OnInterstitialLoadFailedEvent, OnInterstitialDisplayedEvent,
// OnInterstitialAdFailedToDisplayEvent, OnInterstitialClickedEvent, OnInterstitialHiddenEvent.
template <class Screen>
void ConnectInterstitialEvents(Screen& screen) {
  engine::InterstitialEvents& events = screen.engine().ads().events().interstitial;
  const auto& owner = screen.life_token();
  Screen* s = &screen;
  events.loaded.Add(owner, [s](const engine::AdInfoEvent& e) { s->OnInterstitialLoadedEvent(e); });
  events.load_failed.Add(
      owner, [s](const engine::AdLoadFailedEvent& e) { s->OnInterstitialLoadFailedEvent(e); });
  events.displayed.Add(owner,
                       [s](const engine::AdInfoEvent& e) { s->OnInterstitialDisplayedEvent(e); });
  events.display_failed.Add(owner, [s](const engine::AdDisplayFailedEvent& e) {
    s->OnInterstitialAdFailedToDisplayEvent(e);
  });
  events.clicked.Add(owner,
                     [s](const engine::AdInfoEvent& e) { s->OnInterstitialClickedEvent(e); });
  events.hidden.Add(owner, [s](const engine::AdInfoEvent& e) { s->OnInterstitialHiddenEvent(e); });
}

// Registers the screen's eight rewarded-video handlers (OnRewardedAdLoadedEvent,
// OnRewardedAdLoadFailedEvent, OnRewardedAdDisplayedEvent, OnRewardedAdFailedToDisplayEvent,
// OnRewardedAdClickedEvent, OnRewardedAdHiddenEvent, OnRewardedAdReceivedRewardEvent,
// OnRewardedAdRevenuePaidEvent).
template <class Screen>
void ConnectRewardedEvents(Screen& screen) {
  engine::RewardedEvents& events = screen.engine().ads().events().rewarded;
  const auto& owner = screen.life_token();
  Screen* s = &screen;
  events.loaded.Add(owner, [s](const engine::AdInfoEvent& e) { s->OnRewardedAdLoadedEvent(e); });
  events.load_failed.Add(
      owner, [s](const engine::AdLoadFailedEvent& e) { s->OnRewardedAdLoadFailedEvent(e); });
  events.displayed.Add(owner,
                       [s](const engine::AdInfoEvent& e) { s->OnRewardedAdDisplayedEvent(e); });
  events.display_failed.Add(owner, [s](const engine::AdDisplayFailedEvent& e) {
    s->OnRewardedAdFailedToDisplayEvent(e);
  });
  events.clicked.Add(owner, [s](const engine::AdInfoEvent& e) { s->OnRewardedAdClickedEvent(e); });
  events.hidden.Add(owner, [s](const engine::AdInfoEvent& e) { s->OnRewardedAdHiddenEvent(e); });
  events.received_reward.Add(
      owner, [s](const engine::AdRewardEvent& e) { s->OnRewardedAdReceivedRewardEvent(e); });
  events.revenue_paid.Add(
      owner, [s](const engine::AdInfoEvent& e) { s->OnRewardedAdRevenuePaidEvent(e); });
}

}  // namespace game
