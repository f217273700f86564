// The settings screen: a panel over the main menu or the level's pause panel, left with Back or
// the back key. Its main page holds the volumes (master, music, effects, 0 to 100 in steps of
// 10, heard at once), the graphics quality, fullscreen or windowed, the left-handed layout, a
// controls card with the current keys, and a reset to defaults; its keys page holds the
// remapping (press a row's key or gamepad button, then the new key: a key in use is swapped).
// Every change is stored at once under its own "settings." key (GameSettings).
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/settings/game_settings.h"

namespace engine {
class Button;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class SettingsMenu : public engine::Behaviour {
 public:
  // Scene content.
  engine::Ref<engine::SceneObject> Settings;  // the panel; inactive until opened
  engine::Ref<engine::SceneObject> KeysPage;  // the remapping page, inside the panel
  engine::Ref<engine::SceneObject> MainPage;  // everything else, inside the panel
  engine::Ref<engine::Text> MasterText;
  engine::Ref<engine::Text> MusicText;
  engine::Ref<engine::Text> EffectsText;
  engine::Ref<engine::Text> ControlsCard;
  std::array<engine::Ref<engine::Button>, 3> QualityButtons{};  // low, medium, high
  std::array<engine::Ref<engine::Button>, 2> DisplayButtons{};  // windowed, fullscreen
  std::array<engine::Ref<engine::Button>, 2> HandButtons{};     // right-handed, left-handed
  std::array<engine::Ref<engine::Button>, kPlayerActionCount> KeyButtons{};
  std::array<engine::Ref<engine::Button>, kPlayerActionCount> PadButtons{};
  engine::ClipRef Clicksound;

  // Button operations (all play the click sound first).
  void OpenSettings();
  void CloseSettings();
  void MasterVolumeDown() { StepVolume(&GameSettings::master_volume, -kVolumeStep); }
  void MasterVolumeUp() { StepVolume(&GameSettings::master_volume, kVolumeStep); }
  void MusicVolumeDown() { StepVolume(&GameSettings::music_volume, -kVolumeStep); }
  void MusicVolumeUp() { StepVolume(&GameSettings::music_volume, kVolumeStep); }
  void EffectsVolumeDown() { StepVolume(&GameSettings::effects_volume, -kVolumeStep); }
  void EffectsVolumeUp() { StepVolume(&GameSettings::effects_volume, kVolumeStep); }
  void SetQuality(int level);  // 0 low, 1 medium, 2 high
  void SetFullscreen(int on);
  void SetLeftHanded(int on);
  void ShowKeys();
  void HideKeys();
  // Waits for the next key (keyboard) or button (gamepad) for the action at `index` of the
  // action table; pressing the same row again stops waiting.
  void RemapKey(int index);
  void RemapPad(int index);
  void ResetSettings();

  // True while a settings panel of `scene` is open, and in the frame it closed (so the back
  // key that closed it does nothing else).
  static bool OpenIn(engine::Scene& scene);
  const GameSettings& settings() const { return settings_; }

  static constexpr int kVolumeStep = 10;

 protected:
  void OnStarted() override;
  void OnFrame() override;

 private:
  struct Waiting {
    int index;
    bool pad;
  };
  void StepVolume(int GameSettings::*volume, int step);
  void Changed();  // stores, applies and shows the settings
  void Refresh();
  void Click();

  GameSettings settings_;
  std::optional<Waiting> waiting_;
  uint64_t closed_frame_ = 0;
  bool ever_closed_ = false;
};

// Applies the stored volumes and keys to the running game (at start and after a change).
void ApplySettings(engine::Engine& engine, const GameSettings& settings);

}  // namespace game
