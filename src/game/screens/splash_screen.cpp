/*
 * Leads from the splash scene to the main menu by one of two paths: directly from LevelStartup, or
 * through the callback bound in the constructor.
 */
#include "game/screens/splash_screen.h"

#include "build_settings.h"
#include "engine/core/engine.h"
#include "game/ads/ad_placement.h"
#include "game/screens/scene_names.h"

namespace game {

SplashScreen::SplashScreen() : adUnitIdInterstitial(build_settings::kInterstitialUnitA) {
  interstitial_.Bind(*this, adUnitIdInterstitial, retryAttempt, a, [this](int code) {
    if (code == 1) engine().RequestLoad(kMainMenuScene);
  });
}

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
  // The 1 passed here is the code the constructor's callback compares before it loads the menu.
  if (!interstitial_.ShowFor(1)) engine().RequestLoad(kMainMenuScene);
}

}  // namespace game
