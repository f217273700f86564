#include "game/screens/in_app_purchase.h"

#include <climits>
#include <cstdint>

#include "build_settings.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "game/ads/ad_placement.h"
#include "game/level/saved_progress.h"
#include "game/screens/scene_names.h"
#include "game/screens/screen_sound.h"

namespace game {

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// What one row of the browsing table does to a control.
enum class Show : uint8_t { kKeep, kShow, kHide };

void Apply(const engine::Ref<engine::SceneObject>& object, Show show) {
  if (show != Show::kKeep) SetActive(object, show == Show::kShow);
}

struct BrowseRow {
  Show unlock;
  Show play;
  Show next;
  Show back;
  Show tag;
  int price;  // 0: Playerprice and the tag's text stay as they are
};

constexpr Show K = Show::kKeep;
constexpr Show S = Show::kShow;
constexpr Show H = Show::kHide;
constexpr int kPrice1 = InAppurchase::kPrice1;
constexpr int kPrice2 = InAppurchase::kPrice2;

// The browsing table, by handler, character index (0 to 2) and ownership (not owned, owned).
// Character 0 is always playable: both of its columns are the same row.
//                                   unlock play next back tag  price
constexpr BrowseRow kNextRows[3][2] = {
    {{H, S, S, H, H, 0}, {H, S, S, H, H, 0}},
    {{S, H, K, S, S, kPrice1}, {K, S, K, S, H, 0}},
    {{S, H, H, K, S, kPrice2}, {H, S, H, K, H, 0}},
};
constexpr BrowseRow kBackRows[3][2] = {
    {{H, S, S, H, H, 0}, {H, S, S, H, H, 0}},
    {{S, H, S, S, K, kPrice1}, {H, S, S, S, H, 0}},
    {{S, H, K, K, K, kPrice2}, {H, S, K, K, H, 0}},
};

// balance - price, kept within the range of an int.
int Subtract(int balance, int price) {
  const long long rest = static_cast<long long>(balance) - price;
  if (rest > INT_MAX) return INT_MAX;
  if (rest < INT_MIN) return INT_MIN;
  return static_cast<int>(rest);
}

}  // namespace

InAppurchase::InAppurchase()
    : adUnitIdInterstitial(build_settings::kInterstitialUnitB),
      bannerAdUnitId(build_settings::kBannerUnit),
      adUnitIdReward(build_settings::kRewardedUnit),
      MrecAdUnitId(build_settings::kMrecUnit) {
  interstitial_.Bind(*this, adUnitIdInterstitial, retryAttemptInterstitial, b,
                     [this](int code) { RunPendingAction(code); });
  // The video of WatchVideo pays only once it has been displayed, exactly once, even when the
  // shop is left first; one that fails to show says that no video is ready.
  rewarded_.Bind(*this, adUnitIdReward, retryAttemptReward,
                 {.pay = [this] { PayVideoCoins(); },
                  .not_shown = [this] { NoVideoDialog(); },
                  .keep_on_leave =
                      [this] {
                        engine::PreferenceStore& prefs = engine().prefs();
                        prefs.SetInt(kTotalScoreKey,
                                     AddCoins(prefs.GetInt(kTotalScoreKey), kVideoCoins));
                      },
                  .waits_for_display = true,
                  .pending_code = &b,
                  .showing_code = 3});
}

void InAppurchase::OnStarted() {
  count = 0;
  audio = object().Get<engine::AudioSource>();
  if (audio) audio->set_volume(1.0f);
  engine::PreferenceStore& prefs = engine().prefs();
  StoreBalance(prefs.GetInt(kTotalScoreKey));
  purchase1 = prefs.GetInt(CarKey(0));
  purchase2 = prefs.GetInt(CarKey(1));
  purchase3 = prefs.GetInt(CarKey(2));
  for (const engine::Ref<engine::SceneObject>& o :
       {Unlock, Notenoughcoins, Watchvideo, Backbutton, Unlockbutton}) {
    SetActive(o, false);
  }
  for (const engine::Ref<engine::SceneObject>& model : Player) SetActive(model, false);
  if (!Player.empty()) SetActive(Player[0], true);

  StartAdSdk(*this);
  InitializeBannerAds();
  Interstitial_Ads();
  Reward_Ads();
  InitializeMRec_Ads();
}

