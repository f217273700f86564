// The splash screen's controller, the first scene of the app. It starts the ad SDK, waits 5 s
// in two steps of 2.5 s (LevelStart, then LevelStartup) and opens the main menu "Mainmenu":
// at once when no interstitial is ready then, otherwise when the interstitial it shows closes.
// A failed load is retried with the usual backoff.
#pragma once

#include <string>

#include "engine/ads/ad_sdk.h"
#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "game/ads/interstitial_placement.h"

namespace game {

class SplashScreen : public engine::Behaviour, public InterstitialHandlers<SplashScreen> {
 public:
  SplashScreen();

  std::string adUnitIdInterstitial;  // interstitial unit A
  int retryAttempt = 0;              // load failures in a row

  // Pending-action code: 1 while the closing interstitial is on screen (open the main menu when
  // it closes), 0 otherwise.
  static inline int a = 0;

  // The interstitial's operations and handlers come from InterstitialHandlers. When the
  // closing interstitial cannot be shown, the menu opens at once: nothing would ever close it.

  static constexpr double kStepSeconds = 2.5;

 protected:
  void OnStarted() override;

 private:
  engine::Routine LevelStart();
  engine::Routine LevelStartup();
};

}  // namespace game
