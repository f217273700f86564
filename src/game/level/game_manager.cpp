#include "game/level/game_manager.h"

#include <cmath>
#include <utility>

#include "build_settings.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/minimap.h"
#include "engine/ui/button.h"
#include "game/cameras/player_camera.h"
#include "game/level/level_catalogue.h"
#include "game/level/saved_progress.h"
#include "game/player/player_button.h"
#include "game/player/player_collision.h"
#include "game/player/player_state.h"
#include "game/screens/settings_menu.h"

namespace game {

namespace {

// The shown and put-away states of the HUD children 0 to 3 and of the camera button, in the
// order they are played.
constexpr const char* kHudShown[] = {"Score", "Timer", "PlayerLife", "Pause"};
// Entry i must match entry i of kHudShown and child i of Maincanvas, because one index drives all
// three.
constexpr const char* kHudPutAway[] = {"Score1", "Timer1", "PlayerLife1", "Pause1"};
constexpr const char* kCamShown = "Cam";
constexpr const char* kCamPutAway = "Cam1";

void PlayState(engine::SceneObject* object, const char* state) {
  if (object == nullptr) return;
  if (auto* animator = object->Get<engine::Animator>()) animator->Play(state);
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// Puts a sprite on the first button or image of a button group (the group may be hidden).
void GiveSprite(engine::SceneObject* group, const std::vector<engine::Sprite>& pair, size_t i) {
  if (group == nullptr || i >= pair.size()) return;
  // The first kind found wins: a group with a hold button keeps the sprites of its other buttons
  // and images.
  if (auto* hold = group->GetInChildren<engine::HoldButton>(true)) {
    hold->sprite = pair[i];
  } else if (auto* button = group->GetInChildren<engine::Button>(true)) {
    button->sprite = pair[i];
  } else if (auto* image = group->GetInChildren<engine::Image>(true)) {
    image->sprite = pair[i];
  }
}

}  // namespace

std::string TimerText(float timer) {
  // The negated test also catches NaN, which `timer <= 0` would let through to the integer casts
  // below.
  if (!(timer > 0.0f)) timer = 0.0f;
  // For 125.4 s the remainder is 5.4, giving 5 seconds, and 125.4 / 60 is 2.09, giving 2 minutes.
  // Both round down, so 59.9 s still reads as 59.
  const int seconds = static_cast<int>(std::floor(std::fmod(timer, 60.0f)));
  const int minutes = static_cast<int>(std::floor(timer / 60.0f));
  return " 0" + std::to_string(minutes) + (seconds < 10 ? " : 0" : " : ") + std::to_string(seconds);
}

GameManager::GameManager()
    : adUnitIdInterstitial(build_settings::kInterstitialUnitA),
      bannerAdUnitId(build_settings::kBannerUnit),
      adUnitIdReward(build_settings::kRewardedUnit),
      MrecAdUnitId(build_settings::kMrecUnit) {
  interstitial_.Bind(*this, adUnitIdInterstitial, retryAttemptInterstitial, d,
                     [this](int code) { RunPendingAction(code); });
  // The skip is granted 2 s after the video was asked to show, however the video ends, unless
  // it could not be shown at all: then the no-video panel says so and nothing is skipped.
  RewardedPlacement::Reward skip_video;
  skip_video.pay = [this] { LevelLeave(); };
  skip_video.not_shown = [this] {
    SetActive(Video, false);
    SetActive(VideoNot, true);
  };
  rewarded_.Bind(*this, adUnitIdReward, retryAttemptReward, std::move(skip_video));
}

namespace {

// The selected character, as an index that exists in `characters` (0 if the static holds a
// number no shop can produce).
size_t CharacterIndex(size_t characters) {
  // The fallback 0 is no valid index into an empty list, so callers still compare the result with
  // the size before using it.
  return SelectedCharacter(characters).value_or(0);
}

}  // namespace

// --- Character set-up, once at creation -----------------------------------------------------

void GameManager::OnCreated() {
  level_no = ReadLevelToPlay(engine().prefs());

  for (const engine::Ref<engine::SceneObject>& p : Player) SetActive(p, false);
  for (const engine::Ref<engine::SceneObject>& b : Player_Buttons) SetActive(b, false);

  const size_t c = CharacterIndex(Player.size());
  if (c >= Player.size() || !Player[c]) return;
  engine::SceneObject& character = *Player[c];
  character.SetActive(true);

  // The minimap overlay and the follow camera take the character they follow.
  if (Minimap) {
    if (auto* overlay = Minimap->Get<engine::MinimapOverlay>()) overlay->set_player(&character);
  }
  if (PlayerCam) {
    if (auto* camera = PlayerCam->Get<PlayerCamera>()) camera->target = &character;
  }

  if (Minimap && c < Player_Icon.size()) {
    engine::SceneObject* holder = Minimap->child(0);
    engine::SceneObject* marker = holder != nullptr ? holder->child(1) : nullptr;
    if (marker != nullptr) {
      if (auto* image = marker->Get<engine::Image>()) image->sprite = Player_Icon[c];
    }
  }
  if (playerLife1 && c < Player_Life.size()) playerLife1->sprite = Player_Life[c];
}

// --- Level set-up, once at start -------------------------------------------------------------

void GameManager::OnStarted() {
  engine().clock().set_time_scale(1.0f);

  audio = object().Get<engine::AudioSource>();
  if (audio) audio->set_volume(1.0f);

  totalscore = engine().prefs().GetInt(kTotalScoreKey);
  if (score) score->text = std::to_string(totalscore);

  playercol = scene().FindFirst<PlayerCollision>();
  PlayButton = scene().FindFirst<PlayerButton>();

  LevelStart();
  SetupAds();
}

void GameManager::LevelStart() {
  const LevelInfo& level = LevelOf(level_no);
  const size_t index = static_cast<size_t>(IsLevelNumber(level_no) ? level_no : 0);

  if (Levels) SetActive(Levels->child(index), true);
  timer = level.time_limit;
  // The HUD shows the level's time from the first frame, not a stray " 00 : 00".
  if (Timer) Timer->text = TimerText(timer);
  if (level.moves_to_start_point && index < PlayerCols.size() && PlayerCols[index]) {
    const size_t c = CharacterIndex(Player.size());
    if (c < Player.size() && Player[c]) Player[c]->set_position(PlayerCols[index]->position());
  }
  if (Ins_text) Ins_text->text = std::string(level.objective);
  StartRoutine(Ins_Start());
}

// Hides the HUD 0.2 s after LevelStart and opens the objective panel at 2.0 s (0.2 + 1.8).
// BeginPlay later reverses both.
engine::Routine GameManager::Ins_Start() {
  co_await engine::Wait(0.2);
  SetActive(Minimap, false);
  SetActive(Maincanvas, false);
  SetActive(PlayerControl, false);
  SetActive(camButton, false);
  co_await engine::Wait(1.8);
  SetActive(Instruction, true);
}

// --- Play -----------------------------------------------------------------------------------

void GameManager::Play_ButtonClickSound() {
  if (engine().services().audio == nullptr || !Clicksound) return;
  engine().audio().PlayOnceAt(Clicksound, object().position());
}

void GameManager::StartOk() {
  Play_ButtonClickSound();
  if (interstitial_.ShowFor(kAfterStartOk)) return;
  BeginPlay();
}

void GameManager::BeginPlay() {
  play_begun_ = true;
  SetActive(Instruction, false);
  SetActive(Maincanvas, true);
  SetActive(PlayerControl, true);
  SetActive(PlayerCam, true);
  SetActive(Minimap, true);
  SetActive(camButton, true);

  const bool in_water = playercol && playercol->isWaterTrigger;
  const std::vector<engine::Sprite>& pair = in_water ? Player_ButtonsSprite : Player_ButtonsSprite1;
  const size_t second = in_water ? 2 : 1;
  if (Player_Buttons.size() > second) {
    GiveSprite(Player_Buttons[0].get(), pair, 0);
    SetActive(Player_Buttons[0], true);
    GiveSprite(Player_Buttons[second].get(), pair, 1);
    SetActive(Player_Buttons[second], true);
  }

  timecheck = true;
  LoadInterstitial();
}

void GameManager::SetMainButtons(bool active) {
  const bool in_water = playercol && playercol->isWaterTrigger;
  const size_t second = in_water ? 2 : 1;
  if (Player_Buttons.size() <= second) return;
  SetActive(Player_Buttons[0], active);
  SetActive(Player_Buttons[second], active);
}

void GameManager::OnFrame() {
  // The settings screen over the pause panel keeps the back key for itself.
  const engine::Input* input = engine().services().input;
  if (input != nullptr && input->KeyPressed("Escape") && !SettingsMenu::OpenIn(scene())) Back();
  if (timecheck) SetTime();
  if (success) {
    success = false;
    // A level is banked once, however often its win is declared.
    if (!success_started_) {
      success_started_ = true;
      StartRoutine(SuccessIE());
    }
  }
  if (fail) {
    if (skip == 2) {
      StartRoutine(SkipIE());
      fail = false;
      skip = 0;
    } else {
      StartRoutine(FailIE());
      fail = false;
      skip = skip + 1;
    }
  }
}

std::string_view GameManager::EndCauseText(EndCause cause) {
  switch (cause) {
    case EndCause::kNone:
      return "";
    case EndCause::kWon:
      return "Every target is down";
    case EndCause::kTimeUp:
      return "Time is up";
    case EndCause::kKilled:
      return "You were killed";
    case EndCause::kChurch:
      return "A villager reached the church";
  }
  return "";
}

void GameManager::SetTime() {
  const float t = timer;
  if (t > 1.0f) {
    timer = t - engine().clock().delta();
    if (Timer) Timer->text = TimerText(timer);
    return;
  }
  // Time-out. Exactly 1 s left counts too: a frame length that divides the time limit would
  // otherwise leave the countdown standing at 1 s for ever.
  NoteEnd(EndCause::kTimeUp);
  fail = true;
  fail_canvas = true;
  timecheck = false;
  SetActive(PlayerCam, false);
  SetActive(PlayerControl, false);
  const size_t c = CharacterIndex(RotateCamera.size());
  if (c < RotateCamera.size()) SetActive(RotateCamera[c], true);
  SetActive(Minimap, false);
  PutHudAway();
  for (const engine::Ref<engine::SceneObject>& b : Player_Buttons) SetActive(b, false);
}

void GameManager::PutHudAway() {
  for (size_t i = 0; i < 4; ++i) {
    PlayState(Maincanvas ? Maincanvas->child(i) : nullptr, kHudPutAway[i]);
  }
  PlayState(camButton.get(), kCamPutAway);
}

void GameManager::BringHudBack() {
  for (size_t i = 0; i < 4; ++i) {
    PlayState(Maincanvas ? Maincanvas->child(i) : nullptr, kHudShown[i]);
  }
  PlayState(camButton.get(), kCamShown);
}

// --- End of level ---------------------------------------------------------------------------

engine::Routine GameManager::SuccessIE() {
  co_await engine::Wait(1.0);
  levelscore = kLevelScore;
  engine::PreferenceStore& prefs = engine().prefs();
  prefs.SetInt(kTotalScoreKey, AddCoins(totalscore, levelscore));
  totalscore = prefs.GetInt(kTotalScoreKey);
  if (score) score->text = std::to_string(totalscore);
  SetActive(Success, true);
  mrec_.Show();
}

engine::Routine GameManager::FailIE() {
  co_await engine::Wait(1.0);
  mrec_.Show();
  SetActive(Fail, true);
}

// Takes the place of FailIE for this loss. The fail panel is still reached from here when the
// player declines the offer or the video.
engine::Routine GameManager::SkipIE() {
  co_await engine::Wait(1.0);
  SetActive(Skip, true);
  mrec_.Show();
}

}  // namespace game
