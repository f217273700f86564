// The procedural textures behind Material::pattern: tileable greyscale images (0..255, 128 is
// neutral) generated on the CPU, reproducibly.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/material.h"

namespace engine {

class DiskCache;

// A `size` x `size` greyscale image of `pattern` (size: a power of two, 16..256); tiles
// seamlessly. kNone gives a flat 128.
std::vector<uint8_t> PatternPixels(Pattern pattern, int size);

// Every pattern but kNone, `size` x `size` each, one after the other in the order of Pattern
// (the layers of the renderer's pattern texture). Read from `cache` when it has them (the
// same for every run of one build), else made and written there.
std::vector<uint8_t> PatternLayers(int size, const DiskCache* cache = nullptr);

}  // namespace engine
