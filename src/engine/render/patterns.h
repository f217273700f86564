// The procedural textures behind Material::pattern: tileable greyscale images (0..255, 128 is
// neutral) generated on the CPU, reproducibly.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/material.h"

namespace engine {

// A `size` x `size` greyscale image of `pattern` (size: a power of two, 16..256); tiles
// seamlessly. kNone gives a flat 128.
std::vector<uint8_t> PatternPixels(Pattern pattern, int size);

}  // namespace engine
