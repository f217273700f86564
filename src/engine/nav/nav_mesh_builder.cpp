/*
 * Turns a scene's static colliders into Detour navigation mesh tiles. Gather collects boxes,
 * spheres, capsules and meshes as one list of triangles and records terrains as height grids; Hash
 * condenses that input and the settings into one number; Build cuts the bounds into square tiles
 * and runs Recast on each, on several threads. The grids hold raw pointers to the heights, not
 * copies, so that storage must stay alive and unchanged until Hash and Build are done. The workers
 * share the input and layout read-only and write only to their own tile's slots, so they need no
 * lock.
 */
#include "engine/nav/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/core/disk_cache.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace engine::nav_build {

namespace {

// Cells along one side of a tile, without its border: at a cell size of 0.25 a tile is 16 units
// wide.
constexpr int kTileCells = 64;
// Six is also the most vertices Detour allows in a polygon.
constexpr int kVertsPerPoly = 6;

// Appends to the Input's flat arrays through a reference, so the Input must outlive it. Vertices
// are not shared: each triangle writes its own three.
class Soup {
 public:
  explicit Soup(Input& input) : in_(input) {}
  // Adds a triangle wound so that its normal (Recast's convention) points along `outward`.
  void Add(glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec3& outward) {
    // Swapping two corners reverses the normal. With a = (0,0,0), b = (1,0,0), c = (0,0,1) the
    // cross product is (0,-1,0), so an upward `outward` causes a swap.
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) std::swap(b, c);
    const int base = static_cast<int>(in_.vertices.size() / 3);
    for (const glm::vec3& v : {a, b, c}) {
      in_.vertices.push_back(v.x);
      in_.vertices.push_back(v.y);
      in_.vertices.push_back(v.z);
    }
    in_.triangles.push_back(base);
    in_.triangles.push_back(base + 1);
    in_.triangles.push_back(base + 2);
  }
  // A box given by its object's placement and local bounds.
  void AddBox(const SceneObject& o, const glm::vec3& center, const glm::vec3& half) {
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
      // Bit 0 of the index picks the x side, bit 1 y and bit 2 z: corner 5 (binary 101) is (+, -,
      // +).
      const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
      corners[i] = o.TransformPoint(center + sign * half);
    }
    const glm::vec3 middle = o.TransformPoint(center);
    // Each face as four corner indices (bit masks over x, y, z).
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : kFaces) {
      const glm::vec3 face_middle =
          0.25f * (corners[f[0]] + corners[f[1]] + corners[f[2]] + corners[f[3]]);
      // Taken from the transformed points, so it holds for a rotated or mirrored object as well,
      // and the order of the corners in kFaces need not give the winding.
      const glm::vec3 outward = face_middle - middle;
      Add(corners[f[0]], corners[f[1]], corners[f[2]], outward);
      Add(corners[f[0]], corners[f[2]], corners[f[3]], outward);
    }
  }

 private:
  Input& in_;
};

// The first point sets both bounds, so the result does not depend on what `low` and `high` held
// before.
void Grow(glm::vec3& low, glm::vec3& high, const glm::vec3& p, bool& first) {
  if (first) {
    low = high = p;
    first = false;
    return;
  }
  low = glm::min(low, p);
  high = glm::max(high, p);
}

