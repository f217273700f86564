#include "game/screens/level_selection.h"

#include <algorithm>

#include "build_settings.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/ads/ad_placement.h"
#include "game/level/game_manager.h"
#include "game/level/saved_progress.h"
#include "game/screens/scene_names.h"
#include "game/screens/screen_sound.h"

namespace game {

// No placement of this screen leaves an action for the interstitial's close.
LevelSelection::LevelSelection() : adUnitIdInterstitial(build_settings::kInterstitialUnitA) {
  interstitial_.Bind(*this, adUnitIdInterstitial, retryAttempt, c);
}

void LevelSelection::OnStarted() {
  audio = object().Get<engine::AudioSource>();
  if (audio) audio->set_volume(1.0f);
  levelcount = engine().prefs().GetInt(kSavedLevelKey);
  LevelSelect();
  Button_Unlock();
  GameManager::skip = 0;
  StartAdSdk(*this);
  Interstitial_Ads();
}

void LevelSelection::OnFrame() {
  const engine::Input* input = engine().services().input;
  if (input != nullptr && input->KeyPressed("Escape")) engine().RequestLoad(kShopScene);
}

engine::SceneObject* LevelSelection::LevelButton(int i) const {
  if (!Container || i < 0 || static_cast<size_t>(i) >= Container->child_count()) {
    return nullptr;
  }
  return Container->child(static_cast<size_t>(i));
}

// Button 0 is never touched, whatever was stored: the first level is always playable. A stored
// level beyond the last button locks nothing.
void LevelSelection::LevelSelect() {
  const int saved = engine().prefs().GetInt(kSavedLevelKey);
  // Counted in 64 bits: a stored level at the largest int must not wrap to the smallest.
  const long long first = std::max(static_cast<long long>(levelcount) + 1, 1LL);
  // With a stored level of 3 and 10 buttons this runs from 4 to 9; with 0 it starts at 1, and with
  // 9 or more it does not run at all.
  for (long long n = first; n <= static_cast<long long>(totallevel) - 1; ++n) {
    const int i = static_cast<int>(n);
    // `saved` is read afresh while the loop bound comes from the copy in `levelcount`; a button
    // the store already counts as reached is left alone even if the copy is older.
    if (saved >= i) continue;
    engine::SceneObject* child = LevelButton(i);
    if (child == nullptr) continue;
    if (auto* image = child->Get<engine::Image>()) image->sprite = levellock;
    if (auto* button = child->Get<engine::Button>()) {
      button->sprite = levellock;
      button->interactable = false;
    }
  }
}

// A stored level beyond the last button or the last icon unlocks what there is.
void LevelSelection::Button_Unlock() {
  const int saved = engine().prefs().GetInt(kSavedLevelKey);
  // The smallest of the three limits keeps both the child and the icon lookup in range. A stored
  // 12 with 10 buttons and 8 icons gives min(12, 9, 7) = 7, so buttons 7 to 1 are unlocked; an
  // empty icon list gives -1 and the loop is skipped.
  const int top = std::min({levelcount, totallevel - 1, static_cast<int>(LevelIcon.size()) - 1});
  for (int i = top; i >= 1; --i) {
    if (saved < i) continue;
    engine::SceneObject* child = LevelButton(i);
    if (child == nullptr) continue;
    const engine::Sprite& face = LevelIcon[static_cast<size_t>(i)];
    if (auto* image = child->Get<engine::Image>()) image->sprite = face;
    if (auto* button = child->Get<engine::Button>()) {
      button->sprite = face;
      button->interactable = true;
    }
    if (auto* animator = child->Get<engine::Animator>()) animator->set_enabled(true);
  }
}

void LevelSelection::PlayLevel(int val) {
  Play_ButtonClickSound();
  if (interstitial_.ShowIfReady()) {
    engine().prefs().SetInt(kLevelKey, val);
    StartRoutine(LevelStart());
  } else {
    // The load happens after this frame, so the stored level is in place before the loading
    // screen starts.
    engine().RequestLoad(kLoadingScene);
    engine().prefs().SetInt(kLevelKey, val);
  }
}

engine::Routine LevelSelection::LevelStart() {
  co_await engine::Wait(kLeaveDelay);
  engine().RequestLoad(kLoadingScene);
}

void LevelSelection::SoundPlay() {
  Play_ButtonClickSound();
  SoundOn(*this);
}

void LevelSelection::SoundStop() {
  Play_ButtonClickSound();
  SoundOff(*this);
}

void LevelSelection::Reset() {
  ResetProgress(engine().prefs());
  if (Container) LockLevelButtons(*Container, totallevel, levellock);
}

void LevelSelection::Play_ButtonClickSound() {
  PlayClickSound(*this, Clicksound);
}

}  // namespace game
