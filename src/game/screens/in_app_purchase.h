// The character shop's controller ("InAppurchase"). The player browses the characters on the
// display stage (one model of `Player` active at a time), buys locked ones with coins (1800
// for character 1, 3000 for character 2), earns 1500 coins with a rewarded video and goes on
// with the character on display to the level selection. The index on display when the player
// leaves is the selected character `count`, read by the level scene.
//
// Ownership lives in the preference store under "car1" to "car4" (character index + 1), the
// balance under "TotalScore". Every price is in coins; the shop sells nothing for real money.
#pragma once

#include <string>
#include <vector>

#include "engine/ads/ad_sdk.h"
#include "engine/audio/audio.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "game/ads/interstitial_placement.h"
#include "game/ads/mrec_placement.h"
#include "game/ads/rewarded_placement.h"

namespace game {

class InAppurchase : public engine::Behaviour,
                     public InterstitialHandlers<InAppurchase>,
                     public RewardedHandlers<InAppurchase> {
 public:
  InAppurchase();

  // --- Scene data ---------------------------------------------------------------------------
  // The models on the stage, by character index.
  std::vector<engine::Ref<engine::SceneObject>> Player;
  engine::Ref<engine::SceneObject> MainCanvas;  // the main controls; hidden while a dialog is up
  engine::Ref<engine::SceneObject> Unlockbutton;
  engine::Ref<engine::SceneObject> Playbutton;
  engine::Ref<engine::SceneObject> Nextbutton;
  engine::Ref<engine::SceneObject> Backbutton;
  engine::Ref<engine::SceneObject> Pricebutton;     // the price tag
  engine::Ref<engine::Text> PlayerpriceText;        // the price on the tag, or "Free"
  engine::Ref<engine::Text> TotalscoreText;         // the coin balance
  engine::Ref<engine::SceneObject> Unlock;          // confirms a purchase the player can afford
  engine::Ref<engine::SceneObject> Watchvideo;      // offers a video when the player cannot
  engine::Ref<engine::SceneObject> Notenoughcoins;  // no video was ready
  engine::Ref<engine::SceneObject> MrecPanel;       // frame behind the MREC
  engine::ClipRef Clicksound;

  // --- Set in code (Playerprice, q and p may also be given in the scene) --------------------
  int totalscore = 0;   // the balance, mirrored from "TotalScore"
  int Playerprice = 0;  // price of the character on display, set by browsing onto it
  int purchase1 = 0;    // ownership of characters 0 to 3 ("car1" to "car4"); 1 = owned
  int purchase2 = 0;
  int purchase3 = 0;
  int purchase4 = 0;
  int q = 0;  // index of the model on display
  int p = 1;  // the value a purchase stores under the ownership key
  engine::AdColour newColor{0.0f, 0.0f, 0.0f, 0.0f};  // behind the banner
  engine::Ref<engine::AudioSource> audio;             // on the same object; volume 1 at start
  std::string adUnitIdInterstitial;                   // interstitial unit B
  std::string bannerAdUnitId;
  std::string adUnitIdReward;
  std::string MrecAdUnitId;
  int retryAttemptInterstitial = 0;
  int retryAttemptReward = 0;

  // --- Statics that outlive the scene -------------------------------------------------------
  // The selected character: the index into every per-character array of the level scene.
  // 0 when the app starts and every time the shop opens.
  static inline int count = 0;
  // Pending-action code: 1 go to the level selection when the interstitial closes, 2 open the
  // buy dialog then, 3 a rewarded video is on screen; 0 nothing.
  static inline int b = 0;

  static constexpr int kPrice1 = 1800;
  static constexpr int kPrice2 = 3000;
  static constexpr int kVideoCoins = 1500;
  static constexpr double kVideoRewardDelay = RewardedPlacement::kRewardDelay;

  // --- Button handlers ----------------------------------------------------------------------
  void NextPlayer();
  void BackPlayer();
  void UnLock();
  void UnLockCars();
  void No();
  void WatchVideo();
  void NoWatchVideo();
  void Ok();
  void Play();
  void HideMrecAds();
  void Play_ButtonClickSound();

  // --- Ads (the interstitial's and the rewarded video's operations and handlers come from
  // InterstitialHandlers and RewardedHandlers) ---------------------------------------------
  void InitializeBannerAds();
  void InitializeMRec_Ads();
  void OnBannerAdLoadedEvent(const engine::AdInfoEvent& e);

 protected:
  void OnStarted() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  // The interstitial's close: on to the level selection (1) or the buy dialog (2).
  void RunPendingAction(int code);
  // Banks the 1500 coins of a rewarded video and brings the main controls back.
  void PayVideoCoins();
  // What the player sees when no video can be shown: the missing-video dialog with the MREC.
  void NoVideoDialog();
  // The buy dialog step of UnLock and of the interstitial's close.
  void BuyDialog();
  // Shows the buttons and price of the browsing table for `count` after Next or Back.
  void ApplyBrowseRow(bool next);
  // Back and Next between the ends, Back alone at either end.
  void RestoreBrowseButtons();
  // Next while another character follows, hidden on the last; Back always.
  void ShowBrowseButtonsAfterDialog();
  // Stores `value` as the balance, reads it back and shows it.
  void StoreBalance(int value);
  int OwnershipFlag(int index) const;
  void SetOwnershipFlag(int index, int value);
  int last_index() const { return static_cast<int>(Player.size()) - 1; }

  MrecPlacement mrec_;
};

}  // namespace game
