/*
 * Generates greyscale pattern tiles on the CPU, one byte per pixel with 128 as neutral.
 * PatternPixels works out a signed value for each pixel, largely from Fbm, and maps it to a byte.
 * PatternLayers joins the tiles into one block in enum order, taking the block from the disk cache
 * when an entry of the right length exists and storing it after generating otherwise. Seeds are
 * fixed, so the same size gives the same pixels.
 */
#include "engine/render/patterns.h"

#include <algorithm>
#include <cmath>

#include <stb_perlin.h>

#include "engine/core/disk_cache.h"

namespace engine {

namespace {

// Tileable fractal noise in [-1, 1]-ish: `freq` cells across the tile, `octaves` layers.
float Fbm(float u, float v, int freq, int octaves, int seed) {
  float sum = 0.0f;
  float amp = 0.5f;
  for (int o = 0; o < octaves; ++o) {
    // The same f scales the coordinates and sets the wrap period, which makes the noise meet
    // itself at the tile's edges. A freq of 4 with 4 octaves samples 4, 8, 16 and 32 cells.
    const int f = std::min(freq << o, 256);
    sum += amp * stb_perlin_noise3_wrap_nonpow2(u * f, v * f, static_cast<float>(seed) * 7.13f, f,
                                                f, 0, static_cast<unsigned char>(seed));
    amp *= 0.5f;
  }
  // Four octaves weigh 0.9375 together, or 1.5 after scaling, so a result may pass 1;
  // PatternPixels clamps at the end.
  return sum * 1.6f;
}

float Fract(float x) {
  return x - std::floor(x);
}

}  // namespace

std::vector<uint8_t> PatternPixels(Pattern pattern, int size) {
  // The result has the clamped size: asking for 8 returns 16 x 16 = 256 bytes.
  size = std::clamp(size, 16, 256);
  std::vector<uint8_t> out(static_cast<size_t>(size) * size, 128);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Samples pixel centres, so u and v stay below 1 and the checker's cell indices stay within
      // 0 to 7.
      const float u = (x + 0.5f) / size;
      const float v = (y + 0.5f) / size;
      float value = 0.0f;  // -1..1 around neutral
      switch (pattern) {
        case Pattern::kNone:
        case Pattern::kCount:
          value = 0.0f;
          break;
        case Pattern::kNoise:
          value = Fbm(u, v, 4, 4, 1);
          break;
        case Pattern::kGrass: {
          const float patches = Fbm(u, v, 3, 3, 2);
          const float blades = Fbm(u * 1.0f, v, 32, 2, 3);
          value = 0.55f * patches + 0.6f * blades;
          break;
        }
        case Pattern::kRock: {
          const float grain = Fbm(u, v, 8, 4, 4);
          // Positive only where the noise is within 1/6 of zero, which draws thin dark lines along
          // its zero crossings.
          const float crack = 1.0f - std::abs(Fbm(u, v, 3, 2, 5)) * 6.0f;
          value = 0.6f * grain - (crack > 0.0f ? crack * 0.8f : 0.0f);
          break;
        }
        case Pattern::kBark: {
          // Stretched along v: 16 cells across, 2 along.
          const float streak =
              stb_perlin_noise3_wrap_nonpow2(u * 16.0f, v * 2.0f, 3.0f, 16, 2, 0, 6);
          // Twelve whole sine periods fit across the tile, so the stripes join at its edge; the
          // streak noise bends them by shifting the phase.
          value = 0.8f * std::sin(u * 2.0f * 3.14159265f * 12.0f + streak * 6.0f) * 0.5f +
                  0.5f * Fbm(u, v, 8, 3, 7);
          break;
        }
        case Pattern::kScales: {
          // Offset rows of round scales, darker at their rims.
          const float rows = 12.0f;
          const float sy = v * rows;
          const float row = std::floor(sy);
          // Odd rows shift by half a scale. The row count must stay even for the stagger to
          // continue across the tile's top and bottom.
          const float sx = u * rows + (static_cast<int>(row) % 2 == 0 ? 0.0f : 0.5f);
          const float fx = Fract(sx) - 0.5f;
          const float fy = Fract(sy) - 0.5f;
          // 0 at a scale's centre and 1 at its rim, taking the base value from 0.5 down to -0.4.
          const float d = std::sqrt(fx * fx + fy * fy) * 2.0f;
          value = 0.5f - d * 0.9f + 0.25f * Fbm(u, v, 8, 2, 8);
          break;
        }
        case Pattern::kSand:
          value = 0.35f * Fbm(u, v, 2, 2, 9) + 0.45f * Fbm(u, v, 64, 1, 10);
          break;
        case Pattern::kChecker: {
          const int cx = static_cast<int>(u * 8.0f);
          const int cy = static_cast<int>(v * 8.0f);
          value = ((cx + cy) % 2 == 0) ? 0.8f : -0.8f;
          break;
        }
      }
      // The checker's 0.8 and -0.8 become 229 and 26. Clamping comes first because converting an
      // out-of-range float to a byte is undefined.
      const float g = std::clamp(128.0f + value * 127.0f, 0.0f, 255.0f);
      out[static_cast<size_t>(y) * size + x] = static_cast<uint8_t>(g);
    }
  }
  return out;
}

std::vector<uint8_t> PatternLayers(int size, const DiskCache* cache) {
  const int layers = static_cast<int>(Pattern::kCount) - 1;
  const size_t bytes = static_cast<size_t>(size) * size * layers;
  const uint64_t key = HashBytes(&size, sizeof size);
  if (cache != nullptr) {
    if (auto stored = cache->Read("patterns", key); stored && stored->size() == bytes) {
      return std::move(*stored);
    }
  }
  std::vector<uint8_t> all;
  all.reserve(bytes);
  for (int layer = 0; layer < layers; ++layer) {
    // Layer 0 holds pattern value 1, so a lookup by pattern must subtract one.
    const std::vector<uint8_t> one = PatternPixels(static_cast<Pattern>(layer + 1), size);
    all.insert(all.end(), one.begin(), one.end());
  }
  if (cache != nullptr) cache->Write("patterns", key, all);
  return all;
}

}  // namespace engine