// Recast objects must go back through Recast's own free functions. Wrapping them lets BuildTile
// return early at any step without leaking.
template <class T, void (*Free)(T*)>
struct RecastDeleter {
  void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr =
    std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield,
                                   RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr =
    std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Filled by Build before the workers start and only read afterwards. `tile_world` is a tile's side
// in world units, while `border` is in cells; tiles are numbered row by row, z * tiles_x + x.
struct Layout {
  float tile_world = 0.0f;
  int tiles_x = 0;
  int tiles_z = 0;
  int border = 0;
  std::vector<std::vector<int>> buckets;  // triangles touching each tile (with its border)
};

// The triangles of one tile: the terrain cells under it and the soup triangles bucketed to it.
void GatherTile(const Input& in, const Layout& layout, int tile, const float* bmin,
                const float* bmax, std::vector<float>& verts, std::vector<int>& tris) {
  // The buffers belong to the calling worker and are reused from tile to tile; clearing keeps
  // their capacity.
  verts.clear();
  tris.clear();
  for (const Input::Grid& g : in.grids) {
    // The range of grid points that covers the tile with its border, rounded outwards and clamped
    // to the grid. With corner 0, spacing 2 and x from 5 to 21, i runs from 2 to 11, that is from
    // 4 to 22.
    const int i0 = std::max(0, static_cast<int>(std::floor((bmin[0] - g.corner.x) / g.spacing)));
    const int j0 = std::max(0, static_cast<int>(std::floor((bmin[2] - g.corner.z) / g.spacing)));
    const int i1 =
        std::min(g.columns - 1, static_cast<int>(std::ceil((bmax[0] - g.corner.x) / g.spacing)));
    const int j1 =
        std::min(g.rows - 1, static_cast<int>(std::ceil((bmax[2] - g.corner.z) / g.spacing)));
    // After clamping, a tile that lies beside the grid has no whole cell left.
    if (i1 <= i0 || j1 <= j0) continue;
    const int base = static_cast<int>(verts.size() / 3);
    const int width = i1 - i0 + 1;
    for (int j = j0; j <= j1; ++j) {
      for (int i = i0; i <= i1; ++i) {
        verts.push_back(g.corner.x + float(i) * g.spacing);
        verts.push_back(g.corner.y + g.heights[static_cast<size_t>(j) * g.columns + i]);
        verts.push_back(g.corner.z + float(j) * g.spacing);
      }
    }
    // Maps a grid point to its place in the copied window, offset by what earlier grids added.
    auto at = [&](int i, int j) { return base + (j - j0) * width + (i - i0); };
    // The same split as the collision shape: the diagonal from (i + 1, j) to (i, j + 1). Both
    // triangles come out facing up in Recast's winding.
    for (int j = j0; j < j1; ++j) {
      for (int i = i0; i < i1; ++i) {
        tris.insert(tris.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
        tris.insert(tris.end(), {at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
      }
    }
  }
  for (int t : layout.buckets[tile]) {
    // Corners are copied and renumbered, so the tile's indices refer only to its own vertex
    // buffer.
    const int base = static_cast<int>(verts.size() / 3);
    for (int k = 0; k < 3; ++k) {
      const int v = in.triangles[3 * t + k];
      verts.insert(verts.end(), &in.vertices[3 * v], &in.vertices[3 * v] + 3);
    }
    tris.insert(tris.end(), {base, base + 1, base + 2});
  }
}

// Builds one tile's Detour data; empty when the tile has nothing walkable.
std::vector<unsigned char> BuildTile(rcContext& ctx, const Input& in, const NavBuildSettings& s,
                                     const Layout& layout, int tx, int tz,
                                     std::vector<float>& verts, std::vector<int>& tris,
                                     int* polygons) {
  *polygons = 0;
  rcConfig cfg{};
  cfg.cs = s.cell_size;
  cfg.ch = s.cell_height;
  cfg.walkableSlopeAngle = s.agent_max_slope;
  // Recast wants these in whole cells, rounded to the strict side: height and radius up, climb
  // down. With cells 0.2 high, a height of 1.9 becomes 10 cells and a climb of 0.5 becomes 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agent_height / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agent_max_climb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.edge_max_length / cfg.cs);
  cfg.maxSimplificationError = s.edge_max_error;
  // The setting is a side length in cells, while Recast wants an area: 8 becomes 64.
  cfg.minRegionArea = static_cast<int>(s.region_min_size * s.region_min_size);
  cfg.mergeRegionArea = static_cast<int>(s.region_merge_size * s.region_merge_size);
  cfg.maxVertsPerPoly = kVertsPerPoly;
  cfg.tileSize = kTileCells;
  cfg.borderSize = layout.border;
  // The border lies on both sides: with 5 border cells the field is 64 + 10 = 74 cells wide.
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  // Zero turns off the extra height samples; otherwise the distance is scaled from cells to world
  // units.
  cfg.detailSampleDist = s.detail_sample_distance < 0.9f ? 0.0f : cfg.cs * s.detail_sample_distance;
  cfg.detailSampleMaxError = cfg.ch * s.detail_sample_max_error;
  // The box reaches over the neighbouring tiles by the border, so both sides see the same geometry
  // at their common edge. Vertically, one unit of slack keeps the lowest and highest surfaces
  // inside.
  cfg.bmin[0] = in.min.x + float(tx) * layout.tile_world - float(cfg.borderSize) * cfg.cs;
  cfg.bmin[1] = in.min.y - 1.0f;
  cfg.bmin[2] = in.min.z + float(tz) * layout.tile_world - float(cfg.borderSize) * cfg.cs;
  cfg.bmax[0] = in.min.x + float(tx + 1) * layout.tile_world + float(cfg.borderSize) * cfg.cs;
  cfg.bmax[1] = in.max.y + 1.0f;
  cfg.bmax[2] = in.min.z + float(tz + 1) * layout.tile_world + float(cfg.borderSize) * cfg.cs;

  GatherTile(in, layout, tz * layout.tiles_x + tx, cfg.bmin, cfg.bmax, verts, tris);
  const int nverts = static_cast<int>(verts.size() / 3);
  const int ntris = static_cast<int>(tris.size() / 3);
  if (ntris == 0) return {};

  HeightfieldPtr solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch)) {
    return {};
  }
  // Zero means not walkable. The next call marks just the triangles within the slope limit;
  // steeper ones are still rasterized and act as obstacles.
  std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris,
                          areas.data());
  if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid,
                            cfg.walkableClimb)) {
    return {};
  }
  // The order matters: this filter can make low obstacles such as kerbs walkable, and the next two
  // only take walkability away, so ledges and low ceilings have the last word.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  CompactPtr chf(rcAllocCompactHeightfield());
  if (!chf ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    return {};
  }
  // The compact field replaces it from here on; freeing it now keeps each worker's peak memory
  // down.
  solid.reset();
  // Shrinks the walkable area by the agent's radius, so the agent's centre may go right up to the
  // mesh edge without its body entering a wall.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return {};
  // The region step grows its regions from this distance field, so it has to come first.
  if (!rcBuildDistanceField(&ctx, *chf)) return {};
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
    return {};
  }
  ContoursPtr contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return {};
  }
  if (contours->nconts == 0) return {};
  PolyMeshPtr mesh(rcAllocPolyMesh());
  if (!mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh)) return {};
  DetailPtr detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist,
                                        cfg.detailSampleMaxError, *detail)) {
    return {};
  }
  // Kept until now because the detail mesh samples its heights from the compact field.
  chf.reset();
  contours.reset();
  // Detour stores vertex indices in 16 bits and refuses a tile with this many vertices.
  if (mesh->npolys == 0 || mesh->nverts >= 0xffff) return {};
  // The default query filter rejects polygons without flags.
  for (int i = 0; i < mesh->npolys; ++i) mesh->flags[i] = 1;

  dtNavMeshCreateParams params{};
  params.verts = mesh->verts;
  params.vertCount = mesh->nverts;
  params.polys = mesh->polys;
  params.polyAreas = mesh->areas;
  params.polyFlags = mesh->flags;
  params.polyCount = mesh->npolys;
  params.nvp = mesh->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // World units here, unlike the cell counts in `cfg`.
  params.walkableHeight = s.agent_height;
  params.walkableRadius = s.agent_radius;
  params.walkableClimb = s.agent_max_climb;
  params.tileX = tx;
  // Detour's tile y is the world's z.
  params.tileY = tz;
  params.tileLayer = 0;
  std::memcpy(params.bmin, mesh->bmin, sizeof params.bmin);
  std::memcpy(params.bmax, mesh->bmax, sizeof params.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  // Detour allocates this buffer, so it is copied into the vector and given back with dtFree.
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return {};
  std::vector<unsigned char> blob(data, data + size);
  dtFree(data);
  *polygons = mesh->npolys;
  return blob;
}