// The back key (Escape, gamepad B) closes the dialog that is up, as its cancel button does;
// with none up it goes back to the main menu, and the shop's banner goes with the shop.
void InAppurchase::OnFrame() {
  const engine::Input* input = engine().services().input;
  if (input == nullptr || !input->KeyPressed("Escape")) return;
  const auto open = [](const engine::Ref<engine::SceneObject>& o) { return o && o->active_self(); };
  if (open(Notenoughcoins)) {
    Ok();
  } else if (open(Unlock) || open(Watchvideo)) {
    No();
  } else {
    engine().RequestLoad(kMainMenuScene);
    engine().ads().HideBanner(bannerAdUnitId);
  }
}

void InAppurchase::StoreBalance(int value) {
  engine::PreferenceStore& prefs = engine().prefs();
  prefs.SetInt(kTotalScoreKey, value);
  totalscore = prefs.GetInt(kTotalScoreKey);
  if (TotalscoreText) TotalscoreText->text = std::to_string(totalscore);
}

int InAppurchase::OwnershipFlag(int index) const {
  switch (index) {
    case 0:
      return purchase1;
    case 1:
      return purchase2;
    case 2:
      return purchase3;
    case 3:
      return purchase4;
    default:
      return 0;
  }
}

void InAppurchase::SetOwnershipFlag(int index, int value) {
  switch (index) {
    case 0:
      purchase1 = value;
      break;
    case 1:
      purchase2 = value;
      break;
    case 2:
      purchase3 = value;
      break;
    case 3:
      purchase4 = value;
      break;
    default:
      break;
  }
}

// --- Browsing -----------------------------------------------------------------------------------

void InAppurchase::NextPlayer() {
  Play_ButtonClickSound();
  if (q < last_index()) {
    SetActive(Player[static_cast<size_t>(q)], false);
    q = q + 1;
    SetActive(Player[static_cast<size_t>(q)], true);
    count = count + 1;
  }
  ApplyBrowseRow(true);
}

void InAppurchase::BackPlayer() {
  Play_ButtonClickSound();
  if (q > 0 && q <= last_index()) {
    SetActive(Player[static_cast<size_t>(q)], false);
    q = q - 1;
    SetActive(Player[static_cast<size_t>(q)], true);
    count = count - 1;
  }
  ApplyBrowseRow(false);
}

void InAppurchase::ApplyBrowseRow(bool next) {
  if (count < 0 || count > 2) return;
  int column = 0;
  if (count > 0) {
    // Only the purchase marker 1 is owned: any other stored value (a damaged or edited store)
    // is a character still to buy, never one to play.
    column = OwnershipFlag(count) == 1 ? 1 : 0;
  }
  const BrowseRow& row = (next ? kNextRows : kBackRows)[count][column];
  Apply(Unlockbutton, row.unlock);
  Apply(Playbutton, row.play);
  Apply(Nextbutton, row.next);
  Apply(Backbutton, row.back);
  Apply(Pricebutton, row.tag);
  if (row.price != 0) {
    Playerprice = row.price;
    if (PlayerpriceText) PlayerpriceText->text = std::to_string(Playerprice);
  }
}

void InAppurchase::RestoreBrowseButtons() {
  SetActive(Backbutton, true);
  if (count > 0 && count < last_index()) SetActive(Nextbutton, true);
}

void InAppurchase::ShowBrowseButtonsAfterDialog() {
  SetActive(Nextbutton, count < last_index());
  SetActive(Backbutton, true);
}

// --- Buying -------------------------------------------------------------------------------------

void InAppurchase::UnLock() {
  Play_ButtonClickSound();
  if (interstitial_.ShowFor(2)) return;
  BuyDialog();
  LoadInterstitial();
}

// The free character opens no dialog, so the controls stay as they are: hiding them with no
// dialog to bring them back would leave the player nothing to press.
void InAppurchase::BuyDialog() {
  if (count == 0) {
    if (PlayerpriceText) PlayerpriceText->text = "Free";
    return;
  }
  const bool affordable = count >= 1 && count <= 3 && totalscore >= Playerprice;
  SetActive(affordable ? Unlock : Watchvideo, true);
  SetActive(MainCanvas, false);
  SetActive(Nextbutton, false);
  SetActive(Backbutton, false);
  mrec_.Show();
}

