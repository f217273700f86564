/*
 * Ad calls that screens share: banner creation, SDK start, event hookup and the delayed retry of a
 * failed load. Handlers are registered under a screen's life token and the retry is a timer of the
 * screen, so both depend on the screen that asked. SetUpBanner hands its callback on to
 * ConnectViewEvents.
 */
#include "game/ads/ad_placement.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "build_settings.h"

namespace game {

double AdRetryDelay(int failures) {
  // The exponent is held to 0..6: 3 failures give 2^3 = 8 seconds, 9 give 2^6 = 64.
  return std::pow(2.0, std::min(6, std::max(failures, 0)));
}

void RetryLoadAfterBackoff(engine::Behaviour& screen, int& failures, std::function<void()> load) {
  // Counted before the delay is worked out, so a first failure waits 2 seconds, not 1.
  failures = failures + 1;
  screen.CallAfter(AdRetryDelay(failures), std::move(load));
}

void SetUpBanner(engine::Behaviour& screen, const std::string& unit, engine::AdColour colour,
                 std::function<void(const engine::AdInfoEvent&)> on_loaded) {
  engine::AdSdk& ads = screen.engine().ads();
  ads.CreateBanner(unit, engine::AdPosition::kTopCentre);
  ads.SetBannerBackgroundColour(unit, colour);
  ads.ShowBanner(unit);
  ConnectViewEvents(ads.events().banner, screen, std::move(on_loaded));
}

void StartAdSdk(engine::Behaviour& screen) {
  engine::AdSdk& ads = screen.engine().ads();
  ads.events().sdk_initialised.Add(screen.life_token(), [](const engine::SdkInitialisedEvent&) {});
  ads.SetSdkKey(build_settings::kAdSdkKey);
  ads.Initialise();
}

void ConnectViewEvents(engine::AdViewEvents& events, engine::Behaviour& owner,
                       std::function<void(const engine::AdInfoEvent&)> on_loaded) {
  const auto& token = owner.life_token();
  // Calling an empty std::function throws std::bad_function_call, so an empty `on_loaded` is
  // replaced by a handler that does nothing.
  if (on_loaded) {
    events.loaded.Add(token, std::move(on_loaded));
  } else {
    events.loaded.Add(token, [](const engine::AdInfoEvent&) {});
  }
  events.load_failed.Add(token, [](const engine::AdLoadFailedEvent&) {});
  events.clicked.Add(token, [](const engine::AdInfoEvent&) {});
  events.revenue_paid.Add(token, [](const engine::AdInfoEvent&) {});
  events.expanded.Add(token, [](const engine::AdInfoEvent&) {});
  events.collapsed.Add(token, [](const engine::AdInfoEvent&) {});
}

}  // namespace game
