/*
 * Turns small formulas of time into finished clips. A public sound function asks Cached for its
 * key; on a miss the builder sets up noise, filters or a phase and hands Make a function that
 * returns one sample. Make runs it from the first sample to the last and scales the result, and
 * Cached keeps the clip for later calls. Noise, filters and phases carry state from sample to
 * sample, so samples must be computed once each and in order.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace engine::synth {

namespace {

constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);
constexpr float kTwoPi = 6.28318530718f;

// A small deterministic noise source.
class Noise {
 public:
  // A zero state would stay zero through the shifts in Next(); seeds 1 to 10, used below, all give
  // a nonzero one.
  explicit Noise(uint32_t seed) : state_(seed * 747796405u + 2891336453u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The low 24 bits, 0 to 16777215, map to -1 to 1 inclusive.
    return static_cast<float>(state_ & 0xffffff) / 8388607.5f - 1.0f;
  }

 private:
  uint32_t state_;
};

// One-pole low-pass filter.
struct LowPass {
  float k;
  float y = 0.0f;
  // A higher cutoff brings k nearer 1, so y follows the input faster: at 44.1 kHz, 350 Hz gives
  // about 0.05 and 5000 Hz about 0.51.
  explicit LowPass(float cutoff_hz) : k(1.0f - std::exp(-kTwoPi * cutoff_hz / kRate)) {}
  float operator()(float x) {
    y += k * (x - y);
    return y;
  }
};

// Rises linearly to 1 over `attack` seconds, then falls to about 37% in each further
// `decay_length`. A negative t would give a negative level, so sounds with a delayed part check
// the time first.
float Envelope(float t, float attack, float decay_length) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay_length);
}

// Needs two passes, because the gain depends on the peak of the whole clip. A silent clip gets
// gain 0 instead of a division by zero.
ClipRef Make(const std::string& name, float seconds, const std::function<float(float, int)>& fn,
             bool fade_ends = true) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  const int n = static_cast<int>(seconds * kRate);
  clip->samples.resize(static_cast<size_t>(n));
  float peak = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float v = fn(static_cast<float>(i) / kRate, i);
    clip->samples[static_cast<size_t>(i)] = v;
    peak = std::max(peak, std::abs(v));
  }
  // Normalised to a common loudness, with a short fade at both ends against clicks.
  const float gain = peak > 1e-6f ? 0.8f / peak : 0.0f;
  // 0.004 s is 176 samples; the n / 2 limit keeps the two fades of a very short clip from
  // overlapping. With fade 0 neither branch below runs, so nothing divides by it.
  const int fade = fade_ends ? std::min(n / 2, static_cast<int>(0.004f * kRate)) : 0;
  for (int i = 0; i < n; ++i) {
    float g = gain;
    if (i < fade) g *= static_cast<float>(i) / fade;
    if (i >= n - fade) g *= static_cast<float>(n - 1 - i) / fade;
    clip->samples[static_cast<size_t>(i)] *= g;
  }
  return clip;
}

// The key must hold whatever changes the sound, since a hit returns the stored clip without
// calling `build`.
ClipRef Cached(const std::string& key, const std::function<ClipRef()>& build) {
  static std::map<std::string, ClipRef> cache;
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  ClipRef clip = build();
  cache[key] = clip;
  return clip;
}

}  // namespace

ClipRef Click() {
  return Cached("click", [] {
    Noise noise(1);
    LowPass lp(5000.0f);
    return Make("click", 0.06f, [=](float t, int) mutable {
      const float tone = std::sin(kTwoPi * 1800.0f * t) * Envelope(t, 0.001f, 0.012f);
      const float tick = lp(noise.Next()) * Envelope(t, 0.0005f, 0.004f);
      return 0.7f * tone + 0.6f * tick;
    });
  });
}

ClipRef Roar(float pitch) {
  // Clamped before the key is made, so pitches beyond a limit share its clip; the length stays
  // between 0.65 s (pitch 4) and 2.6 s (pitch 0.25).
  pitch = std::clamp(pitch, 0.25f, 4.0f);
  char key[32];
  // Pitches equal to three decimals share the clip built first.
  std::snprintf(key, sizeof key, "roar:%.3f", pitch);
  return Cached(key, [pitch] {
    Noise noise(2);
    LowPass lp(900.0f * pitch);
    LowPass rumble(180.0f * pitch);
    float phase = 0.0f;
    const float length = 1.3f / std::sqrt(pitch);
    return Make("roar", length, [=](float t, int) mutable {
      const float k = t / length;
      // The growl's pitch rises, then falls, with a fast wobble.
      const float f =
          pitch * (70.0f + 60.0f * std::sin(3.14159f * k) + 8.0f * std::sin(kTwoPi * 23.0f * t));
      // The phase is summed step by step because f changes: at pitch 1 it goes from about 70 Hz to
      // 130 and back, give or take 8.
      phase += kTwoPi * f / kRate;
      // The distance to the nearest whole cycle, doubled, gives a saw from -1 to 1: a quarter
      // cycle gives 0.5, three quarters -0.5.
      const float saw = 2.0f * (phase / kTwoPi - std::floor(phase / kTwoPi + 0.5f));
      const float body = 0.6f * saw + 0.4f * std::sin(phase * 2.0f);
      const float breath = lp(noise.Next()) * 1.5f;
      // Full level is reached after an eighth of the length. t stays below `length`, so pow never
      // gets a negative base.
      const float env = std::min(1.0f, k * 8.0f) * std::pow(1.0f - k, 1.4f);
      return env * (0.7f * body + 0.5f * breath + 0.6f * rumble(body));
    });
  });
}

ClipRef Bite() {
  return Cached("bite", [] {
    Noise noise(3);
    LowPass lp(2500.0f);
    return Make("bite", 0.28f, [=](float t, int) mutable {
      // Two snaps: the jaws meeting, then the crunch.
      const float snap = noise.Next() * Envelope(t, 0.001f, 0.015f);
      const float t2 = t - 0.07f;
      // Until 0.07 s the filter is not run and the envelope gets no negative time.
      const float crunch = t2 > 0.0f ? lp(noise.Next()) * Envelope(t2, 0.003f, 0.06f) *
                                           (0.6f + 0.4f * std::sin(kTwoPi * 60.0f * t2))
                                     : 0.0f;
      const float thump = std::sin(kTwoPi * 110.0f * t) * Envelope(t, 0.002f, 0.05f);
      return 0.8f * snap + 1.2f * crunch + 0.6f * thump;
    });
  });
}

ClipRef Footstep() {
  return Cached("footstep", [] {
    Noise noise(4);
    LowPass lp(400.0f);
    return Make("footstep", 0.18f, [=](float t, int) mutable {
      // With f multiplied by t, the pitch heard is the slope of the whole product: 60 - 160t, from
      // 60 Hz to about 31 at the end, falling twice as fast as the factor suggests.
      const float thud = std::sin(kTwoPi * (60.0f - 80.0f * t) * t) * Envelope(t, 0.004f, 0.04f);
      const float rustle = lp(noise.Next()) * Envelope(t, 0.002f, 0.05f) * 3.0f;
      return thud + 0.6f * rustle;
    });
  });
}

ClipRef Coin() {
  return Cached("coin", [] {
    return Make("coin", 0.45f, [](float t, int) {
      const float f = t < 0.08f ? 988.0f : 1319.0f;  // B5 then E6
      // Restarts the envelope at the second note, giving it its own attack and decay.
      const float local = t < 0.08f ? t : t - 0.08f;
      return std::sin(kTwoPi * f * t) * Envelope(local, 0.002f, 0.12f) +
             0.3f * std::sin(kTwoPi * f * 2.0f * t) * Envelope(local, 0.002f, 0.05f);
    });
  });
}

ClipRef Whoosh() {
  return Cached("whoosh", [] {
    Noise noise(5);
    float y1 = 0.0f;
    float y2 = 0.0f;
    // This length must match the 0.35 that divides t below, or the sweep and the swell would not
    // end with the clip.
    return Make("whoosh", 0.35f, [=](float t, int) mutable {
      // Noise through a resonant low-pass whose cutoff sweeps up and down.
      const float k = t / 0.35f;
      const float cutoff = 300.0f + 2500.0f * std::sin(3.14159f * k);
      const float g = 1.0f - std::exp(-kTwoPi * cutoff / kRate);
      // Two one-pole stages in a row cut more steeply than one. They are written out because
      // LowPass fixes its k when built, while g changes with every sample.
      y1 += g * (noise.Next() - y1);
      y2 += g * (y1 - y2);
      return y2 * std::sin(3.14159f * k);
    });
  });
}

ClipRef Splash() {
  return Cached("splash", [] {
    Noise noise(6);
    LowPass lp(3000.0f);
    return Make("splash", 0.7f, [=](float t, int i) mutable {
      const float bubbles =
          std::sin(kTwoPi * (400.0f + 300.0f * std::sin(static_cast<float>(i) * 0.0007f)) * t) *
          Envelope(t, 0.01f, 0.1f) * 0.3f;
      return lp(noise.Next()) * Envelope(t, 0.005f, 0.18f) + bubbles;
    });
  });
}

ClipRef Hurt() {
  return Cached("hurt", [] {
    float phase = 0.0f;
    return Make("hurt", 0.3f, [=](float t, int) mutable {
      // Falls from 220 Hz to 145 at 0.3 s; since the phase is summed, this is the pitch heard.
      const float f = 220.0f - 250.0f * t;
      phase += kTwoPi * f / kRate;
      return (std::sin(phase) + 0.4f * std::sin(phase * 3.0f)) * Envelope(t, 0.01f, 0.09f);
    });
  });
}

namespace {

// Note i starts at i * note_length and rings on under the later ones; the extra 0.4 s leaves room
// for the last. Four notes of 0.12 s make 0.88 s.
ClipRef Jingle(const char* name, std::initializer_list<float> notes, float note_length) {
  std::vector<float> ns(notes);
  return Make(
      name, note_length * static_cast<float>(ns.size()) + 0.4f, [ns, note_length](float t, int) {
        float v = 0.0f;
        for (size_t i = 0; i < ns.size(); ++i) {
          const float start = note_length * static_cast<float>(i);
          // Starts ascend, so no later note has begun either.
          if (t < start) break;
          const float local = t - start;
          v += (std::sin(kTwoPi * ns[i] * t) + 0.25f * std::sin(kTwoPi * ns[i] * 2.0f * t)) *
               Envelope(local, 0.005f, 0.18f);
        }
        return v;
      });
}

}  // namespace

ClipRef Win() {
  return Cached("win", [] { return Jingle("win", {523.3f, 659.3f, 784.0f, 1046.5f}, 0.12f); });
}

ClipRef Lose() {
  return Cached("lose", [] { return Jingle("lose", {392.0f, 349.2f, 311.1f, 261.6f}, 0.18f); });
}

ClipRef Wind() {
  return Cached("wind", [] {
    // Two seconds that loop without a seam: the noise is cross-faded with its own start.
    constexpr int n = static_cast<int>(2.0f * kRate);
    // `raw` is this much longer than the clip: 88200 + 11025 samples.
    constexpr int overlap = static_cast<int>(0.25f * kRate);
    Noise noise(7);
    LowPass lp(350.0f);
    std::vector<float> raw(static_cast<size_t>(n + overlap));
    for (size_t i = 0; i < raw.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      // The 0.5 Hz swell completes one cycle in the 2 s, so it is at the same point on both sides
      // of the loop.
      raw[i] = lp(noise.Next()) * (0.7f + 0.3f * std::sin(kTwoPi * 0.5f * t));
    }
    // The length must give the same n as above. End fades are off because they would dip to
    // silence at each loop.
    return Make(
        "wind", 2.0f,
        [raw](float, int i) {
          // The start fades in over what follows the end, so the end runs on into the start.
          if (i < overlap) {
            // At i = 0 the output is raw[n], the sample that follows the clip's last one, raw[n -
            // 1]; by i = overlap it is plain raw[i].
            const float k = static_cast<float>(i) / overlap;
            return raw[static_cast<size_t>(i)] * k + raw[static_cast<size_t>(n + i)] * (1.0f - k);
          }
          return raw[static_cast<size_t>(i)];
        },
        false);
  });
}

ClipRef Impact() {
  return Cached("impact", [] {
    Noise noise(8);
    LowPass lp(1800.0f);
    return Make("impact", 0.22f, [=](float t, int) mutable {
      // A crack over a short, deep knock.
      const float crack = noise.Next() * Envelope(t, 0.0005f, 0.012f);
      // The pitch heard is 150 - 400t, down to about 62 Hz at the end.
      const float knock = std::sin(kTwoPi * (150.0f - 200.0f * t) * t) * Envelope(t, 0.001f, 0.05f);
      const float grit = lp(noise.Next()) * Envelope(t, 0.002f, 0.04f);
      return 0.9f * crack + 1.1f * knock + 0.8f * grit;
    });
  });
}

ClipRef Slam() {
  return Cached("slam", [] {
    Noise noise(9);
    LowPass lp(300.0f);
    return Make("slam", 0.8f, [=](float t, int) mutable {
      // A heavy body hitting the ground: a falling boom and the rumble of dirt.
      const float boom = std::sin(kTwoPi * (70.0f - 40.0f * t) * t) * Envelope(t, 0.004f, 0.18f);
      const float dirt = lp(noise.Next()) * Envelope(t, 0.01f, 0.25f) * 4.0f;
      return 1.2f * boom + 0.7f * dirt;
    });
  });
}

ClipRef Rustle() {
  return Cached("rustle", [] {
    Noise noise(10);
    float y1 = 0.0f;
    return Make("rustle", 0.6f, [=](float t, int i) mutable {
      // Leaves: bright noise in quick uneven bursts.
      const float k = 1.0f - std::exp(-kTwoPi * 4000.0f / kRate);
      const float n = noise.Next();
      y1 += k * (n - y1);
      // The product of a 14.7 Hz and a 3.7 Hz sine lies within -1 to 1, so the level stays between
      // 0 and 1.
      const float bursts = 0.5f + 0.5f * std::sin(static_cast<float>(i) * 0.0021f) *
                                      std::sin(static_cast<float>(i) * 0.00053f);
      // Taking the low-passed part away from the noise leaves the high part.
      return (n - y1) * bursts * Envelope(t, 0.03f, 0.2f);
    });
  });
}

// Matches exactly, case included. A new sound needs its own line here to be found by name.
ClipRef ByName(std::string_view name) {
  if (name == "click") return Click();
  if (name == "roar") return Roar();
  if (name == "bite") return Bite();
  if (name == "footstep") return Footstep();
  if (name == "coin") return Coin();
  if (name == "whoosh") return Whoosh();
  if (name == "splash") return Splash();
  if (name == "hurt") return Hurt();
  if (name == "win") return Win();
  if (name == "lose") return Lose();
  if (name == "wind") return Wind();
  if (name == "impact") return Impact();
  if (name == "slam") return Slam();
  if (name == "rustle") return Rustle();
  return nullptr;
}

}  // namespace engine::synth
