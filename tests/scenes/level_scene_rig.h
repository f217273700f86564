// The level scene ("MainScene") run in-process for one level and one seed, with an in-memory
// store, a fake ad SDK and silent audio: for tests of what a level holds and how it plays.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/controls.h"
#include "game/level/game_manager.h"
#include "game/screens/in_app_purchase.h"
#include "scenes/scene_catalogue.h"
#include "support/fake_ad_sdk.h"

namespace testing_support {

class LevelSceneRig {
 public:
  // Loads level `level` with the run seed `seed` and runs three frames.
  LevelSceneRig(int level, uint64_t seed) : e_(seed) {
    game::InAppurchase::count = 0;
    prefs_->SetInt("Level", level);
    e_.services().prefs = prefs_.get();
    e_.services().ads = &ads_;
    e_.services().audio = &audio_;
    scenes::RegisterScenes(e_);
    loaded_ = e_.LoadNow("MainScene");
    Frames(3);
  }
  ~LevelSceneRig() { e_.UnloadScene(); }
  LevelSceneRig(const LevelSceneRig&) = delete;
  LevelSceneRig& operator=(const LevelSceneRig&) = delete;

  bool loaded() const { return loaded_; }
  engine::Engine& engine() { return e_; }
  engine::Scene& scene() { return *e_.scene(); }
  game::GameManager& game() { return *scene().FindFirst<game::GameManager>(); }
  void Frames(int n, double step = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) e_.RunFrame(step);
  }
  // Runs up to the instruction panel and confirms it; false when there was no panel to confirm.
  bool StartPlaying() {
    Frames(121);
    engine::Button* ok = engine::FindClickableButton(scene(), "StartOk");
    if (ok == nullptr || !ok->Click()) return false;
    Frames(2);
    return true;
  }

 private:
  engine::Engine e_;
  std::unique_ptr<engine::PreferenceStore> prefs_ = engine::PreferenceStore::OpenInMemory();
  engine::FakeAdSdk ads_;
  engine::SilentAudioBackend backend_;
  engine::Audio audio_{backend_, nullptr};
  bool loaded_ = false;
};

}  // namespace testing_support