// Rounds up: 5 gives 8, 8 stays 8, and anything up to 1 gives 1.
int NextPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// The number of bits needed to count `v` values, rounded up: 8 gives 3, and so does 5; 1 gives 0.
int Log2(int v) {
  int bits = 0;
  while ((1 << bits) < v) ++bits;
  return bits;
}

// Level geometry: an enabled, solid collider that stays where it is. The scene may not have
// loaded yet (a build from the scene builder), so this reads the fields rather than asking
// the physics world.
bool IsStaticGeometry(const Collider& c) {
  if (!c.enabled() || c.is_zone || c.follow_object) return false;
  const SceneObject& o = c.object();
  // An agent's own collider must not count, or it would leave a hole or a step in the mesh where
  // the agent stands.
  if (!o.active_in_hierarchy() || o.Get<NavAgent>() != nullptr) return false;
  if (!c.can_join_body()) return true;
  // The nearest body at or above the object decides: if enabled, it may move the collider, so it
  // is left out; if disabled, the collider counts as fixed. Bodies further up are not looked at.
  for (const SceneObject* p = &o; p != nullptr; p = p->parent()) {
    if (const auto* body = p->Get<RigidBody>()) return !body->enabled();
  }
  return true;
}

}  // namespace

int Input::terrain_cells() const {
  int cells = 0;
  // Cells lie between points: a grid of 3 by 3 points has 4.
  for (const Grid& g : grids) cells += (g.columns - 1) * (g.rows - 1);
  return cells;
}

