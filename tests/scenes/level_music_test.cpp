// The level's music in the level scene: the tense layer fades in while a creature chases the
// player and out when none does, and the end jingle ducks the music.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio.h"
#include "engine/audio/synth.h"
#include "engine/core/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/controls.h"
#include "game/creatures/hunted_creature.h"
#include "game/level/game_manager.h"
#include "scenes/main_scene/level_music.h"
#include "scenes/scene_catalogue.h"
#include "support/fake_ad_sdk.h"

namespace {

TEST(LevelMusic, TenseWhileChasedAndDuckedUnderTheEndJingle) {
  engine::Engine e;
  auto prefs = engine::PreferenceStore::OpenInMemory();
  engine::FakeAdSdk ads;
  engine::SilentAudioBackend backend;
  engine::Audio audio(backend, nullptr);
  e.services().prefs = prefs.get();
  e.services().ads = &ads;
  e.services().audio = &audio;
  scenes::RegisterScenes(e);
  ASSERT_TRUE(e.LoadNow("MainScene"));
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) e.RunFrame(1.0 / 60);
  };
  frames(130);
  engine::FindClickableButton(*e.scene(), "StartOk")->Click();
  frames(2);
  EXPECT_EQ(audio.music_piece(), "level_theme");
  EXPECT_FLOAT_EQ(audio.music_layer_gain(0), 1.0f);
  EXPECT_FLOAT_EQ(audio.music_layer_gain(1), 0.0f);

  auto& gm = *e.scene()->FindFirst<game::GameManager>();
  game::HuntedCreature* creature = e.scene()->FindFirst<game::HuntedCreature>();
  ASSERT_NE(creature, nullptr);
  // Chasing: the tense layer comes up over the fade, the calm one goes down.
  creature->Player1.assign(creature->Player1.size(), gm.Player[0]);
  frames(45);
  EXPECT_GT(audio.music_layer_gain(1), 0.3f);
  EXPECT_LT(audio.music_layer_gain(1), 0.7f);
  frames(60);
  EXPECT_FLOAT_EQ(audio.music_layer_gain(1), 1.0f);
  EXPECT_FLOAT_EQ(audio.music_layer_gain(0), 0.0f);
  creature->Player1.assign(creature->Player1.size(), nullptr);
  frames(100);
  EXPECT_FLOAT_EQ(audio.music_layer_gain(1), 0.0f);

  gm.timer = 1.01f;  // the countdown runs out
  frames(3);
  EXPECT_FLOAT_EQ(audio.music_duck(), scenes::LevelMusic::kDuckUnderJingle);
  frames(static_cast<int>(engine::synth::Lose()->seconds() * 60) + 10);
  EXPECT_FLOAT_EQ(audio.music_duck(), scenes::LevelMusic::kDuckAfterJingle);
  e.UnloadScene();
}

}  // namespace
