/*
 * Computes a short decaying sine tone once and hands the same clip to every caller.
 */
#include "game/level/click_sound.h"

#include <cmath>
#include <memory>

namespace game {

engine::ClipRef ClickSound() {
  // The initialiser runs on the first call only; later calls return the finished clip.
  static const engine::ClipRef clip = [] {
    auto made = std::make_shared<engine::AudioClip>();
    made->name = "click";
    constexpr double kSeconds = 0.04;
    constexpr double kFrequency = 1600.0;
    constexpr double kTwoPi = 6.283185307179586;
    const int count = static_cast<int>(kSeconds * engine::AudioClip::kSampleRate);
    made->samples.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / engine::AudioClip::kSampleRate;
      // The envelope falls from 1 at t = 0 to exp(-4.8), about 0.008, at 40 ms, so the tone ends
      // close to silence instead of being cut off at full swing.
      const double envelope = std::exp(-t * 120.0);
      made->samples[static_cast<size_t>(i)] =
          static_cast<float>(0.5 * envelope * std::sin(kTwoPi * kFrequency * t));
    }
    return engine::ClipRef(std::move(made));
  }();
  return clip;
}

}  // namespace game
