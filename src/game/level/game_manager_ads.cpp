// The level screen's ads: the SDK and its four formats are set up at start; interstitial and
// rewarded loads are retried with a capped backoff; the interstitial-closed handler runs the
// action that was waiting for the ad.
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

void GameManager::Interstitial_Ads() {
  ConnectInterstitialEvents(*this);
  LoadInterstitial();
}

void GameManager::Reward_Ads() {
  ConnectRewardedEvents(*this);
  LoadRewardedAd();
}

void GameManager::InitializeMRec_Ads() {
  mrec_.Create(*this, MrecAdUnitId, MrecPanel.get());
}

void GameManager::OnDestroyed() {
  mrec_.Leave();
}

void GameManager::LoadInterstitial() {
  engine().ads().LoadInterstitial(adUnitIdInterstitial);
}

void GameManager::LoadRewardedAd() {
  engine().ads().LoadRewardedAd(adUnitIdReward);
}

// --- Interstitial events ----------------------------------------------------------------------

void GameManager::OnInterstitialLoadedEvent(const engine::AdInfoEvent& /*e*/) {
  retryAttemptInterstitial = 0;
}

void GameManager::OnInterstitialLoadFailedEvent(const engine::AdLoadFailedEvent& /*e*/) {
  RetryLoadAfterBackoff(*this, retryAttemptInterstitial, [this] { LoadInterstitial(); });
}

void GameManager::OnInterstitialDisplayedEvent(const engine::AdInfoEvent& /*e*/) {}

void GameManager::OnInterstitialAdFailedToDisplayEvent(const engine::AdDisplayFailedEvent& /*e*/) {
  LoadInterstitial();
}

void GameManager::OnInterstitialClickedEvent(const engine::AdInfoEvent& /*e*/) {}

void GameManager::OnInterstitialHiddenEvent(const engine::AdInfoEvent& /*e*/) {
  switch (d) {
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
  d = 0;
}

// --- Rewarded events --------------------------------------------------------------------------

void GameManager::OnRewardedAdLoadedEvent(const engine::AdInfoEvent& /*e*/) {
  retryAttemptReward = 0;
}

void GameManager::OnRewardedAdLoadFailedEvent(const engine::AdLoadFailedEvent& /*e*/) {
  RetryLoadAfterBackoff(*this, retryAttemptReward, [this] { LoadRewardedAd(); });
}

void GameManager::OnRewardedAdDisplayedEvent(const engine::AdInfoEvent& /*e*/) {}

// A skip video that could not be shown skips nothing: the no-video panel says so.
void GameManager::OnRewardedAdFailedToDisplayEvent(const engine::AdDisplayFailedEvent& /*e*/) {
  if (skip_video_pending_) {
    skip_video_pending_ = false;
    if (Video) Video->SetActive(false);
    if (VideoNot) VideoNot->SetActive(true);
  }
  LoadRewardedAd();
}

void GameManager::OnRewardedAdClickedEvent(const engine::AdInfoEvent& /*e*/) {}

// The skip is granted by LevelLeave alone; closing the video changes nothing.
void GameManager::OnRewardedAdHiddenEvent(const engine::AdInfoEvent& /*e*/) {}

void GameManager::OnRewardedAdReceivedRewardEvent(const engine::AdRewardEvent& /*e*/) {}

void GameManager::OnRewardedAdRevenuePaidEvent(const engine::AdInfoEvent& /*e*/) {}

// --- Banner -----------------------------------------------------------------------------------

void GameManager::OnBannerAdLoadedEvent(const engine::AdInfoEvent& /*e*/) {
  engine().ads().ShowBanner(bannerAdUnitId);
}

}  // namespace game
