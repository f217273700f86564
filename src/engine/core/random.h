// The seeded uniform random source. PCG32, so that a seed gives the same numbers on every
// compiler and standard library (std:: distributions differ between implementations).
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextU32();
  // Uniform in [0, 1).
  float Value();
  // Uniform in [min, max).
  float Range(float min, float max) { return min + (max - min) * Value(); }
  // Uniform integer in [min, max).
  int RangeInt(int min, int max);

 private:
  uint64_t state_ = 0;
  uint64_t increment_ = 0;
};

}  // namespace engine
