// The synthesised clips: audible, bounded, the same every time, and found by name.
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::ClipRef;

// The largest distance from zero, on either side; 0 for a clip with no samples.
float Peak(const ClipRef& c) {
  float p = 0.0f;
  for (float s : c->samples) p = std::max(p, std::abs(s));
  return p;
}

// Root mean square over the samples from begin up to, not including, end. The range must not be
// empty, or the division is 0 / 0, and end must not pass the clip's size.
float Rms(const ClipRef& c, size_t begin, size_t end) {
  double sum = 0.0;
  for (size_t i = begin; i < end; ++i) sum += c->samples[i] * c->samples[i];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(end - begin)));
}

TEST(Synth, EveryClipIsAudibleBoundedAndShort) {
  struct Case {
    const char* name;
    double min_seconds, max_seconds;
  };
  const Case cases[] = {{"click", 0.02, 0.2},    {"roar", 0.8, 2.5},  {"bite", 0.1, 0.6},
                        {"footstep", 0.05, 0.4}, {"coin", 0.2, 1.0},  {"whoosh", 0.1, 0.8},
                        {"splash", 0.3, 1.5},    {"hurt", 0.1, 0.6},  {"win", 0.4, 2.0},
                        {"lose", 0.4, 2.0},      {"wind", 1.0, 4.0},  {"impact", 0.1, 0.5},
                        {"slam", 0.4, 1.5},      {"rustle", 0.3, 1.2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ClipRef clip = engine::synth::ByName(c.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, c.name);
    EXPECT_GE(clip->seconds(), c.min_seconds);
    EXPECT_LE(clip->seconds(), c.max_seconds);
    // Checked before Peak, because std::max(p, NaN) keeps p: a NaN sample would slip through the
    // peak test unseen.
    for (float s : clip->samples) ASSERT_TRUE(std::isfinite(s));
    EXPECT_LE(Peak(clip), 1.0f);
    // Taken over the whole clip, so one loud sample in a long near-silence is not enough to count
    // as audible.
    EXPECT_GT(Rms(clip, 0, clip->samples.size()), 0.02f);
  }
  EXPECT_EQ(engine::synth::ByName("trumpet"), nullptr);
}

TEST(Synth, ClipsAreSharedAndReproducible) {
  // Comparing two ClipRefs compares pointers: both calls must hand out the same clip object, not
  // just equal samples.
  EXPECT_EQ(engine::synth::Roar(), engine::synth::Roar());
  EXPECT_EQ(engine::synth::ByName("bite"), engine::synth::Bite());
  // A smaller creature roars higher and shorter; a different clip.
  const ClipRef small = engine::synth::Roar(2.0f);
  EXPECT_NE(small, engine::synth::Roar());
  EXPECT_LT(small->seconds(), engine::synth::Roar()->seconds());
}

TEST(Synth, OneShotsStartAndEndQuietlyAndTheWindLoopsWithoutASeam) {
  for (const ClipRef& c : {engine::synth::Click(), engine::synth::Bite(), engine::synth::Roar()}) {
    // A one-shot begins and ends against silence, so a first or last sample far from zero would be
    // heard as a click.
    EXPECT_LT(std::abs(c->samples.front()), 0.01f) << c->name;
    EXPECT_LT(std::abs(c->samples.back()), 0.01f) << c->name;
  }
  const ClipRef wind = engine::synth::Wind();
  // Across the loop point the wave moves as little as it does anywhere else.
  float largest_step = 0.0f;
  for (size_t i = 1; i < wind->samples.size(); ++i) {
    largest_step = std::max(largest_step, std::abs(wind->samples[i] - wind->samples[i - 1]));
  }
  // When the clip loops, back() is followed by front(), so that jump is held against the steps
  // between neighbours. With a largest step of 0.02, it may be up to 0.03.
  EXPECT_LE(std::abs(wind->samples.front() - wind->samples.back()), largest_step * 1.5f);
}

}  // namespace
