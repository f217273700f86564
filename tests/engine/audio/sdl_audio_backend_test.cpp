// The mixer of the SDL sound backend, run by hand, and the device opened on SDL's dummy
// audio driver.
#include "engine/audio/sdl_audio_backend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"

namespace {

using engine::AudioClip;
using engine::ClipRef;
using engine::SdlAudioBackend;

// Each sample has the same value, so a mixed sample can be worked out as value times the gains,
// wherever in the clip the voice is reading.
ClipRef Constant(float value, size_t frames, const char* name = "dc") {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->samples.assign(frames, value);
  return c;
}

// Returns interleaved stereo: out[2 * i] is the left side of frame i and out[2 * i + 1] the right.
// The 99 put in beforehand makes a sample that the mixer failed to write stand out from silence.
std::vector<float> Mix(SdlAudioBackend& b, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2, 99.0f);
  b.Mix(out.data(), frames);
  return out;
}

TEST(SdlAudioMixer, GainPanAndMasterGainScaleEachVoice) {
  auto b = SdlAudioBackend::WithoutDevice();
  b->Start(Constant(0.5f, 100), 0.5f, 0.0f, false);
  std::vector<float> out = Mix(*b, 4);
  // Centred: both sides at gain (constant-power pan is unity in the middle).
  EXPECT_NEAR(out[0], 0.25f, 1e-4f);
  EXPECT_NEAR(out[1], 0.25f, 1e-4f);
  b->SetMasterGain(0.5f);
  out = Mix(*b, 4);
  // 0.5 (sample) * 0.5 (voice) * 0.5 (master) = 0.125. The voice was already playing, so the
  // master gain must act at mixing time, not only at Start.
  EXPECT_NEAR(out[0], 0.125f, 1e-4f);
  b->SetMasterGain(1.0f);

  auto left = SdlAudioBackend::WithoutDevice();
  left->Start(Constant(0.3f, 100), 1.0f, -1.0f, false);
  out = Mix(*left, 2);
  // With unity in the middle, constant power gives a hard-panned side about 1.414: 0.3 * 1.414 =
  // 0.424, where a plain balance would stay at 0.3.
  EXPECT_GT(out[0], 0.4f);
  EXPECT_NEAR(out[1], 0.0f, 1e-5f);

  auto muted = SdlAudioBackend::WithoutDevice();
  muted->SetMasterGain(0.0f);
  muted->Start(Constant(0.5f, 100), 1.0f, 0.0f, false);
  for (float s : Mix(*muted, 8)) EXPECT_EQ(s, 0.0f);
}

TEST(SdlAudioMixer, OneShotsEndLoopsWrapAndStopStops) {
  auto b = SdlAudioBackend::WithoutDevice();
  const uint32_t shot = b->Start(Constant(0.2f, 3), 1.0f, 0.0f, false);
  const uint32_t loop = b->Start(Constant(0.1f, 2), 1.0f, 0.0f, true);
  EXPECT_NE(shot, loop);
  EXPECT_EQ(b->voice_count(), 2u);
  std::vector<float> out = Mix(*b, 5);
  EXPECT_NEAR(out[0], 0.3f, 1e-4f);  // both
  // Index 6 is frame 3, left side. The one-shot covered frames 0 to 2, and the two-frame loop is
  // in its second round.
  EXPECT_NEAR(out[6], 0.1f, 1e-4f);  // frame 3: the one-shot has ended, the loop wrapped
  EXPECT_NEAR(out[8], 0.1f, 1e-4f);
  // Mixing past the end of a one-shot drops its voice without a call to Stop.
  EXPECT_EQ(b->voice_count(), 1u);
  b->SetGain(loop, 0.5f);
  out = Mix(*b, 1);
  EXPECT_NEAR(out[0], 0.05f, 1e-4f);
  b->Stop(loop);
  EXPECT_EQ(b->voice_count(), 0u);
  for (float s : Mix(*b, 3)) EXPECT_EQ(s, 0.0f);
  EXPECT_EQ(b->Start(nullptr, 1.0f, 0.0f, false), 0u);
}

TEST(SdlAudioMixer, ManyVoicesStayBoundedAndTheOldestOneShotMakesRoom) {
  auto b = SdlAudioBackend::WithoutDevice();
  // Started first, so it is the oldest voice of all: making room by age alone would drop it.
  const uint32_t looping = b->Start(Constant(0.9f, 1000), 1.0f, 0.0f, true);
  std::vector<uint32_t> shots;
  // With the loop this makes kMaxVoices + 6 starts, so six one-shots have to give way.
  for (size_t i = 0; i < SdlAudioBackend::kMaxVoices + 5; ++i) {
    shots.push_back(b->Start(Constant(0.9f, 1000), 1.0f, 0.0f, false));
  }
  EXPECT_EQ(b->voice_count(), SdlAudioBackend::kMaxVoices);
  for (float s : Mix(*b, 16)) {
    EXPECT_LE(std::abs(s), 1.0f);
    // The plain sum is far above 1. The output has to stay loud and positive while bounded, so
    // neither wrapping round nor falling silent passes.
    EXPECT_GT(s, 0.7f);
  }
  // The loop survived; stopping it leaves only one-shots.
  b->Stop(looping);
  EXPECT_EQ(b->voice_count(), SdlAudioBackend::kMaxVoices - 1);
}

TEST(SdlAudioDevice, OpensOnTheDummyDriverAndTakesTheListenerVolume) {
  // Must come before Open, since SDL picks its driver from the environment when audio starts. The
  // 1 replaces a value already set.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  auto b = SdlAudioBackend::Open(&error);
  ASSERT_NE(b, nullptr) << error;
  EXPECT_TRUE(b->has_device());
  engine::Engine e;
  engine::Audio audio(*b, &e.trace());
  audio.set_listener_volume(0.25f);
  EXPECT_FLOAT_EQ(b->master_gain(), 0.25f);
  audio.PlayOnce(Constant(0.5f, 10), 1.0f);
  EXPECT_LE(b->voice_count(), 1u);  // the device may already have played it out
}

}  // namespace
