/*
 * Runs a timer and an ad load side by side and leaves for the main menu once the timer ends.
 * Start-up connects the ad events and requests a load first, which gives the ad the whole wait to
 * arrive. If an ad is then shown, the scene change passes to the event handlers, and the static
 * pending code tells them that the menu is due.
 */
#include "game/screens/splash_screen.h"

#include "build_settings.h"
#include "engine/core/engine.h"
#include "game/ads/ad_placement.h"

namespace game {

SplashScreen::SplashScreen() : adUnitIdInterstitial(build_settings::kInterstitialUnitA) {}

void SplashScreen::OnStarted() {
  StartAdSdk(*this);
  Interstitial_Ads();
  StartRoutine(LevelStart());
}

engine::Routine SplashScreen::LevelStart() {
  co_await engine::Wait(kStepSeconds);
  StartRoutine(LevelStartup());
}

engine::Routine SplashScreen::LevelStartup() {
  co_await engine::Wait(kStepSeconds);
  engine::AdSdk& ads = engine().ads();
  // Readiness is tested once, after 5 s in all; an ad that loads later is not waited for.
  if (ads.IsInterstitialReady(adUnitIdInterstitial)) {
    ads.ShowInterstitial(adUnitIdInterstitial);
    a = 1;
  } else {
    engine().RequestLoad("Mainmenu");
  }
}

void SplashScreen::Interstitial_Ads() {
  ConnectInterstitialEvents(*this);
  LoadInterstitial();
}

void SplashScreen::LoadInterstitial() {
  engine().ads().LoadInterstitial(adUnitIdInterstitial);
}

void SplashScreen::ShowInterstitial() {
  engine::AdSdk& ads = engine().ads();
  if (ads.IsInterstitialReady(adUnitIdInterstitial)) ads.ShowInterstitial(adUnitIdInterstitial);
}

void SplashScreen::OnInterstitialLoadedEvent(const engine::AdInfoEvent& /*e*/) {
  retryAttempt = 0;
}

void SplashScreen::OnInterstitialLoadFailedEvent(const engine::AdLoadFailedEvent& /*e*/) {
  RetryLoadAfterBackoff(*this, retryAttempt, [this] { LoadInterstitial(); });
}

void SplashScreen::OnInterstitialDisplayedEvent(const engine::AdInfoEvent& /*e*/) {}

void SplashScreen::OnInterstitialAdFailedToDisplayEvent(const engine::AdDisplayFailedEvent& /*e*/) {
  LoadInterstitial();
  if (a == 1) {
    a = 0;
    engine().RequestLoad("Mainmenu");
  }
}

void SplashScreen::OnInterstitialClickedEvent(const engine::AdInfoEvent& /*e*/) {}

void SplashScreen::OnInterstitialHiddenEvent(const engine::AdInfoEvent& /*e*/) {
  // ShowInterstitial does not set the code, so closing an ad shown that way does not by itself
  // change the scene.
  if (a == 1) engine().RequestLoad("Mainmenu");
  a = 0;
}

}  // namespace game
