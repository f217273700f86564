// A screen's interstitial: the load requests, the retry of failed loads with the capped
// backoff, the show-or-act-now choice of every placement, and the action that waits for the ad
// to close under the screen's pending-action code.
//
// The numbers stay in the screen's own fields, under the names the game gives them, because
// scripts, dumps and tests read them there: the unit setting (`adUnitIdInterstitial`), the retry
// counter (`retryAttempt` or `retryAttemptInterstitial`) and the static pending-action code
// (`SplashScreen.a`, `Mainmenu.a`, `InAppurchase.b`, `LevelSelection.c`, `GameManager.d`). The
// placement is bound to them once, in the screen's constructor, and is the only code that
// changes them.
//
// A screen controller derives from InterstitialHandlers<Screen> (next to engine::Behaviour),
// which holds the placement and gives the screen the game's operation and handler names as thin
// forwards to it:
//
//   class Mainmenu : public engine::Behaviour, public InterstitialHandlers<Mainmenu> { ... };
//   Mainmenu::Mainmenu() {
//     interstitial_.Bind(*this, adUnitIdInterstitial, retryAttempt, a,
//                        [this](int code) { RunAction(code); });
//   }
//   if (interstitial_.ShowFor(1)) return;  // shown: the action runs when it closes
//   RunAction(1);                          // none ready: at once
#pragma once

#include <functional>
#include <string>

#include "engine/ads/ad_sdk.h"
#include "engine/core/behaviour.h"
#include "game/ads/ad_placement.h"

namespace game {

class InterstitialPlacement {
 public:
  // What the screen does when its interstitial closes with `code` pending (never 0).
  using CloseAction = std::function<void(int code)>;

  // `screen` owns the retry timers; the other three are the screen's fields named above.
  // `on_closed` runs the pending action when the ad closes, and at once when the ad that was to
  // close cannot be shown at all: the player pressed a button, and it must not go dead because
  // an ad failed.
  void Bind(engine::Behaviour& screen, const std::string& unit, int& retry_attempt,
            int& pending_code, CloseAction on_closed = {});

  // A load request for the unit (the screen's LoadInterstitial).
  void Load();
  // Shows an interstitial when one is ready (the screen's ShowInterstitial); true when it did.
  bool ShowIfReady();
  // The common placement: when an interstitial is ready, shows it and leaves `code` pending for
  // its close (true); when none is, changes nothing (false) and the caller acts at once.
  bool ShowFor(int code);

  // The SDK's events.
  void OnLoaded();         // the failures in a row start again from 0
  void OnLoadFailed();     // one more failure; the next load after AdRetryDelay of the count
  void OnDisplayFailed();  // a new load at once (the counter stays), then the pending action
  void OnHidden();         // the pending action, if any, then nothing is pending

 private:
  engine::Behaviour* screen_ = nullptr;
  const std::string* unit_ = nullptr;
  int* retry_attempt_ = nullptr;
  int* pending_code_ = nullptr;
  CloseAction on_closed_;
};

// The interstitial operations and handlers of a screen, under the game's names. `Screen`
// derives from this and binds `interstitial_` in its constructor.
template <class Screen>
class InterstitialHandlers {
 public:
  // Registers the six handlers below with the SDK, then requests the first load.
  void Interstitial_Ads() {
    ConnectInterstitialEvents(static_cast<Screen&>(*this));
    LoadInterstitial();
  }
  void LoadInterstitial() { interstitial_.Load(); }
  // Shows one if ready, else nothing; no component calls it.
  void ShowInterstitial() { interstitial_.ShowIfReady(); }

  void OnInterstitialLoadedEvent(const engine::AdInfoEvent& /*e*/) { interstitial_.OnLoaded(); }
  void OnInterstitialLoadFailedEvent(const engine::AdLoadFailedEvent& /*e*/) {
    interstitial_.OnLoadFailed();
  }
  void OnInterstitialDisplayedEvent(const engine::AdInfoEvent& /*e*/) {}
  void OnInterstitialAdFailedToDisplayEvent(const engine::AdDisplayFailedEvent& /*e*/) {
    interstitial_.OnDisplayFailed();
  }
  void OnInterstitialClickedEvent(const engine::AdInfoEvent& /*e*/) {}
  void OnInterstitialHiddenEvent(const engine::AdInfoEvent& /*e*/) { interstitial_.OnHidden(); }

 protected:
  InterstitialPlacement interstitial_;
};

}  // namespace game