// Walks the active objects and converts each static collider on the chosen layers by its type.
// Triangles end up in world space; terrains stay as grids, so GatherTile can cut out just the
// cells a tile needs.
Input Gather(const Scene& scene, const NavBuildSettings& settings) {
  Input in;
  Soup soup(in);
  scene.VisitActive([&](SceneObject& o) {
    for (const auto& b : o.behaviours()) {
      const auto* c = dynamic_cast<const Collider*>(b.get());
      if (c == nullptr || !IsStaticGeometry(*c) || (MaskOf(c->layer) & settings.layers) == 0) {
        continue;
      }
      if (const auto* t = dynamic_cast<const TerrainCollider*>(c)) {
        // Fewer than two points along a side make no cell.
        if (t->columns() < 2 || t->rows() < 2) continue;
        Input::Grid g;
        g.corner = t->corner();
        g.spacing = t->spacing();
        g.columns = t->columns();
        g.rows = t->rows();
        g.heights = t->heights().data();
        g.min_height = t->min_height();
        g.max_height = t->max_height();
        in.grids.push_back(g);
      } else if (const auto* m = dynamic_cast<const MeshCollider*>(c)) {
        // One or two indices left over at the end are ignored.
        for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
          // An index past the vertex list drops its triangle instead of reading out of bounds.
          if (std::max({m->indices[i], m->indices[i + 1], m->indices[i + 2]}) >=
              m->vertices.size()) {
            continue;
          }
          const glm::vec3 a = o.TransformPoint(c->center + m->vertices[m->indices[i]]);
          const glm::vec3 v1 = o.TransformPoint(c->center + m->vertices[m->indices[i + 1]]);
          const glm::vec3 v2 = o.TransformPoint(c->center + m->vertices[m->indices[i + 2]]);
          // Meshes count as two-sided: every triangle faces up.
          soup.Add(a, v1, v2, glm::vec3(0.0f, 1.0f, 0.0f));
        }
      } else if (const auto* box = dynamic_cast<const BoxCollider*>(c)) {
        // A negative size still gives a proper half extent.
        soup.AddBox(o, c->center, 0.5f * glm::abs(box->size));
      } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(c)) {
        // Round shapes are stood in for by the box around them, so the mesh keeps slightly further
        // off than the true surface needs.
        soup.AddBox(o, c->center, glm::vec3(sphere->radius));
      } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(c)) {
        glm::vec3 half(capsule->radius);
        // With radius 0.5, height 2 and axis 1 the half size is (0.5, 1, 0.5). A height below the
        // diameter counts as a sphere, and an axis out of range is clamped.
        half[std::clamp(capsule->axis, 0, 2)] = std::max(0.5f * capsule->height, capsule->radius);
        soup.AddBox(o, c->center, half);
      }
    }
  });
  // Shared by both loops, so the grids extend the bounds of the triangles rather than restart
  // them. Without any geometry the bounds keep their initial values.
  bool first = true;
  for (size_t i = 0; i + 2 < in.vertices.size(); i += 3) {
    Grow(in.min, in.max, glm::vec3(in.vertices[i], in.vertices[i + 1], in.vertices[i + 2]), first);
  }
  for (const Input::Grid& g : in.grids) {
    Grow(in.min, in.max, g.corner + glm::vec3(0.0f, g.min_height, 0.0f), first);
    Grow(in.min, in.max,
         g.corner + glm::vec3(float(g.columns - 1) * g.spacing, g.max_height,
                              float(g.rows - 1) * g.spacing),
         first);
  }
  return in;
}

