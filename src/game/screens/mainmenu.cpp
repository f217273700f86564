#include "game/screens/mainmenu.h"

#include "build_settings.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "game/ads/ad_placement.h"
#include "game/ads/share_and_rate.h"
#include "game/level/saved_progress.h"
#include "game/screens/level_selection.h"
#include "game/screens/scene_names.h"
#include "game/screens/screen_sound.h"
#include "game/screens/settings_menu.h"

namespace game {

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void SetClickable(const engine::Ref<engine::SceneObject>& object, bool clickable) {
  if (!object) return;
  if (auto* button = object->Get<engine::Button>()) button->interactable = clickable;
}

}  // namespace

Mainmenu::Mainmenu()
    : adUnitIdInterstitial(build_settings::kInterstitialUnitB),
      MrecAdUnitId(build_settings::kMrecUnit) {
  interstitial_.Bind(*this, adUnitIdInterstitial, retryAttempt, a,
                     [this](int code) { RunPendingAction(code); });
}

void Mainmenu::OnStarted() {
  audio = object().Get<engine::AudioSource>();
  if (audio) audio->set_volume(1.0f);
  levelselection = scene().FindFirst<LevelSelection>();
  SetActive(Exit, false);
  SetActive(RateUs, false);
  SetActive(ResetDialog, false);
  SetActive(ResetNotice, false);
  StartAdSdk(*this);
  Interstitial_Ads();
  InitializeMRec_Ads();
  StartRoutine(ButtonsUp());
}

// The back key asks to leave, as the exit button does; on the exit dialog it is that dialog's
// No, and on the rate-us dialog its no button (on to the exit dialog), so the back key never
// opens one dialog over another.
void Mainmenu::OnFrame() {
  engine::Input* input = engine().services().input;
  // While the settings screen is over the menu, the back key is its own.
  if (SettingsMenu::OpenIn(scene())) return;
  if (input == nullptr || !input->KeyPressed("Escape")) return;
  if (ResetDialog && ResetDialog->active_self()) {
    NoReset();
  } else if (Exit && Exit->active_self()) {
    No();
  } else if (RateUs && RateUs->active_self()) {
    RateusNo();
  } else if (CanQuit()) {
    RateusExit();
  }
}

bool Mainmenu::CanQuit() {
  // A browser page cannot close itself: there is no Exit there, and the back key leaves the
  // menu as it is.
  const engine::Platform* platform = engine().services().platform;
  return platform == nullptr || platform->can_quit();
}

engine::Routine Mainmenu::ButtonsUp() {
  co_await engine::Wait(kFirstButtons);
  for (const engine::Ref<engine::SceneObject>& b :
       {ShareButton, MoreButton, TwitterButton, ResetButton, YoutubeButton, ExitButton, FbButton,
        RateusButton}) {
    if (b == ExitButton && !CanQuit()) continue;
    SetActive(b, true);
  }
  co_await engine::Wait(kPlayButton);
  SetActive(PlayButton, true);
  if (PlayButton) {
    if (auto* animator = PlayButton->Get<engine::Animator>()) animator->set_enabled(true);
  }
  co_await engine::Wait(kClickable);
  // The back key may have opened the exit path before the buttons were up: they then stay
  // unclickable until the exit dialog's No.
  const bool dialog_open = (RateUs && RateUs->active_self()) || (Exit && Exit->active_self()) ||
                           (ResetDialog && ResetDialog->active_self());
  if (!dialog_open) SetButtonsClickable(true);
}

void Mainmenu::SetButtonsClickable(bool clickable) {
  for (const engine::Ref<engine::SceneObject>& b :
       {FbButton, RateusButton, ShareButton, MoreButton, TwitterButton, ResetButton, YoutubeButton,
        ExitButton, PlayButton}) {
    SetClickable(b, clickable);
  }
}

// --- The interstitial placements ----------------------------------------------------------------

void Mainmenu::Placement(int code) {
  Play_ButtonClickSound();
  if (interstitial_.ShowFor(code)) return;
  RunAction(code);
  LoadInterstitial();
}

void Mainmenu::RunPendingAction(int code) {
  RunAction(code);
  if (code >= 2 && code <= 6) LoadInterstitial();
}

