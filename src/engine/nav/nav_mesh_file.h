// Built navigation-mesh tiles to and from bytes, for the disk cache (internal to engine/nav).
//
// Decoding checks every length and Detour's own magic and version in each tile's header, and
// then everything inside each tile that Detour trusts (vertex and neighbour indices, counts,
// detail meshes, the BV tree, finite numbers), so bytes that are not an encoding of this
// build's tiles decode to false, never to a mesh that could crash Detour.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/nav/nav_mesh_builder.h"

namespace engine::nav_build {

// Changes whenever the encoding or what Build makes of an input changes: old files then miss.
inline constexpr uint64_t kFileVersion = 1;

std::vector<uint8_t> EncodeTiles(const Tiles& tiles);
bool DecodeTiles(std::span<const uint8_t> bytes, Tiles* tiles);

}  // namespace engine::nav_build
