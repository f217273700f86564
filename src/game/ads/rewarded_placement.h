// A screen's rewarded video: the load requests, the retry of failed loads with the capped
// backoff, and the placement that shows a ready video and pays its reward 2 s later, or opens
// the screen's missing-video dialog and asks for a new load.
//
// The pay rules, the same for every screen that pays:
//   - a video that cannot be shown pays nothing, and the screen says no video is ready;
//   - a video pays exactly once; the reward does not wait for the received-reward event;
//   - where the reward `waits_for_display` (the shop's coins), it is paid only once the video
//     was displayed: 2 s after the show, or at the displayed event if that comes later; and a
//     displayed video still pays through `keep_on_leave` when the screen goes first. Otherwise
//     (the level skip) it is paid 2 s after the show unless the video failed to show by then.
//
// As with InterstitialPlacement, the unit setting and the retry counter stay in the screen's
// fields under the game's names (`adUnitIdReward`, `retryAttemptReward`), and so does the
// screen's pending-action code when a video on screen sets one (the shop's 3).
#pragma once

#include <functional>
#include <string>

#include "engine/ads/ad_sdk.h"
#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "game/ads/ad_placement.h"

namespace game {

class RewardedPlacement {
 public:
  static constexpr double kRewardDelay = 2.0;  // seconds from the show to the reward

  struct Reward {
    std::function<void()> pay;            // the reward, once per shown video
    std::function<void()> not_shown;      // no video ready, or it could not be shown
    std::function<void()> keep_on_leave;  // the screen goes with a displayed video unpaid
    bool waits_for_display = false;
    int* pending_code = nullptr;  // set to `showing_code` while a video is up (none: nullptr)
    int showing_code = 0;
  };

  // `screen` owns the timers and the reward's routine; `unit` and `retry_attempt` are its
  // fields.
  void Bind(engine::Behaviour& screen, const std::string& unit, int& retry_attempt, Reward reward);

  // A load request for the unit (the screen's LoadRewardedAd).
  void Load();
  // The placement: shows a ready video and starts the reward's wait, or, with none ready, runs
  // `not_shown` and requests a load.
  void Offer();
  // The screen is going (call from its OnDestroyed): a displayed, unpaid video keeps its reward.
  void Leave();

  // The SDK's events.
  void OnLoaded();         // the failures in a row start again from 0
  void OnLoadFailed();     // one more failure; the next load after AdRetryDelay of the count
  void OnDisplayed();      // a reward that waited for it is paid now
  void OnDisplayFailed();  // the video of Offer pays nothing; a new load at once
  void OnHidden();         // the video is no longer on screen

 private:
  // The video of Offer, from its show until it is paid or failed to show.
  struct Video {
    bool pending = false;  // shown and not yet paid or failed
    bool displayed = false;
    bool due = false;  // the delay has passed before the displayed event came
  };
  engine::Routine PayAfterDelay();
  // Whether the video of Offer counts as shown: displayed, where the reward waits for that.
  bool Shown() const { return !reward_.waits_for_display || video_.displayed; }
  void Pay();
  void ClearPendingCode();

  engine::Behaviour* screen_ = nullptr;
  const std::string* unit_ = nullptr;
  int* retry_attempt_ = nullptr;
  Reward reward_;
  Video video_;
};

// The rewarded-video operations and handlers of a screen, under the game's names. `Screen`
// derives from this and binds `rewarded_` in its constructor.
template <class Screen>
class RewardedHandlers {
 public:
  // Registers the eight handlers below with the SDK, then requests the first load.
  void Reward_Ads() {
    ConnectRewardedEvents(static_cast<Screen&>(*this));
    LoadRewardedAd();
  }
  void LoadRewardedAd() { rewarded_.Load(); }

  void OnRewardedAdLoadedEvent(const engine::AdInfoEvent& /*e*/) { rewarded_.OnLoaded(); }
  void OnRewardedAdLoadFailedEvent(const engine::AdLoadFailedEvent& /*e*/) {
    rewarded_.OnLoadFailed();
  }
  void OnRewardedAdDisplayedEvent(const engine::AdInfoEvent& /*e*/) { rewarded_.OnDisplayed(); }
  void OnRewardedAdFailedToDisplayEvent(const engine::AdDisplayFailedEvent& /*e*/) {
    rewarded_.OnDisplayFailed();
  }
  void OnRewardedAdClickedEvent(const engine::AdInfoEvent& /*e*/) {}
  void OnRewardedAdHiddenEvent(const engine::AdInfoEvent& /*e*/) { rewarded_.OnHidden(); }
  // The reward comes from the placement's delay alone, whether or not the video was watched to
  // its end.
  void OnRewardedAdReceivedRewardEvent(const engine::AdRewardEvent& /*e*/) {}
  void OnRewardedAdRevenuePaidEvent(const engine::AdInfoEvent& /*e*/) {}

 protected:
  RewardedPlacement rewarded_;
};

}  // namespace game
