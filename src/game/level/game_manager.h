// The controller of the level scene ("MainScene"). It brings the selected character into the
// chosen level, shows the level's objective, runs the countdown and the HUD (coin balance,
// timer, life bar), and turns the end-of-level flags that other components raise into the
// success panel, the fail panel or the skip offer. It banks the coins of a won level.
//
// Other components find the GameManager once and then write its public flags directly:
//   success / success_canvas   the level is won (request, and how the level ended)
//   fail / fail_canvas         the level is lost
//   timecheck                  the countdown runs while true
//   playerLife                 the life bar's fill amount is the player's life
// A component that ends the level sets the request, its record flag and clears timecheck in
// one step; the controller reacts in its next frame step.
//
// Order of work: at creation the character set-up (the level number from "Level", the chosen
// character, its portrait and minimap icon); at start the level set-up (the coin balance, the
// level catalogue, the ads); every frame the countdown and the end-of-level routines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/ad_sdk.h"
#include "engine/audio/audio.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/ad_placement.h"
#include "game/ads/interstitial_placement.h"
#include "game/ads/mrec_placement.h"
#include "game/ads/rewarded_placement.h"

namespace game {

class PlayerCollision;
class PlayerButton;

// The timer text for `timer` seconds left: " 0", the whole minutes, " : 0" or " : " (below 10
// seconds or not), the whole seconds. 125.4 s reads " 02 : 05", 9.5 s " 00 : 09". A negative
// time reads as 0.
std::string TimerText(float timer);

class GameManager : public engine::Behaviour,
                    public InterstitialHandlers<GameManager>,
                    public RewardedHandlers<GameManager> {
 public:
  GameManager();

  // --- Scene references (the scene supplies every one) ---------------------------------------
  std::vector<engine::Ref<engine::SceneObject>> Player;  // one character per shop index
  // Start points by level number (0 unused).
  std::vector<engine::Ref<engine::SceneObject>> PlayerCols;
  // The orbiting end-of-level camera per character.
  std::vector<engine::Ref<engine::SceneObject>> RotateCamera;
  std::vector<engine::Ref<engine::SceneObject>> Player_Buttons;  // the five action button groups
  std::vector<engine::Sprite> Player_ButtonsSprite;              // buttons 0 and 2 in water
  std::vector<engine::Sprite> Player_ButtonsSprite1;             // buttons 0 and 1 on land
  std::vector<engine::Sprite> Player_Life;                       // portrait per character
  std::vector<engine::Sprite> Player_Icon;                       // minimap marker per character
  engine::Ref<engine::SceneObject> PlayerCam;                    // the follow camera
  engine::Ref<engine::SceneObject> Levels;  // child N is the content of level N
  engine::Ref<engine::SceneObject> Success;
  engine::Ref<engine::SceneObject> Fail;
  engine::Ref<engine::SceneObject> Pause;
  engine::Ref<engine::SceneObject> Skip;
  engine::Ref<engine::SceneObject> Video;
  engine::Ref<engine::SceneObject> VideoNot;
  // The HUD; children 0 to 3 (score, timer, life, pause button) carry animators with the
  // states "Score"/"Score1", "Timer"/"Timer1", "PlayerLife"/"PlayerLife1", "Pause"/"Pause1".
  engine::Ref<engine::SceneObject> Maincanvas;
  engine::Ref<engine::SceneObject> Minimap;  // child 0's child 1 is the player marker image
  engine::Ref<engine::SceneObject> Instruction;
  engine::Ref<engine::SceneObject> PlayerControl;
  engine::Ref<engine::SceneObject> camButton;  // animator states "Cam" / "Cam1"
  engine::Ref<engine::SceneObject> MrecPanel;
  engine::AdColour newColor{0.0f, 0.0f, 0.0f, 0.0f};  // behind the banner
  engine::Ref<engine::Text> Ins_text;
  engine::Ref<engine::Text> score;
  engine::Ref<engine::Text> Timer;
  engine::Ref<engine::Image> playerLife;   // its fill amount is the player's life
  engine::Ref<engine::Image> playerLife1;  // the life bar frame, showing the portrait

  // --- Level state ------------------------------------------------------------------------
  float timer = 0.0f;  // seconds left
  int totalscore = 0;  // the balance as last read from "TotalScore"
  int levelscore = 0;  // coins of the won level (600 once won)
  int level_no = 0;    // 0 to 9
  bool success = false;
  bool fail = false;
  bool success_canvas = false;
  bool fail_canvas = false;
  bool timecheck = false;
  // Why the level ended, for the end panels: the first of the ends to happen (kNone while it
  // runs). Whoever ends the level notes it with NoteEnd.
  enum class EndCause : uint8_t { kNone, kWon, kTimeUp, kKilled, kChurch };
  EndCause end_cause = EndCause::kNone;
  void NoteEnd(EndCause cause) {
    if (end_cause == EndCause::kNone) end_cause = cause;
  }
  // What the end panel says of it: "Every target is down", "Time is up", "You were killed",
  // "A villager reached the church"; "" while the level runs.
  static std::string_view EndCauseText(EndCause cause);
  engine::Ref<PlayerCollision> playercol;  // found at start
  engine::Ref<PlayerButton> PlayButton;    // found at start

  // --- Ads --------------------------------------------------------------------------------
  std::string adUnitIdInterstitial;
  std::string bannerAdUnitId;
  std::string adUnitIdReward;
  std::string MrecAdUnitId;
  int retryAttemptReward = 0;
  int retryAttemptInterstitial = 0;

  // --- Sound ------------------------------------------------------------------------------
  engine::ClipRef Clicksound;
  engine::Ref<engine::AudioSource> audio;  // taken at start

  // --- Statics that outlive the scene -------------------------------------------------------
  // Failures since the skip offer was last shown or the level selection last opened: 0 to 2.
  static inline int skip = 0;
  // Position in the cycle of follow camera presets, 0 to 4.
  static inline int cam = 0;
  // Pending-action code: what to do when the interstitial this screen showed closes.
  static inline int d = 0;
  // The values of `d`, one per operation that defers its work to the interstitial's closing.
  // Scripts and traces read the numbers ("GameManager.d"), so they stay as they are.
  enum PendingAction : int {
    kNothingPending = 0,
    kAfterStartOk = 1,
    kAfterNextlevel = 2,
    kAfterHome = 3,
    kAfterRestart = 4,
    kAfterRateus = 5,
    kAfterResume = 6,
  };

  // --- Operations -------------------------------------------------------------------------
  // The confirm button of the instruction panel: begins play (after an interstitial, if one
  // is ready).
  void StartOk();
  void Play_ButtonClickSound();
  // Applies the level catalogue: content, time limit, start point, objective, then Ins_Start.
  void LevelStart();
  // The countdown and its text; a time-out fails the level.
  void SetTime();
  // Plays the put-away (or shown) states of the four HUD children and the camera button.
  void PutHudAway();
  void BringHudBack();

  // Pause, camera switch and the panels' buttons.
  void PauseManu();
  void Resume();
  void HideMrecAds();
  void DinoCamera();
  void Nextlevel();
  void Home();
  void Restart();
  void Rateus();
  void Skiplevel();
  // The skip offer's No: closes it and leaves the fail panel.
  void No_Skip();
  void WatchVideo();
  void VideoNotWatched();
  void No_Video();
  void VideoNotWatch();
  void No_Rate();

  // Ad placement: set-up and the banner's handler. The interstitial's and the rewarded
  // video's operations and handlers come from InterstitialHandlers and RewardedHandlers.
  void InitializeBannerAds();
  void InitializeMRec_Ads();
  void OnBannerAdLoadedEvent(const engine::AdInfoEvent& e);

 protected:
  void OnCreated() override;
  void OnStarted() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  // Timed routines.
  engine::Routine Ins_Start();
  engine::Routine SuccessIE();
  engine::Routine FailIE();
  engine::Routine SkipIE();
  // The reward of the skip video: on to the next level.
  void LevelLeave();

  // Steps 3 to 7 of StartOk: hide the panel, show the HUD and controls, start the countdown.
  void BeginPlay();
  // Steps 2 to 7 of Resume.
  void ResumePlay();
  // Shows entry 0 of Player_Buttons and the land or water second button.
  void SetMainButtons(bool active);
  // Leaves for `scene` and hides the banner.
  void LeaveFor(const char* scene);
  void SetupAds();
  // What the interstitial's close runs, by the pending-action code `d`.
  void RunPendingAction(int code);

  // A won or lost level: pausing and resuming do nothing any more.
  bool LevelEnded() const { return success_canvas || fail_canvas; }
  // The back key (Escape, gamepad B): pauses the hunt, or takes the open panel's dismissing
  // choice. The success and fail panels have none that is safe, so there it does nothing.
  void Back();

  // Play has begun (the mission card's OK went through): until then no input reaches the
  // level, neither pause nor the controls.
  bool play_begun_ = false;

  bool success_started_ = false;  // the success routine runs once per level run
  MrecPlacement mrec_;
};

}  // namespace game