void InAppurchase::UnLockCars() {
  Play_ButtonClickSound();
  engine::PreferenceStore& prefs = engine().prefs();
  // The character and its price are saved together: a kill leaves both or neither.
  const engine::PreferenceStore::Batch purchase(prefs);
  if (count >= 1 && count <= 3 && totalscore >= Playerprice) {
    prefs.SetInt(CarKey(count), p);
    prefs.SetInt(kTotalScoreKey, Subtract(totalscore, Playerprice));
    SetOwnershipFlag(count, prefs.GetInt(CarKey(count)));
    totalscore = prefs.GetInt(kTotalScoreKey);
    if (TotalscoreText) TotalscoreText->text = std::to_string(totalscore);
    SetActive(Playbutton, true);
    SetActive(Unlockbutton, false);
    SetActive(Unlock, false);
    // The character is the player's now: its price is no longer asked.
    SetActive(Pricebutton, false);
  }
  StoreBalance(totalscore);
  SetActive(MainCanvas, true);
  ShowBrowseButtonsAfterDialog();
  mrec_.Hide();
}

// --- Coins for a video --------------------------------------------------------------------------

void InAppurchase::WatchVideo() {
  Play_ButtonClickSound();
  rewarded_.Offer();
}

// The dialog covers the screen, so the main controls stay hidden behind it until its OK brings
// them back: controls left live behind a dialog could be pressed through its edges or reached
// by the keyboard's focus.
void InAppurchase::NoVideoDialog() {
  StoreBalance(totalscore);
  SetActive(Watchvideo, false);
  SetActive(Notenoughcoins, true);
  mrec_.Show();
}

void InAppurchase::PayVideoCoins() {
  mrec_.Hide();
  StoreBalance(AddCoins(totalscore, kVideoCoins));
  SetActive(Watchvideo, false);
  SetActive(MainCanvas, true);
  RestoreBrowseButtons();
}

// Leaving the shop before the 2 s are up keeps the coins of a video that was shown.
void InAppurchase::OnDestroyed() {
  mrec_.Leave();
  rewarded_.Leave();
}

// --- Dialog closers -----------------------------------------------------------------------------
// The medium rectangle comes with a dialog and goes with it: left up, it stands over the
// character on display, and its own call to action over where Play and Unlock stand.

void InAppurchase::No() {
  Play_ButtonClickSound();
  mrec_.Hide();
  SetActive(Unlock, false);
  SetActive(Watchvideo, false);
  SetActive(Notenoughcoins, false);
  SetActive(MainCanvas, true);
  RestoreBrowseButtons();
}

void InAppurchase::NoWatchVideo() {
  Play_ButtonClickSound();
  mrec_.Hide();
  SetActive(Watchvideo, false);
  SetActive(MainCanvas, true);
  RestoreBrowseButtons();
}

void InAppurchase::Ok() {
  Play_ButtonClickSound();
  mrec_.Hide();
  SetActive(MainCanvas, true);
  ShowBrowseButtonsAfterDialog();
  SetActive(Notenoughcoins, false);
  SetActive(Watchvideo, false);
}

// --- Leaving ------------------------------------------------------------------------------------

void InAppurchase::Play() {
  Play_ButtonClickSound();
  if (interstitial_.ShowFor(1)) return;
  engine().RequestLoad(kLevelSelectionScene);
}

void InAppurchase::HideMrecAds() {
  mrec_.Hide();
}

void InAppurchase::Play_ButtonClickSound() {
  PlayClickSound(*this, Clicksound);
}

// --- Ads ----------------------------------------------------------------------------------------

void InAppurchase::InitializeBannerAds() {
  SetUpBanner(*this, bannerAdUnitId, newColor,
              [this](const engine::AdInfoEvent& e) { OnBannerAdLoadedEvent(e); });
}

void InAppurchase::InitializeMRec_Ads() {
  mrec_.Create(*this, MrecAdUnitId, MrecPanel.get());
}

void InAppurchase::RunPendingAction(int code) {
  if (code == 1) {
    engine().RequestLoad(kLevelSelectionScene);
    engine().ads().HideBanner(bannerAdUnitId);
  } else if (code == 2) {
    BuyDialog();
  }
}

void InAppurchase::OnBannerAdLoadedEvent(const engine::AdInfoEvent& /*e*/) {
  engine().ads().ShowBanner(bannerAdUnitId);
}

}  // namespace game