// Each block's hash seeds the next, so the order of the grids and triangles counts. The thread
// count is left out because it does not change the mesh, and the layers because they act only
// through what was gathered.
uint64_t Hash(const Input& input, const NavBuildSettings& s) {
  uint64_t h = 0x9E3779B97F4A7C15ull;
  auto bytes = [&h](const void* data, size_t size) { h = HashBytes(data, size, h); };
  const float shape[] = {
      s.cell_size,       s.cell_height,     s.agent_height,           s.agent_radius,
      s.agent_max_climb, s.agent_max_slope, s.region_min_size,        s.region_merge_size,
      s.edge_max_length, s.edge_max_error,  s.detail_sample_distance, s.detail_sample_max_error};
  bytes(shape, sizeof shape);
  for (const Input::Grid& g : input.grids) {
    // The point counts go in as well, so equal heights arranged as 2 by 6 and 3 by 4 points do not
    // hash alike.
    const float head[] = {g.corner.x, g.corner.y,       g.corner.z,
                          g.spacing,  float(g.columns), float(g.rows)};
    bytes(head, sizeof head);
    bytes(g.heights, sizeof(float) * static_cast<size_t>(g.columns) * g.rows);
  }
  bytes(input.vertices.data(), input.vertices.size() * sizeof(float));
  bytes(input.triangles.data(), input.triangles.size() * sizeof(int));
  return h;
}

