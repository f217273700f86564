// The main menu's controller ("Mainmenu"). Its nine buttons come up in sequence (eight after
// 1 s, Play 0.5 s later with its Animator switched on, all clickable 0.5 s after that). Play
// goes to the character shop; the links open the store page, the maker's games and the social
// pages; Share opens the share sheet; the exit path asks for a rating first (the RateUs dialog
// with the MREC), then confirms in the Exit dialog. Every action but Share, the sound switch,
// Reset and the dialogs' own buttons is preceded by an interstitial when one is ready; the
// pending-action code `a` then says what to run when it closes.
//
// The back key (Escape) asks to exit, as the exit button does.
#pragma once

#include <string>

#include "engine/ads/ad_sdk.h"
#include "engine/audio/audio.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "game/ads/interstitial_placement.h"
#include "game/ads/mrec_placement.h"

namespace game {

class LevelSelection;

class Mainmenu : public engine::Behaviour, public InterstitialHandlers<Mainmenu> {
 public:
  Mainmenu();

  // --- Scene data ---------------------------------------------------------------------------
  // The nine menu buttons; each carries a Button (interactable = clickable), PlayButton also
  // an Animator.
  engine::Ref<engine::SceneObject> PlayButton;
  engine::Ref<engine::SceneObject> ExitButton;
  engine::Ref<engine::SceneObject> ShareButton;
  engine::Ref<engine::SceneObject> MoreButton;
  engine::Ref<engine::SceneObject> TwitterButton;
  engine::Ref<engine::SceneObject> YoutubeButton;
  engine::Ref<engine::SceneObject> ResetButton;
  engine::Ref<engine::SceneObject> FbButton;
  engine::Ref<engine::SceneObject> RateusButton;
  engine::Ref<engine::SceneObject> RateUs;     // asks the player to rate before leaving
  engine::Ref<engine::SceneObject> Exit;       // asks the player to confirm leaving
  engine::Ref<engine::SceneObject> MrecPanel;  // frame behind the MREC
  // Asks before the level progress is reset (its yes is Reset, its no NoReset), and the
  // notice that says afterwards that it was.
  engine::Ref<engine::SceneObject> ResetDialog;
  engine::Ref<engine::SceneObject> ResetNotice;
  engine::ClipRef Clicksound;

  // --- Set in code --------------------------------------------------------------------------
  // The level-selection component of the menu scene, if it has one; Reset relocks its buttons.
  engine::Ref<LevelSelection> levelselection;
  engine::Ref<engine::AudioSource> audio;  // on the same object; volume 1 at start
  std::string adUnitIdInterstitial;        // interstitial unit B
  std::string MrecAdUnitId;
  int retryAttempt = 0;

  // Pending-action code: what to run when the interstitial this menu showed closes.
  //   1 Play (the shop)   2 Facebook   3 Youtube   4 Twitter   5 Moregames   6 Rateus
  //   7 RateusExit (the rate-us dialog)   8 Yes (quit)   0 nothing
  static inline int a = 0;

  // --- Button handlers ----------------------------------------------------------------------
  void Play();
  void Rateus();
  void Moregames();
  void Facebook();
  void Youtube();
  void Twitter();
  void Share();
  void RateusExit();
  void RateusNo();
  void Yes();
  void No();
  // The reset button: asks first. Reset itself is the question's yes.
  void AskReset();
  void Reset();
  void NoReset();
  // How long the notice after a reset stays up.
  static constexpr double kResetNoticeSeconds = 2.5;
  void SoundPlay();
  void SoundStop();
  void HideMrecAds();
  void Play_ButtonClickSound();

  // --- Ads (the interstitial's operations and handlers come from InterstitialHandlers) -------
  void InitializeMRec_Ads();

  // The button sequence: the first eight after kFirstButtons, Play kPlayButton later, all
  // clickable kClickable after that.
  static constexpr double kFirstButtons = 1.0;
  static constexpr double kPlayButton = 0.5;
  static constexpr double kClickable = 0.5;

 protected:
  void OnStarted() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  engine::Routine ButtonsUp();
  engine::Routine HideResetNotice();
  // False where the game cannot end itself (a browser page).
  bool CanQuit();
  // Click sound; then the interstitial with `code` when one is ready, or the action of `code`
  // at once followed by a new load.
  void Placement(int code);
  // The follow-up action of a pending-action code, without the load some of them request.
  void RunAction(int code);
  // The action of the code pending when the interstitial closes: the links then ask for the
  // next interstitial; the other actions leave that to the next placement or screen.
  void RunPendingAction(int code);
  // The rate-us dialog step of the exit path.
  void ShowRateUs();
  // Makes the nine buttons clickable or not, in the menu's fixed order.
  void SetButtonsClickable(bool clickable);

  MrecPlacement mrec_;
};

}  // namespace game
