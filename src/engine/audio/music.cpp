#include "engine/audio/music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine::music {

namespace {

constexpr int kRate = AudioClip::kSampleRate;
constexpr float kTwoPi = 6.28318530718f;

// A loop being written: every note is added at its place, and whatever rings past the end
// comes back in at the start, so the loop point is seamless.
class Score {
 public:
  Score(int bpm, int bars)
      : beat_(kRate * 60 / bpm), samples_(static_cast<size_t>(beat_ * 4 * bars)) {}

  int beat() const { return beat_; }
  // Adds `length_beats` of `voice(t, f)` (t: seconds into the note, f: its frequency) at beat
  // `at`, the note's own release ringing on for `tail` seconds after it.
  template <class Voice>
  void Note(float at, float length_beats, float frequency, float gain, float tail, Voice voice) {
    const int start = static_cast<int>(at * static_cast<float>(beat_));
    const float held = length_beats * static_cast<float>(beat_) / kRate;
    const int count = static_cast<int>((held + tail) * kRate);
    const size_t n = samples_.size();
    for (int i = 0; i < count; ++i) {
      const float t = static_cast<float>(i) / kRate;
      // A short attack, the note held, then a release: no edge to click on.
      float env = std::min(1.0f, t / 0.008f);
      if (t > held) env *= std::exp(-(t - held) / std::max(tail * 0.3f, 1e-3f));
      samples_[static_cast<size_t>(start + i) % n] += gain * env * voice(t, frequency);
    }
  }

  // The finished clip, its loudest sample at `peak`.
  ClipRef Finish(const char* name, float peak) {
    float top = 0.0f;
    for (float s : samples_) top = std::max(top, std::abs(s));
    const float k = top > 1e-6f ? peak / top : 0.0f;
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples.reserve(samples_.size());
    for (float s : samples_) clip->samples.push_back(s * k);
    return clip;
  }

