// The player's settings, each under a key of its own in the preference store. Every key starts
// with "settings.", apart from the progress keys, so the progress Reset of the menu and the
// level selection never touches them. A stored value that is missing, out of range or not one
// of the setting's values reads as the setting's default.
//
//   settings.volume.master, .music, .effects   0..100   (100, 70, 100)
//   settings.quality                           0 low, 1 medium, 2 high (high)
//   settings.fullscreen                        0 windowed, 1 fullscreen (0)
//   settings.left_handed                       0 joystick left, 1 joystick right (0)
//   settings.window.width, .height             the last window size (none: 1280 x 720)
//   settings.window.x, .y                      its last position (none: centred)
//   settings.controls_seen                     1 once the controls card has been shown
//   settings.key.<action>, settings.pad.<action>   see KeyBindings
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/render/render_quality.h"
#include "game/settings/key_bindings.h"

namespace engine {
class Engine;
class PreferenceStore;
}  // namespace engine

namespace game {

inline constexpr const char* kMasterVolumeKey = "settings.volume.master";
inline constexpr const char* kMusicVolumeKey = "settings.volume.music";
inline constexpr const char* kEffectsVolumeKey = "settings.volume.effects";
inline constexpr const char* kFullscreenKey = "settings.fullscreen";
inline constexpr const char* kLeftHandedKey = "settings.left_handed";
inline constexpr const char* kWindowWidthKey = "settings.window.width";
inline constexpr const char* kWindowHeightKey = "settings.window.height";
inline constexpr const char* kWindowXKey = "settings.window.x";
inline constexpr const char* kWindowYKey = "settings.window.y";
inline constexpr const char* kControlsSeenKey = "settings.controls_seen";

// Window sizes a stored value may give (smaller or larger is damage).
inline constexpr int kMinWindowSide = 320;
inline constexpr int kMaxWindowSide = 8192;

struct GameSettings {
  int master_volume = 100;  // 0..100
  int music_volume = 70;
  int effects_volume = 100;
  engine::RenderQuality quality = engine::kDefaultQuality;
  bool fullscreen = false;
  bool left_handed = false;
  std::optional<glm::ivec2> window_size;
  std::optional<glm::ivec2> window_position;
  bool controls_seen = false;
  KeyBindings keys;

  static GameSettings Load(const engine::PreferenceStore& prefs);
  // The settings of the running game (defaults when it has no store).
  static GameSettings Current(engine::Engine& engine);
  // Writes every setting whose stored value differs (the trace shows what changed).
  void Save(engine::PreferenceStore& prefs) const;

  // Volumes as gains, 0..1.
  float master_gain() const { return master_volume / 100.0f; }
  float music_gain() const { return music_volume / 100.0f; }
  float effects_gain() const { return effects_volume / 100.0f; }

  bool operator==(const GameSettings&) const = default;
};

}  // namespace game
