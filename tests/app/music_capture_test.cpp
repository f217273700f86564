// The level theme as heard: the level scene plays into SDL's disk audio driver (a file of the
// device's raw samples, stereo float at 44.1 kHz) in real time, and the capture is measured:
// music is heard, no sample clips, and under the end jingle the music is quieter than before.
// The figures are printed for the record.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/audio/synth.h"
#include "engine/core/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/controls.h"
#include "game/level/game_manager.h"
#include "scenes/scene_catalogue.h"
#include "support/fake_ad_sdk.h"
#include "support/temp_dir.h"

namespace {

constexpr double kStep = 1.0 / 60;
constexpr int kRate = 44100;

struct Capture {
  std::vector<float> samples;  // interleaved stereo
  double ended_at = 0.0;       // seconds into the capture at which the level ended
};

// Plays level 0 into the disk driver: the instruction panel, `calm` seconds of the hunt, then
// the level lost by its countdown, and `after` seconds of the end.
Capture PlayLevel(const std::string& file, float effects_volume, double calm, double after) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  Capture capture;
  std::string error;
  std::unique_ptr<engine::SdlAudioBackend> device = engine::SdlAudioBackend::Open(&error);
  if (!device) {
    ADD_FAILURE() << "no disk audio: " << error;
    return capture;
  }
  {
    engine::Engine e;
    auto prefs = engine::PreferenceStore::OpenInMemory();
    engine::FakeAdSdk ads;
    engine::Audio audio(*device, nullptr);
    audio.set_bus_volume(engine::AudioBus::kEffects, effects_volume);
    e.services().prefs = prefs.get();
    e.services().ads = &ads;
    e.services().audio = &audio;
    scenes::RegisterScenes(e);
    const auto start = std::chrono::steady_clock::now();
    double t = 0.0;
    // Frames at the pace the device plays, so game time and the capture agree.
    auto run_until = [&](double until) {
      while (t < until) {
        e.RunFrame(kStep);
        t += kStep;
        std::this_thread::sleep_until(start + std::chrono::duration<double>(t));
      }
    };
    e.LoadNow("MainScene");
    run_until(2.2);
    engine::Button* ok = engine::FindClickableButton(*e.scene(), "StartOk");
    if (ok == nullptr) {
      ADD_FAILURE() << "no instruction panel";
      return capture;
    }
    ok->Click();
    run_until(2.2 + calm);
    e.scene()->FindFirst<game::GameManager>()->timer = 1.01f;  // the countdown runs out
    capture.ended_at =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run_until(2.2 + calm + after);
    e.UnloadScene();
  }
  device.reset();
  std::ifstream in(file, std::ios::binary);
  in.seekg(0, std::ios::end);
  const std::streamoff bytes = in.tellg();
  in.seekg(0);
  capture.samples.resize(static_cast<size_t>(bytes) / sizeof(float));
  in.read(reinterpret_cast<char*>(capture.samples.data()),
          static_cast<std::streamsize>(capture.samples.size() * sizeof(float)));
  return capture;
}

// Root mean square of both channels between two times of the capture.
double Rms(const Capture& c, double from, double to) {
  const size_t a = static_cast<size_t>(std::max(0.0, from) * kRate) * 2;
  const size_t b = std::min(c.samples.size(), static_cast<size_t>(to * kRate) * 2);
  if (b <= a) return 0.0;
  double sum = 0.0;
  for (size_t i = a; i < b; ++i) sum += static_cast<double>(c.samples[i]) * c.samples[i];
  return std::sqrt(sum / static_cast<double>(b - a));
}

TEST(MusicCapture, TheLevelThemeIsHeardUnclippedAndDucksUnderTheEndJingle) {
  testing_support::TempDir dir;
  const double jingle = engine::synth::Lose()->seconds();
  // The music alone (effects off), to hear what the jingle does to it.
  const Capture music = PlayLevel(dir.str() + "/music.raw", 0.0f, 4.0, jingle + 1.5);
  ASSERT_GT(music.samples.size(), static_cast<size_t>(kRate) * 2 * 6);
  const double before = Rms(music, music.ended_at - 3.0, music.ended_at - 0.1);
  const double under = Rms(music, music.ended_at + 0.15, music.ended_at + jingle - 0.05);
  // Everything (music, wind, the jingle), to check nothing clips.
  const Capture all = PlayLevel(dir.str() + "/all.raw", 1.0f, 4.0, jingle + 1.0);
  size_t clipped = 0;
  float peak = 0.0f;
  for (const Capture* c : {&music, &all}) {
    for (float s : c->samples) {
      peak = std::max(peak, std::abs(s));
      if (std::abs(s) >= 0.999f) ++clipped;
    }
  }
  const double with_jingle = Rms(all, all.ended_at + 0.15, all.ended_at + jingle - 0.05);
  std::printf(
      "music capture: %.1f s; music RMS before the end %.4f, under the jingle %.4f "
      "(%.0f%%); mix under the jingle %.4f; peak %.3f; clipped samples %zu\n",
      static_cast<double>(music.samples.size()) / 2 / kRate, before, under,
      100.0 * under / std::max(before, 1e-9), with_jingle, peak, clipped);
  EXPECT_GT(before, 0.01) << "the level theme is heard";
  EXPECT_LT(under, before * 0.5) << "the music ducks under the jingle";
  EXPECT_GT(with_jingle, under) << "the jingle is heard over the ducked music";
  EXPECT_EQ(clipped, 0u);
  EXPECT_LT(peak, 0.999f);
}

}  // namespace