 private:
  int beat_;
  std::vector<float> samples_;
};

float Midi(int note) {
  return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

// Instruments.
float Pad(float t, float f) {
  // Three detuned sines with a slow swell.
  const float swell = std::min(1.0f, t / 0.6f);
  return swell *
         (std::sin(kTwoPi * f * t) + 0.6f * std::sin(kTwoPi * f * 1.003f * t) +
          0.4f * std::sin(kTwoPi * f * 2.0f * 0.998f * t)) /
         2.0f;
}
float Pluck(float t, float f) {
  return std::exp(-t * 5.0f) * (std::sin(kTwoPi * f * t) + 0.35f * std::sin(kTwoPi * f * 2.0f * t) +
                                0.15f * std::sin(kTwoPi * f * 3.0f * t));
}
float Bass(float t, float f) {
  return std::exp(-t * 2.0f) * (std::sin(kTwoPi * f * t) + 0.3f * std::sin(kTwoPi * f * 2.0f * t));
}
float Kick(float t, float) {
  // A falling sine.
  const float f = 45.0f + 90.0f * std::exp(-t * 30.0f);
  return std::exp(-t * 9.0f) * std::sin(kTwoPi * f * t);
}
float Tom(float t, float f) {
  return std::exp(-t * 7.0f) * std::sin(kTwoPi * f * t * (1.0f - 0.2f * t));
}
float Shaker(float t, float) {
  // Deterministic noise, bright and short.
  const uint32_t i = static_cast<uint32_t>(t * kRate) * 2654435761u;
  const float noise = static_cast<float>((i >> 8) & 0xffff) / 32767.5f - 1.0f;
  return std::exp(-t * 60.0f) * noise;
}
float Strings(float t, float f) {
  // A soft saw: a few harmonics.
  float s = 0.0f;
  for (int h = 1; h <= 5; ++h)
    s += std::sin(kTwoPi * f * static_cast<float>(h) * t) / static_cast<float>(h);
  return s * 0.5f;
}

struct Chord {
  int root;                  // bass note
  std::array<int, 3> tones;  // pad notes
};

ClipRef BuildMenuTheme() {
  Score score(90, 8);
  // Am F C G, two bars each.
  const Chord chords[4] = {
      {45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}}};
  const int melody[16] = {69, 72, 76, 74, 72, 69, 67, 69, 65, 69, 72, 71, 67, 71, 74, 72};
  for (int c = 0; c < 4; ++c) {
    const float bar = static_cast<float>(c * 8);
    for (int tone : chords[c].tones) score.Note(bar, 8.0f, Midi(tone), 0.18f, 1.2f, Pad);
    for (int b = 0; b < 8; b += 2)
      score.Note(bar + b, 1.5f, Midi(chords[c].root), 0.35f, 0.4f, Bass);
    for (int m = 0; m < 4; ++m) {
      const float at = bar + static_cast<float>(m) * 2.0f;
      score.Note(at, 0.5f, Midi(melody[c * 4 + m]), 0.3f, 0.8f, Pluck);
      score.Note(at + 1.0f, 0.5f, Midi(melody[c * 4 + m] - 5), 0.18f, 0.6f, Pluck);
    }
  }
  return score.Finish("menu_theme", 0.5f);
}

// Dm Bb F C, two bars each: the chords both level layers share.
const Chord kLevelChords[4] = {
    {38, {57, 62, 65}}, {34, {58, 62, 65}}, {41, {57, 60, 65}}, {36, {55, 60, 64}}};

ClipRef BuildLevelCalm() {
  Score score(105, 8);
  for (int c = 0; c < 4; ++c) {
    const float bar = static_cast<float>(c * 8);
    for (int tone : kLevelChords[c].tones) score.Note(bar, 8.0f, Midi(tone), 0.2f, 1.5f, Pad);
    score.Note(bar, 3.0f, Midi(kLevelChords[c].root), 0.4f, 0.8f, Bass);
    score.Note(bar + 4.0f, 3.0f, Midi(kLevelChords[c].root), 0.3f, 0.8f, Bass);
    // A sparse arpeggio, an octave up.
    for (int i = 0; i < 4; ++i) {
      score.Note(bar + 1.0f + static_cast<float>(i) * 2.0f, 0.5f,
                 Midi(kLevelChords[c].tones[static_cast<size_t>(i % 3)] + 12), 0.12f, 1.0f, Pluck);
    }
  }
  return score.Finish("level_theme_calm", 0.45f);
}

ClipRef BuildLevelTense() {
  Score score(105, 8);
  for (int c = 0; c < 4; ++c) {
    const float bar = static_cast<float>(c * 8);
    const int root = kLevelChords[c].root;
    for (int e = 0; e < 16; ++e) {  // driving eighths
      score.Note(bar + static_cast<float>(e) * 0.5f, 0.35f, Midi(root), e % 2 == 0 ? 0.4f : 0.28f,
                 0.1f, Bass);
    }
    for (int b = 0; b < 8; ++b) {
      score.Note(bar + static_cast<float>(b), 0.1f, 0.0f, 0.7f, 0.3f, Kick);
      score.Note(bar + static_cast<float>(b) + 0.5f, 0.05f, 0.0f, 0.12f, 0.05f, Shaker);
    }
    // A tom fill at the end of every second bar.
    for (int k = 0; k < 3; ++k) {
      score.Note(bar + 7.0f + static_cast<float>(k) * 0.333f, 0.2f, 110.0f - 15.0f * k, 0.4f, 0.3f,
                 Tom);
    }
    // A string ostinato on the chord tones.
    for (int s = 0; s < 8; ++s) {
      score.Note(bar + static_cast<float>(s), 0.45f,
                 Midi(kLevelChords[c].tones[static_cast<size_t>(s % 3)]), 0.12f, 0.15f, Strings);
    }
  }
  return score.Finish("level_theme_tense", 0.5f);
}

ClipRef Once(ClipRef (*build)(), ClipRef& slot, std::once_flag& flag) {
  std::call_once(flag, [&] { slot = build(); });
  return slot;
}

}  // namespace

ClipRef MenuTheme() {
  static ClipRef clip;
  static std::once_flag flag;
  return Once(BuildMenuTheme, clip, flag);
}

ClipRef LevelThemeCalm() {
  static ClipRef clip;
  static std::once_flag flag;
  return Once(BuildLevelCalm, clip, flag);
}

ClipRef LevelThemeTense() {
  static ClipRef clip;
  static std::once_flag flag;
  return Once(BuildLevelTense, clip, flag);
}

}  // namespace engine::music
