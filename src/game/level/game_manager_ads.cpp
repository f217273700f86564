// The level screen's ads: the SDK and its four formats are set up at start; the interstitial's
// close runs the action that was waiting for the ad (the placements retry failed loads).
#include "build_settings.h"
#include "engine/core/engine.h"
#include "engine/platform/platform.h"
#include "game/ads/ad_placement.h"
#include "game/level/game_manager.h"
#include "game/level/saved_progress.h"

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
    case 1:  // StartOk
      BeginPlay();
      break;
    case 2:  // Nextlevel
      level_no = AdvanceLevel(engine().prefs(), level_no);
      LeaveFor("LevelSelection");
      break;
    case 3:  // Home
      LeaveFor("Mainmenu");
      break;
    case 4:  // Restart
      LeaveFor("Loading");
      break;
    case 5:  // Rateus
      if (engine().services().platform != nullptr) {
        engine().platform().OpenLink(build_settings::kStoreUrl);
      }
      LoadInterstitial();
      break;
    case 6:  // Resume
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
