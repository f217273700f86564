/*
 * Turns a set of built tiles into one flat byte string and back. The layout is five grid floats,
 * three signed counts, the number of tiles, then each tile as a length followed by its raw Detour
 * blob. The reader takes the fields in exactly the writer's order, so a change to one side needs
 * the same change to the other and a new kFileVersion.
 */
#include "engine/nav/nav_mesh_file.h"

#include <cmath>
#include <cstring>

#include "engine/core/byte_stream.h"

namespace engine::nav_build {

namespace {

constexpr uint32_t kMostTiles = 1u << 16;

// Rounds up to a multiple of four: 5 becomes 8, and 8 stays 8.
uint64_t Align4(uint64_t size) {
  return (size + 3) & ~uint64_t{3};
}

// The bytes a tile with this header takes, laid out as Detour reads it (dtNavMesh::addTile);
// 0 when a count is negative.
uint64_t TileSize(const dtMeshHeader& h) {
  for (int count : {h.vertCount, h.polyCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                    h.detailTriCount, h.bvNodeCount, h.offMeshConCount}) {
    if (count < 0) return 0;
  }
  // Widened to 64 bits before multiplying, so a huge count cannot wrap round to a size that
  // happens to match.
  auto n = [](int count) { return static_cast<uint64_t>(count); };
  return Align4(sizeof(dtMeshHeader)) + Align4(sizeof(float) * 3 * n(h.vertCount)) +
         Align4(sizeof(dtPoly) * n(h.polyCount)) + Align4(sizeof(dtLink) * n(h.maxLinkCount)) +
         Align4(sizeof(dtPolyDetail) * n(h.detailMeshCount)) +
         Align4(sizeof(float) * 3 * n(h.detailVertCount)) + Align4(4 * n(h.detailTriCount)) +
         Align4(sizeof(dtBVNode) * n(h.bvNodeCount)) +
         Align4(sizeof(dtOffMeshConnection) * n(h.offMeshConCount));
}

}  // namespace

std::vector<uint8_t> EncodeTiles(const Tiles& tiles) {
  ByteWriter out;
  const dtNavMeshParams& p = tiles.params;
  for (float f : {p.orig[0], p.orig[1], p.orig[2], p.tileWidth, p.tileHeight}) out.Put(f);
  out.Put(static_cast<int32_t>(p.maxTiles));
  out.Put(static_cast<int32_t>(p.maxPolys));
  out.Put(static_cast<int32_t>(tiles.polygons));
  out.Put(static_cast<uint32_t>(tiles.data.size()));
  for (const auto& blob : tiles.data) {
    out.Put(static_cast<uint32_t>(blob.size()));
    out.PutBytes(blob.data(), blob.size());
  }
  return std::move(out.bytes());
}

bool DecodeTiles(std::span<const uint8_t> bytes, Tiles* tiles) {
  ByteReader in(bytes);
  Tiles t;
  dtNavMeshParams& p = t.params;
  for (float* f : {&p.orig[0], &p.orig[1], &p.orig[2], &p.tileWidth, &p.tileHeight}) {
    *f = in.Get<float>();
    if (!std::isfinite(*f)) return false;
  }
  p.maxTiles = in.Get<int32_t>();
  p.maxPolys = in.Get<int32_t>();
  t.polygons = in.Get<int32_t>();
  const uint32_t count = in.Get<uint32_t>();
  // The count is bounded before the resize below, so damaged bytes cannot ask for an enormous
  // allocation.
  if (!in.ok() || p.tileWidth <= 0.0f || p.tileHeight <= 0.0f || p.maxTiles <= 0 ||
      p.maxPolys <= 0 || t.polygons < 0 || count == 0 || count > kMostTiles ||
      count > static_cast<uint32_t>(p.maxTiles)) {
    return false;
  }
  t.data.resize(count);
  for (auto& blob : t.data) {
    const uint32_t size = in.Get<uint32_t>();
    // At least a whole header must be there for the copy below, and no more than the input still
    // holds.
    if (!in.ok() || size < sizeof(dtMeshHeader) || size > in.remaining()) return false;
    blob.resize(size);
    in.TakeBytes(blob.data(), size);
    dtMeshHeader header;
    std::memcpy(&header, blob.data(), sizeof header);
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION ||
        TileSize(header) != size) {
      return false;
    }
  }
  // Leftover bytes count as damage too. The caller's tiles are replaced only after this last
  // check, so a failed decode leaves them as they were.
  if (!in.ok() || in.remaining() != 0) return false;
  *tiles = std::move(t);
  return true;
}

}  // namespace engine::nav_build