void Mainmenu::RunAction(int code) {
  switch (code) {
    case 1:
      engine().RequestLoad(kShopScene);
      break;
    case 2:
      OpenOutsideLink(engine(), OutsideLink::kFacebook);
      break;
    case 3:
      OpenOutsideLink(engine(), OutsideLink::kYoutube);
      break;
    case 4:
      OpenOutsideLink(engine(), OutsideLink::kTwitter);
      break;
    case 5:
      OpenOutsideLink(engine(), OutsideLink::kMoreGames);
      break;
    case 6:
      OpenOutsideLink(engine(), OutsideLink::kStorePage);
      break;
    case 7:
      ShowRateUs();
      break;
    case 8:
      if (engine().services().platform != nullptr) {
        engine().platform().Quit();
      } else {
        engine().RequestQuit();
      }
      break;
    default:
      break;
  }
}

void Mainmenu::Play() {
  Placement(1);
}

void Mainmenu::Facebook() {
  Placement(2);
}

void Mainmenu::Youtube() {
  Placement(3);
}

void Mainmenu::Twitter() {
  Placement(4);
}

void Mainmenu::Moregames() {
  Placement(5);
}

// Goes straight to the store page with code 6; the rate-us dialog belongs to RateusExit and code
// 7.
void Mainmenu::Rateus() {
  Placement(6);
}

void Mainmenu::RateusExit() {
  Placement(7);
}

void Mainmenu::Yes() {
  Placement(8);
}

// The buttons are locked here for the whole leaving path: RateusNo swaps the dialogs without
// unlocking them, and No makes them clickable again.
void Mainmenu::ShowRateUs() {
  SetActive(RateUs, true);
  SetButtonsClickable(false);
  mrec_.Show();
}

// --- The other buttons --------------------------------------------------------------------------

void Mainmenu::Share() {
  Play_ButtonClickSound();
  // Without a platform there is no bridge to share through, so the press makes its click sound and
  // ends.
  if (engine().services().platform == nullptr) return;
  ShareThroughBridge(engine().platform().bridge(), ShareText());
}

void Mainmenu::RateusNo() {
  Play_ButtonClickSound();
  SetActive(RateUs, false);
  SetActive(Exit, true);
}

// Back on the menu, the medium rectangle of the exit path goes with its dialogs: it would stand
// over the menu's rex and by its Play.
void Mainmenu::No() {
  Play_ButtonClickSound();
  SetActive(Exit, false);
  SetButtonsClickable(true);
  mrec_.Hide();
}

// A reset cannot be undone, so the button only asks; the menu waits behind the question.
void Mainmenu::AskReset() {
  Play_ButtonClickSound();
  if (!ResetDialog) {
    Reset();
    return;
  }
  SetActive(ResetNotice, false);
  SetActive(ResetDialog, true);
  SetButtonsClickable(false);
}

void Mainmenu::Reset() {
  Play_ButtonClickSound();
  ResetProgress(engine().prefs());
  if (levelselection && levelselection->Container) {
    LockLevelButtons(*levelselection->Container, levelselection->totallevel,
                     levelselection->levellock);
  }
  if (ResetDialog && ResetDialog->active_self()) {
    SetActive(ResetDialog, false);
    SetButtonsClickable(true);
  }
  // The player sees that it happened.
  if (ResetNotice) {
    SetActive(ResetNotice, true);
    StartRoutine(HideResetNotice());
  }
}

void Mainmenu::NoReset() {
  Play_ButtonClickSound();
  SetActive(ResetDialog, false);
  SetButtonsClickable(true);
}

engine::Routine Mainmenu::HideResetNotice() {
  co_await engine::Wait(kResetNoticeSeconds);
  SetActive(ResetNotice, false);
}

void Mainmenu::SoundPlay() {
  Play_ButtonClickSound();
  SoundOn(*this);
}

void Mainmenu::SoundStop() {
  Play_ButtonClickSound();
  SoundOff(*this);
}

void Mainmenu::HideMrecAds() {
  mrec_.Hide();
}

void Mainmenu::Play_ButtonClickSound() {
  PlayClickSound(*this, Clicksound);
}

// --- Ads ----------------------------------------------------------------------------------------

void Mainmenu::InitializeMRec_Ads() {
  mrec_.Create(*this, MrecAdUnitId, MrecPanel.get());
}

void Mainmenu::OnDestroyed() {
  mrec_.Leave();
}

}  // namespace game
