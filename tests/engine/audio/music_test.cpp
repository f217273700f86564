// The synthesised music and the audio service's music: pieces that loop without a seam and
// leave headroom, layers that cross-fade and follow the music volume, a theme that runs on
// when the next screen asks for it again, and music that starts over on the sound device
// when it opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/audio/audio.h"
#include "engine/audio/music.h"

namespace {

// Remembers what plays and at what gain.
class RecordingBackend : public engine::AudioBackend {
 public:
  struct Voice {
    std::string clip;
    float gain;
    bool loop;
  };
  std::map<uint32_t, Voice> voices;
  uint32_t Start(const engine::ClipRef& clip, float gain, float, bool loop) override {
    voices[++next_] = {clip->name, gain, loop};
    return next_;
  }
  void Stop(uint32_t v) override { voices.erase(v); }
  void SetGain(uint32_t v, float gain) override { voices[v].gain = gain; }
  void SetMasterGain(float) override {}

 private:
  uint32_t next_ = 0;
};

TEST(Music, EveryPieceLoopsWithoutASeamAndLeavesHeadroom) {
  for (const engine::ClipRef& clip : {engine::music::MenuTheme(), engine::music::LevelThemeCalm(),
                                      engine::music::LevelThemeTense()}) {
    const std::vector<float>& s = clip->samples;
    ASSERT_GT(clip->seconds(), 10.0) << clip->name;
    float largest_step = 0.0f;
    float peak = 0.0f;
    for (size_t i = 1; i < s.size(); ++i) {
      largest_step = std::max(largest_step, std::abs(s[i] - s[i - 1]));
      peak = std::max(peak, std::abs(s[i]));
    }
    // Across the loop point the wave moves no more than it does anywhere inside.
    EXPECT_LE(std::abs(s.front() - s.back()), largest_step) << clip->name;
    EXPECT_LE(peak, 0.5f + 1e-4f) << clip->name;
    EXPECT_GT(peak, 0.3f) << clip->name;
  }
  EXPECT_EQ(engine::music::LevelThemeCalm()->samples.size(),
            engine::music::LevelThemeTense()->samples.size())
      << "the level's layers play together";
}

TEST(Music, LayersCrossFadeFollowTheMusicVolumeAndRunOnAcrossScreens) {
  RecordingBackend backend;
  engine::Audio audio(backend, nullptr);
  auto layers = [] {
    return std::vector{engine::music::LevelThemeCalm(), engine::music::LevelThemeTense()};
  };
  audio.PlayMusic("level_theme", layers, {1.0f, 0.0f});
  ASSERT_EQ(backend.voices.size(), 2u);
  EXPECT_TRUE(backend.voices[1].loop);
  audio.SetMusicLayerGain(0, 0.25f);
  audio.SetMusicLayerGain(1, 0.75f);
  audio.set_bus_volume(engine::AudioBus::kMusic, 0.5f);
  audio.SetMusicDuck(0.2f);
  EXPECT_FLOAT_EQ(backend.voices[1].gain, 0.25f * 0.5f * 0.2f);
  EXPECT_FLOAT_EQ(backend.voices[2].gain, 0.75f * 0.5f * 0.2f);
  // The effects volume leaves the music alone.
  audio.set_bus_volume(engine::AudioBus::kEffects, 0.0f);
  EXPECT_FLOAT_EQ(backend.voices[2].gain, 0.75f * 0.5f * 0.2f);
  // Asked for again (the next screen): nothing restarts.
  audio.PlayMusic("level_theme", layers, {1.0f, 0.0f});
  EXPECT_EQ(backend.voices.size(), 2u);
  EXPECT_TRUE(backend.voices.count(1));
  audio.PlayMusic("menu_theme", [] { return std::vector{engine::music::MenuTheme()}; }, {1.0f});
  ASSERT_EQ(backend.voices.size(), 1u);
  EXPECT_EQ(backend.voices.begin()->second.clip, "menu_theme");
}

TEST(Music, StartsOnTheSoundDeviceWhenItOpensAfterTheFirstScene) {
  engine::SilentAudioBackend silent;
  RecordingBackend device;
  engine::Audio audio(silent, nullptr);
  audio.PlayMusic("menu_theme", [] { return std::vector{engine::music::MenuTheme()}; }, {1.0f});
  audio.set_backend(device);
  ASSERT_EQ(device.voices.size(), 1u);
  EXPECT_EQ(device.voices.begin()->second.clip, "menu_theme");
}

}  // namespace
