/*
 * Advances one 64-bit state per draw and derives the floats and integers from those 32-bit draws,
 * so adding or reordering calls changes every later result.
 */
#include "engine/core/random.h"

namespace engine {

void Random::Seed(uint64_t seed) {
  state_ = 0;
  increment_ = (seed << 1u) | 1u;
  NextU32();
  state_ += 0x853c49e6748fea9bULL ^ seed;
  NextU32();
}

uint32_t Random::NextU32() {
  const uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  // The mask keeps the left shift within 0..31: when rot is 0 it shifts by 0, where 32 would be
  // undefined.
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

float Random::Value() {
  // 24 random bits fill a float's mantissa exactly.
  return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
}

int Random::RangeInt(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<uint32_t>(max - min);
  return min + static_cast<int>(NextU32() % span);
}

}  // namespace engine
