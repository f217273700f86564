// The level selection screen's controller ("LevelSelection"). One button per level under
// `Container`; child i is the button of level i and carries an Image (its face), a Button
// (bound to PlayLevel with i) and an Animator (switched on when the button unlocks).
//
// At start the buttons above the saved progress ("SavedLevel") are locked (lock face, not
// clickable) and those from 1 up to it unlocked with their `LevelIcon` face; button 0 stays as
// the scene has it, playable. PlayLevel stores "Level" and opens "Loading", 0.25 s after an
// interstitial when one is ready. Reset sets "Level" and "SavedLevel" to 0 and locks every
// button but the first. The screen also clears the level scene's failure count `skip`.
#pragma once

#include <string>
#include <vector>

#include "engine/ads/ad_sdk.h"
#include "engine/audio/audio.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_element.h"
#include "game/ads/interstitial_placement.h"

namespace game {

class LevelSelection : public engine::Behaviour, public InterstitialHandlers<LevelSelection> {
 public:
  LevelSelection();

  // --- Scene data ---------------------------------------------------------------------------
  engine::Ref<engine::SceneObject> Container;  // parent of the level buttons
  int totallevel = 0;                          // number of buttons under Container
  std::vector<engine::Sprite> LevelIcon;       // face of button i when unlocked
  engine::Sprite levellock;                    // face of a locked button
  engine::ClipRef Clicksound;

  // --- Set in code --------------------------------------------------------------------------
  engine::Ref<engine::AudioSource> audio;  // on the same object; volume 1 at start
  std::string adUnitIdInterstitial;        // interstitial unit A
  int retryAttempt = 0;

  // --- Statics that outlive the scene -------------------------------------------------------
  // Pending-action code of the screen's interstitial (0: none). Nothing sets it to anything
  // else: the scene change after an ad is driven by a 0.25 s routine, not by the ad's close.
  static inline int c = 0;
  // A copy of "SavedLevel" taken when the screen starts: the bound of its lock loops.
  static inline int levelcount = 0;

  // --- Button handlers ----------------------------------------------------------------------
  void PlayLevel(int val);
  void SoundPlay();
  void SoundStop();
  void Reset();

  // --- Internal operations ------------------------------------------------------------------
  // Locks the buttons above the saved progress.
  void LevelSelect();
  // Unlocks the buttons from the saved progress down to 1.
  void Button_Unlock();
  void Play_ButtonClickSound();
  // The interstitial's operations and handlers come from InterstitialHandlers.

  // Seconds between showing the interstitial and opening "Loading".
  static constexpr double kLeaveDelay = 0.25;

 protected:
  void OnStarted() override;
  // The back key (Escape, gamepad B) goes back to the character shop.
  void OnFrame() override;

 private:
  engine::Routine LevelStart();
  // Child i of Container, or nullptr when there is none.
  engine::SceneObject* LevelButton(int i) const;
};

}  // namespace game
