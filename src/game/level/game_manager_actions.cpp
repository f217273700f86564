// The level screen's buttons: pause and resume, the camera switch, and the ways out of the
// success, fail and skip panels. Every operation that leaves the screen offers an interstitial
// first; when one is shown, the pending-action code `d` says what to do once it closes.
#include <span>

#include "build_settings.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/platform.h"
#include "game/cameras/player_camera.h"
#include "game/level/game_manager.h"
#include "game/level/level_catalogue.h"
#include "game/level/saved_progress.h"
#include "game/player/player_collision.h"
#include "game/player/player_state.h"
#include "game/screens/scene_names.h"

namespace game {

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// Calls `fn(creature)` for each target of the level that is still open, in slot order.
template <class Fn>
void ForEachOpenTarget(int level_no, const engine::Ref<PlayerCollision>& playercol,
                       const engine::Ref<PlayerButton>& button, Fn&& fn) {
  if (!playercol || !button) return;
  const std::span<const int> slots = LevelOf(level_no).slots();
  for (size_t k = 0; k < slots.size(); ++k) {
    if (!IsTargetOpen(*button, static_cast<int>(k))) continue;
    const size_t slot = static_cast<size_t>(slots[k]);
    if (slot >= playercol->Animals.size()) continue;
    if (engine::SceneObject* creature = playercol->Animals[slot].get()) fn(*creature);
  }
}

struct CameraPreset {
  float distance;
  float height;
  int next;
};
constexpr CameraPreset kCameraPresets[] = {
    {71.0f, 42.0f, 1}, {86.0f, 51.0f, 2}, {101.0f, 60.0f, 3}, {116.0f, 69.0f, 4}, {56.0f, 33.0f, 0},
};

}  // namespace

void GameManager::LeaveFor(const char* scene_name) {
  engine().RequestLoad(scene_name);
  engine().ads().HideBanner(bannerAdUnitId);
}

// --- Pause ------------------------------------------------------------------------------------

// Once the level is won or lost the end panels are the way on: pausing would start the
// countdown again on resume (a second time-out, a second loss counted).
void GameManager::PauseManu() {
  // Before the mission card's OK there is nothing to pause (a resume would start the clock
  // under the card), and a second press while paused changes nothing.
  if (LevelEnded() || !play_begun_ || (Pause && Pause->active_self())) return;
  Play_ButtonClickSound();
  SetActive(Pause, true);
  SetActive(PlayerControl, false);
  SetActive(Minimap, false);
  PutHudAway();
  SetMainButtons(false);
  if (IsLevelNumber(level_no) && playercol) {
    ForEachOpenTarget(level_no, playercol, PlayButton, [](engine::SceneObject& creature) {
      if (auto* agent = creature.Get<engine::NavAgent>()) {
        agent->set_speed(0.0f);
        agent->set_enabled(false);
      }
      if (auto* body = creature.Get<engine::RigidBody>()) body->FreezeAll();
    });
    playercol->isPause = true;
  }
  timecheck = false;
  mrec_.Show();
}

void GameManager::Resume() {
  if (LevelEnded() || !play_begun_ || !(Pause && Pause->active_self())) return;
  Play_ButtonClickSound();
  if (interstitial_.ShowFor(kAfterResume)) return;
  ResumePlay();
}

void GameManager::ResumePlay() {
  // The MREC came up with the pause panel and goes with it: left up, it would sit in the
  // middle of the hunt and over the controls.
  mrec_.Hide();
  SetActive(Pause, false);
  SetActive(PlayerControl, true);
  SetActive(Minimap, true);
  BringHudBack();
  SetMainButtons(true);
  if (IsLevelNumber(level_no) && playercol) {
    // Exactly the creatures that pausing froze: the targets still open.
    const float speed = LevelOf(level_no).prey_speed;
    ForEachOpenTarget(level_no, playercol, PlayButton, [speed](engine::SceneObject& creature) {
      if (auto* agent = creature.Get<engine::NavAgent>()) {
        agent->set_speed(speed);
        agent->set_enabled(true);
      }
      if (auto* body = creature.Get<engine::RigidBody>()) body->ClearFreeze();
    });
    playercol->isPause = false;
  }
  timecheck = true;
  LoadInterstitial();
}

void GameManager::Back() {
  const auto open = [](const engine::Ref<engine::SceneObject>& o) { return o && o->active_self(); };
  if (open(Success) || open(Fail)) return;
  if (open(Pause)) {
    Resume();
  } else if (open(Skip)) {
    No_Skip();
  } else if (open(Video)) {
    VideoNotWatched();
  } else if (open(VideoNot)) {
    No_Rate();
  } else if (open(Instruction)) {
    StartOk();
  } else if (play_begun_ && timecheck) {
    PauseManu();
  }
}

void GameManager::HideMrecAds() {
  mrec_.Hide();
}

void GameManager::DinoCamera() {
  Play_ButtonClickSound();
  if (cam < 0 || cam > 4) return;
  const CameraPreset& preset = kCameraPresets[cam];
  if (PlayerCam) {
    if (auto* camera = PlayerCam->Get<PlayerCamera>()) {
      camera->distance = preset.distance;
      camera->height = preset.height;
    }
  }
  cam = preset.next;
}

// --- Ways out ---------------------------------------------------------------------------------

void GameManager::Nextlevel() {
  Play_ButtonClickSound();
  if (interstitial_.ShowFor(kAfterNextlevel)) return;
  engine().RequestLoad(kLevelSelectionScene);
  level_no = AdvanceLevel(engine().prefs(), level_no);
  engine().ads().HideBanner(bannerAdUnitId);
}

void GameManager::Home() {
  Play_ButtonClickSound();
  if (interstitial_.ShowFor(kAfterHome)) return;
  LeaveFor(kMainMenuScene);
}

void GameManager::Restart() {
  Play_ButtonClickSound();
  if (interstitial_.ShowFor(kAfterRestart)) return;
  LeaveFor(kLoadingScene);
}

void GameManager::Rateus() {
  Play_ButtonClickSound();
  if (interstitial_.ShowFor(kAfterRateus)) return;
  if (engine().services().platform != nullptr) {
    engine().platform().OpenLink(build_settings::kStoreUrl);
  }
  LoadInterstitial();
}

// --- Skip offer -------------------------------------------------------------------------------

void GameManager::Skiplevel() {
  Play_ButtonClickSound();
  SetActive(Skip, false);
  SetActive(Video, true);
}

void GameManager::No_Skip() {
  Play_ButtonClickSound();
  SetActive(Skip, false);
  SetActive(Fail, true);
}

void GameManager::WatchVideo() {
  Play_ButtonClickSound();
  rewarded_.Offer();
}

void GameManager::VideoNotWatched() {
  Play_ButtonClickSound();
  SetActive(Video, false);
  SetActive(Fail, true);
}

void GameManager::No_Video() {
  Play_ButtonClickSound();
  SetActive(Video, false);
  SetActive(VideoNot, true);
}

void GameManager::VideoNotWatch() {
  Play_ButtonClickSound();
  SetActive(VideoNot, false);
  SetActive(Fail, true);
}

void GameManager::No_Rate() {
  Play_ButtonClickSound();
  SetActive(VideoNot, false);
  SetActive(Fail, true);
}

void GameManager::LevelLeave() {
  engine().RequestLoad(kLevelSelectionScene);
  level_no = AdvanceLevel(engine().prefs(), level_no);
  engine().ads().HideBanner(bannerAdUnitId);
}

}  // namespace game
