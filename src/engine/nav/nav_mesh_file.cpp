#include "engine/nav/nav_mesh_file.h"

#include <climits>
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

bool Finite(const float* v, int count) {
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(v[i])) return false;
  }
  return true;
}

// An array of `count` T at `*offset` in the tile, copied out (the blob's bytes need not be
// aligned for T); the offset moves on as Detour's own layout does.
template <typename T>
std::vector<T> TakeArray(std::span<const uint8_t> blob, uint64_t* offset, uint64_t count) {
  std::vector<T> out(static_cast<size_t>(count));
  if (count > 0) std::memcpy(out.data(), blob.data() + *offset, sizeof(T) * out.size());
  *offset += Align4(sizeof(T) * count);
  return out;
}

// True when every index and count in the tile points inside it and every number is finite:
// what Detour reads when it adds the tile and when it answers queries. Detour itself checks
// none of it, so a tile that fails here would crash it. Our tiles have no off-mesh
// connections, one detail mesh per polygon and a BV tree.
bool ValidTile(std::span<const uint8_t> blob, const dtNavMeshParams& params) {
  dtMeshHeader h;
  std::memcpy(&h, blob.data(), sizeof h);
  if (!Finite(h.bmin, 3) || !Finite(h.bmax, 3) || !std::isfinite(h.walkableHeight) ||
      !std::isfinite(h.walkableRadius) || !std::isfinite(h.walkableClimb) ||
      !std::isfinite(h.bvQuantFactor) || h.bvQuantFactor <= 0.0f) {
    return false;
  }
  for (int i = 0; i < 3; ++i) {
    if (h.bmin[i] > h.bmax[i]) return false;
  }
  if (h.polyCount <= 0 || h.polyCount > params.maxPolys || h.vertCount > 0xffff ||
      h.offMeshConCount != 0 || h.offMeshBase != h.polyCount || h.detailMeshCount != h.polyCount ||
      h.bvNodeCount <= 0) {
    return false;
  }
  uint64_t at = Align4(sizeof(dtMeshHeader));
  const auto verts = TakeArray<float>(blob, &at, 3 * static_cast<uint64_t>(h.vertCount));
  const auto polys = TakeArray<dtPoly>(blob, &at, static_cast<uint64_t>(h.polyCount));
  at += Align4(sizeof(dtLink) * static_cast<uint64_t>(h.maxLinkCount));  // Detour fills them in
  const auto details = TakeArray<dtPolyDetail>(blob, &at, static_cast<uint64_t>(h.polyCount));
  const auto detail_verts =
      TakeArray<float>(blob, &at, 3 * static_cast<uint64_t>(h.detailVertCount));
  const auto detail_tris =
      TakeArray<uint8_t>(blob, &at, 4 * static_cast<uint64_t>(h.detailTriCount));
  const auto nodes = TakeArray<dtBVNode>(blob, &at, static_cast<uint64_t>(h.bvNodeCount));
  if (!Finite(verts.data(), static_cast<int>(verts.size())) ||
      !Finite(detail_verts.data(), static_cast<int>(detail_verts.size()))) {
    return false;
  }
  for (size_t p = 0; p < polys.size(); ++p) {
    const dtPoly& poly = polys[p];
    if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON ||
        poly.getType() != DT_POLYTYPE_GROUND) {
      return false;
    }
    for (int j = 0; j < poly.vertCount; ++j) {
      if (poly.verts[j] >= h.vertCount) return false;
      const unsigned short nei = poly.neis[j];
      // 0: a border; DT_EXT_LINK: a portal to the neighbouring tile; else a polygon + 1.
      if (nei != 0 && (nei & DT_EXT_LINK) == 0 && nei > h.polyCount) return false;
    }
    const dtPolyDetail& d = details[p];
    if (uint64_t{d.vertBase} + d.vertCount > static_cast<uint64_t>(h.detailVertCount) ||
        uint64_t{d.triBase} + d.triCount > static_cast<uint64_t>(h.detailTriCount)) {
      return false;
    }
    for (unsigned t = 0; t < d.triCount; ++t) {
      const uint8_t* tri = &detail_tris[4 * (static_cast<size_t>(d.triBase) + t)];
      for (int k = 0; k < 3; ++k) {
        if (tri[k] >= poly.vertCount + d.vertCount) return false;
      }
    }
  }
  // A leaf names a polygon; an inner node skips its subtree, never past the end.
  for (size_t n = 0; n < nodes.size(); ++n) {
    const int i = nodes[n].i;
    if (i >= 0 && i >= h.polyCount) return false;
    if (i < 0 && (i == INT_MIN || n + static_cast<size_t>(-i) > nodes.size())) return false;
  }
  return true;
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
  if (!in.ok() || p.tileWidth <= 0.0f || p.tileHeight <= 0.0f || p.maxTiles <= 0 ||
      p.maxPolys <= 0 || t.polygons < 0 || count == 0 || count > kMostTiles ||
      count > static_cast<uint32_t>(p.maxTiles)) {
    return false;
  }
  t.data.resize(count);
  for (auto& blob : t.data) {
    const uint32_t size = in.Get<uint32_t>();
    if (!in.ok() || size < sizeof(dtMeshHeader) || size > in.remaining()) return false;
    blob.resize(size);
    in.TakeBytes(blob.data(), size);
    dtMeshHeader header;
    std::memcpy(&header, blob.data(), sizeof header);
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION ||
        TileSize(header) != size || !ValidTile(blob, p)) {
      return false;
    }
  }
  if (!in.ok() || in.remaining() != 0) return false;
  *tiles = std::move(t);
  return true;
}

}  // namespace engine::nav_build
