// The level screen's ads: the SDK and its four formats are set up at start; the interstitial's
// close runs the action that was waiting for the ad (the placements retry failed loads).
#include "build_settings.h"
#include "engine/core/engine.h"
#include "engine/platform/platform.h"
#include "game/ads/ad_placement.h"
#include "game/level/game_manager.h"
#include "game/level/saved_progress.h"
#include "game/screens/scene_names.h"

namespace game {

void GameManager::SetupAds() {
  StartAdSdk(*this);
  InitializeBannerAds();
  Interstitial_Ads();
  Reward_Ads();
  InitializeMRec_Ads();
}

void GameManager::InitializeBannerAds() {
  SetUpBanner(*this, bannerAdUnitId, newColor,
              [this](const engine::AdInfoEvent& e) { OnBannerAdLoadedEvent(e); });
}

void GameManager::InitializeMRec_Ads() {
  mrec_.Create(*this, MrecAdUnitId, MrecPanel.get());
}

void GameManager::OnDestroyed() {
  mrec_.Leave();
}

void GameManager::RunPendingAction(int code) {
  switch (code) {
    case kAfterStartOk:
      BeginPlay();
      break;
    case kAfterNextlevel:
      level_no = AdvanceLevel(engine().prefs(), level_no);
      LeaveFor(kLevelSelectionScene);
      break;
    case kAfterHome:
      LeaveFor(kMainMenuScene);
      break;
    case kAfterRestart:
      LeaveFor(kLoadingScene);
      break;
    case kAfterRateus:
      if (engine().services().platform != nullptr) {
        engine().platform().OpenLink(build_settings::kStoreUrl);
      }
      LoadInterstitial();
      break;
    case kAfterResume:
      ResumePlay();
      break;
    default:
      break;
  }
}

// --- Banner -----------------------------------------------------------------------------------

void GameManager::OnBannerAdLoadedEvent(const engine::AdInfoEvent& /*e*/) {
  engine().ads().ShowBanner(bannerAdUnitId);
}

}  // namespace game
