// The settings in the preference store: all under "settings." keys, read back as written, and
// any damaged or out-of-range value read as the setting's default.
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/preference_store.h"
#include "game/settings/game_settings.h"

namespace {

using game::GameSettings;

// Both tests compare whole GameSettings values, so a field that is lost or misread fails them.
// This one writes through Save and reads through Load; the next plants single bad values straight
// into the store.
TEST(GameSettings, StoredUnderTheirOwnKeysAndReadBack) {
  auto prefs = engine::PreferenceStore::OpenInMemory();
  // Game progress in the same store: saving the settings must leave it as it was.
  prefs->SetInt("SavedLevel", 4);
  GameSettings s;
  s.master_volume = 35;
  s.music_volume = 0;
  s.effects_volume = 100;
  s.quality = engine::RenderQuality::kLow;
  s.fullscreen = true;
  s.left_handed = true;
  s.window_size = glm::ivec2(900, 1400);
  // A negative position is valid, as on a monitor to the left of the main one.
  s.window_position = glm::ivec2(-1200, 40);
  s.controls_seen = true;
  s.keys.Assign(game::PlayerAction::kPause, "O");
  s.Save(*prefs);
  for (const auto& [key, value] : prefs->All()) {
    EXPECT_TRUE(key == "SavedLevel" || key.starts_with("settings.")) << key;
  }
  EXPECT_EQ(GameSettings::Load(*prefs), s);
  EXPECT_EQ(prefs->GetInt("SavedLevel"), 4);
}

TEST(GameSettings, DamagedValuesReadAsTheirDefaults) {
  const GameSettings defaults;
  struct Case {
    const char* key;
    int value;
  };
  const Case cases[] = {
      {game::kMasterVolumeKey, -1},     {game::kMasterVolumeKey, 101},
      {game::kMusicVolumeKey, 1 << 30}, {game::kEffectsVolumeKey, -100000},
      {"settings.quality", 7},          {"settings.quality", -1},
      {game::kFullscreenKey, 2},        {game::kLeftHandedKey, -5},
      {game::kWindowWidthKey, 10},      {game::kWindowHeightKey, 100000},
      {game::kWindowXKey, 1 << 29},     {game::kControlsSeenKey, 9},
  };
  for (const Case& c : cases) {
    // A fresh store for each case, so one bad value cannot hide behind another.
    auto prefs = engine::PreferenceStore::OpenInMemory();
    prefs->SetInt(c.key, c.value);
    // Width and height are read as a pair: with width 10 and height 700 the whole size falls back
    // to the default, height included. The position below behaves the same way.
    if (std::string(c.key) == game::kWindowWidthKey) prefs->SetInt(game::kWindowHeightKey, 700);
    if (std::string(c.key) == game::kWindowXKey) prefs->SetInt(game::kWindowYKey, 10);
    EXPECT_EQ(GameSettings::Load(*prefs), defaults) << c.key << " = " << c.value;
  }
}

}  // namespace
