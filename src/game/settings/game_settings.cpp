/*
 * Moves the player's settings between the preference store and a GameSettings value. Load starts
 * from the defaults and replaces each field only with a usable stored value, so damaged entries
 * never reach the caller. Save writes the fields back in one batch, touching only entries that
 * differ. Key bindings load and save themselves through KeyBindings.
 */
#include "game/settings/game_settings.h"

#include "engine/core/engine.h"
#include "engine/prefs/preference_store.h"

namespace game {

namespace {

int Ranged(const engine::PreferenceStore& prefs, const char* key, int lo, int hi, int fallback) {
  if (!prefs.HasKey(key)) return fallback;
  const int v = prefs.GetInt(key, fallback);
  return v >= lo && v <= hi ? v : fallback;
}

bool Flag(const engine::PreferenceStore& prefs, const char* key) {
  // A stored 2 is out of range and reads as false, just like a missing key.
  return Ranged(prefs, key, 0, 1, 0) == 1;
}

void Put(engine::PreferenceStore& prefs, const char* key, int value) {
  if (!prefs.HasKey(key) || prefs.GetInt(key) != value) prefs.SetInt(key, value);
}

}  // namespace

GameSettings GameSettings::Load(const engine::PreferenceStore& prefs) {
  GameSettings s;
  s.master_volume = Ranged(prefs, kMasterVolumeKey, 0, 100, s.master_volume);
  s.music_volume = Ranged(prefs, kMusicVolumeKey, 0, 100, s.music_volume);
  s.effects_volume = Ranged(prefs, kEffectsVolumeKey, 0, 100, s.effects_volume);
  s.quality = engine::QualityFromStored(
      prefs.GetInt(engine::kQualitySettingKey, static_cast<int>(engine::kDefaultQuality)));
  s.fullscreen = Flag(prefs, kFullscreenKey);
  s.left_handed = Flag(prefs, kLeftHandedKey);
  // 0 lies below kMinWindowSide, so it can only mean missing or out of range. The size is set only
  // when both sides are usable.
  const int w = Ranged(prefs, kWindowWidthKey, kMinWindowSide, kMaxWindowSide, 0);
  const int h = Ranged(prefs, kWindowHeightKey, kMinWindowSide, kMaxWindowSide, 0);
  if (w != 0 && h != 0) s.window_size = glm::ivec2(w, h);
  // Positions may be negative (a screen left of the main one), never absurd.
  if (prefs.HasKey(kWindowXKey) && prefs.HasKey(kWindowYKey)) {
    // 0 is a valid position, so the fallback must lie outside the allowed range: 1 << 30 is
    // 1073741824, far beyond 8192. One bad coordinate drops the whole position.
    const int x = Ranged(prefs, kWindowXKey, -kMaxWindowSide, kMaxWindowSide, 1 << 30);
    const int y = Ranged(prefs, kWindowYKey, -kMaxWindowSide, kMaxWindowSide, 1 << 30);
    if (x != 1 << 30 && y != 1 << 30) s.window_position = glm::ivec2(x, y);
  }
  s.controls_seen = Flag(prefs, kControlsSeenKey);
  s.keys = KeyBindings::Load(prefs);
  return s;
}

GameSettings GameSettings::Current(engine::Engine& engine) {
  const engine::PreferenceStore* prefs = engine.services().prefs;
  return prefs != nullptr ? Load(*prefs) : GameSettings();
}

void GameSettings::Save(engine::PreferenceStore& prefs) const {
  // One transaction: the window's size and place (and every other setting) are kept together.
  const engine::PreferenceStore::Batch settings(prefs);
  Put(prefs, kMasterVolumeKey, master_volume);
  Put(prefs, kMusicVolumeKey, music_volume);
  Put(prefs, kEffectsVolumeKey, effects_volume);
  Put(prefs, engine::kQualitySettingKey, static_cast<int>(quality));
  Put(prefs, kFullscreenKey, fullscreen ? 1 : 0);
  Put(prefs, kLeftHandedKey, left_handed ? 1 : 0);
  // An unset size or position writes nothing, so values already in the store stay there.
  if (window_size) {
    Put(prefs, kWindowWidthKey, window_size->x);
    Put(prefs, kWindowHeightKey, window_size->y);
  }
  if (window_position) {
    Put(prefs, kWindowXKey, window_position->x);
    Put(prefs, kWindowYKey, window_position->y);
  }
  Put(prefs, kControlsSeenKey, controls_seen ? 1 : 0);
  keys.Save(prefs);
}

}  // namespace game