// Returns false, leaving `out` untouched, for empty input or unusable cell sizes, and false with
// no tiles when nothing is walkable.
bool Build(const Input& in, const NavBuildSettings& s, Tiles* out) {
  // Written as a negated comparison so that NaN is rejected too.
  if (in.empty() || !(s.cell_size > 0.0f) || !(s.cell_height > 0.0f)) return false;
  Layout layout;
  layout.tile_world = float(kTileCells) * s.cell_size;
  // At least one tile, even for geometry without width. With tiles of 16, an extent of 40 gives 3.
  layout.tiles_x =
      std::max(1, static_cast<int>(std::ceil((in.max.x - in.min.x) / layout.tile_world)));
  layout.tiles_z =
      std::max(1, static_cast<int>(std::ceil((in.max.z - in.min.z) / layout.tile_world)));
  // Wider than the erosion by 3 cells, so the false edge where the geometry is cut off stays in
  // the border: radius 0.5 with cells of 0.25 gives 2 + 3 = 5.
  layout.border = static_cast<int>(std::ceil(s.agent_radius / s.cell_size)) + 3;
  const int count = layout.tiles_x * layout.tiles_z;
  layout.buckets.resize(static_cast<size_t>(count));
  const float margin = float(layout.border) * s.cell_size;
  for (size_t t = 0; t < in.triangles.size() / 3; ++t) {
    float lo_x = 1e30f, lo_z = 1e30f, hi_x = -1e30f, hi_z = -1e30f;
    for (int k = 0; k < 3; ++k) {
      const int v = in.triangles[3 * t + k];
      lo_x = std::min(lo_x, in.vertices[3 * v]);
      hi_x = std::max(hi_x, in.vertices[3 * v]);
      lo_z = std::min(lo_z, in.vertices[3 * v + 2]);
      hi_z = std::max(hi_z, in.vertices[3 * v + 2]);
    }
    auto tile_of = [&](float value, float origin, int tiles) {
      // A value on or past the outer edge belongs to the last tile, and one below the origin to
      // the first.
      return std::clamp(static_cast<int>(std::floor((value - origin) / layout.tile_world)), 0,
                        tiles - 1);
    };
    // Widened by the border, a triangle lands in every tile whose bordered box it may touch. With
    // tiles of 16 and a margin of 1.25, one from x = 15 to 15.5 spans 13.75 to 16.75 and goes to
    // tiles 0 and 1.
    const int x0 = tile_of(lo_x - margin, in.min.x, layout.tiles_x);
    const int x1 = tile_of(hi_x + margin, in.min.x, layout.tiles_x);
    const int z0 = tile_of(lo_z - margin, in.min.z, layout.tiles_z);
    const int z1 = tile_of(hi_z + margin, in.min.z, layout.tiles_z);
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) layout.buckets[z * layout.tiles_x + x].push_back(int(t));
    }
  }

  // Sized in full before the threads start, so no worker's write can move another's element.
  std::vector<std::vector<unsigned char>> blobs(static_cast<size_t>(count));
  std::vector<int> polygons(static_cast<size_t>(count), 0);
  std::atomic<int> next{0};
  auto work = [&] {
    // One context per worker, with logging and timing off.
    rcContext ctx(false);
    std::vector<float> verts;
    std::vector<int> tris;
    for (;;) {
      // The atomic counter gives each tile to exactly one worker, and a quick worker simply takes
      // more of them.
      const int i = next.fetch_add(1);
      if (i >= count) break;
      blobs[i] = BuildTile(ctx, in, s, layout, i % layout.tiles_x, i / layout.tiles_x, verts, tris,
                           &polygons[i]);
    }
  };
  // hardware_concurrency may return 0 when it cannot tell; the clamp turns that into one thread,
  // and never starts more threads than tiles.
  int threads = s.threads > 0 ? s.threads : static_cast<int>(std::thread::hardware_concurrency());
  threads = std::clamp(threads, 1, count);
  if (threads == 1) {
    work();
  } else {
    std::vector<std::thread> pool;
    pool.reserve(static_cast<size_t>(threads));
    for (int i = 0; i < threads; ++i) pool.emplace_back(work);
    // The results may be read only after all have joined; `work` also refers to locals of this
    // function.
    for (std::thread& t : pool) t.join();
  }

  out->data.clear();
  out->polygons = 0;
  for (int i = 0; i < count; ++i) {  // tile order: the same mesh on every run
    if (blobs[i].empty()) continue;
    out->data.push_back(std::move(blobs[i]));
    out->polygons += polygons[i];
  }
  if (out->data.empty()) return false;
  // Tile and polygon numbers share 22 bits of Detour's 32-bit reference, leaving 10 for its salt.
  // With 40 tiles, rounded up to 64, 6 bits go to tiles and 16 to polygons, up to 65536 per tile.
  // The cap of 14 leaves at least 8 bits for polygons.
  const int tile_bits = std::min(Log2(NextPowerOfTwo(count)), 14);
  out->params = dtNavMeshParams{};
  // The same origin BuildTile measures its tiles from; Detour finds a tile by position from it, so
  // the two must agree.
  out->params.orig[0] = in.min.x;
  out->params.orig[1] = in.min.y;
  out->params.orig[2] = in.min.z;
  out->params.tileWidth = layout.tile_world;
  out->params.tileHeight = layout.tile_world;
  out->params.maxTiles = 1 << tile_bits;
  out->params.maxPolys = 1 << (22 - tile_bits);
  return true;
}

}  // namespace engine::nav_build
