// The navigation mesh kept on disk: a second process's build reads it, and a file that is
// missing, damaged or of other input is built again, never trusted.
#include <DetourNavMesh.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/disk_cache.h"
#include "engine/nav/nav_mesh_file.h"
#include "engine/nav/navigation_system.h"
#include "support/physics_rig.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::DiskCache;
using engine::NavigationSystem;
using engine::Scene;
using testing_support::TempDir;

// Ground with a few boxes; `shift` moves one box (other input, another mesh).
void BuildYard(Scene& s, float shift) {
  physics_test::AddFlatGround(s);
  for (int i = 0; i < 4; ++i) {
    physics_test::AddBox(s, "Crate" + std::to_string(i),
                         glm::vec3(-9.0f + 6.0f * i + (i == 0 ? shift : 0.0f), 1.0f, 3.0f),
                         glm::vec3(2.0f, 2.0f, 2.0f));
  }
}

// What a mesh is: every tile's place and polygons, and its vertices.
uint64_t Fingerprint(const dtNavMesh& mesh) {
  uint64_t h = 1;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (tile == nullptr || tile->header == nullptr) continue;
    const int head[] = {tile->header->x, tile->header->y, tile->header->polyCount,
                        tile->header->vertCount};
    h = engine::HashBytes(head, sizeof head, h);
    h = engine::HashBytes(tile->verts, sizeof(float) * 3 * tile->header->vertCount, h);
  }
  return h;
}

struct Build {
  engine::NavBuildStats stats;
  uint64_t fingerprint = 0;
};

// Loads a scene that builds its mesh with `cache` (null: none) and reports the build. The
// process's memory cache is emptied first, as in a new process.
Build BuildWith(DiskCache* cache, float shift = 0.0f, bool use_cache = true) {
  NavigationSystem::ClearCache();
  engine::Engine engine;
  engine.services().cache = cache;
  engine.registry().Register("Yard", [&](Scene& s) {
    BuildYard(s, shift);
    engine::NavBuildSettings settings;
    settings.use_cache = use_cache;
    EXPECT_TRUE(s.System<NavigationSystem>().Build(settings));
  });
  engine.LoadNow("Yard");
  const auto& nav = engine.scene()->System<NavigationSystem>();
  return {nav.last_build(), nav.nav_mesh() ? Fingerprint(*nav.nav_mesh()) : 0};
}

std::vector<fs::path> Entries(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(folder)) found.push_back(e.path());
  return found;
}

TEST(NavMeshCache, ASecondBuildReadsTheFileAndGetsTheSameMesh) {
  TempDir dir;
  DiskCache cache(dir.path());
  const Build fresh = BuildWith(nullptr);
  const Build cold = BuildWith(&cache);
  EXPECT_FALSE(cold.stats.from_disk);
  ASSERT_EQ(Entries(dir.path()).size(), 1u) << "one file, written by the cold build";
  const Build warm = BuildWith(&cache);
  EXPECT_TRUE(warm.stats.from_disk);
  EXPECT_EQ(warm.fingerprint, fresh.fingerprint);
  EXPECT_EQ(warm.stats.tiles, fresh.stats.tiles);
  EXPECT_EQ(warm.stats.polygons, fresh.stats.polygons);

  // Other input is another entry, never the first one's mesh.
  const Build moved = BuildWith(&cache, 4.0f);
  EXPECT_FALSE(moved.stats.from_disk);
  EXPECT_NE(moved.fingerprint, fresh.fingerprint);
  EXPECT_EQ(Entries(dir.path()).size(), 2u);

  // Switched off, nothing is read or written.
  TempDir other;
  DiskCache unused(other.path());
  const Build off = BuildWith(&unused, 0.0f, /*use_cache=*/false);
  EXPECT_FALSE(off.stats.from_cache);
  EXPECT_FALSE(fs::exists(other.path()) && !Entries(other.path()).empty());
}

struct Damage {
  const char* name;
  std::function<void(const fs::path& file, DiskCache& cache, uint64_t key)> apply;
};

class DamagedMeshFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedMeshFile, IsBuiltAgainAndReplaced) {
  TempDir dir;
  DiskCache cache(dir.path());
  const Build fresh = BuildWith(&cache);
  ASSERT_EQ(Entries(dir.path()).size(), 1u);
  const fs::path file = Entries(dir.path())[0];
  const uint64_t key = fresh.stats.cache_key;
  ASSERT_EQ(cache.PathOf("navmesh", key), file);
  GetParam().apply(file, cache, key);

  const Build rebuilt = BuildWith(&cache);
  EXPECT_FALSE(rebuilt.stats.from_disk);
  EXPECT_EQ(rebuilt.fingerprint, fresh.fingerprint) << "the right mesh, built again";
  const Build again = BuildWith(&cache);
  EXPECT_TRUE(again.stats.from_disk) << "the file was replaced by a sound one";
  EXPECT_EQ(again.fingerprint, fresh.fingerprint);
}

std::string ReadRaw(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Rewrite(const fs::path& path, const std::function<void(std::string&)>& edit) {
  std::string raw = ReadRaw(path);
  edit(raw);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << raw;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedMeshFile,
    ::testing::Values(Damage{"missing",
                             [](const fs::path& f, DiskCache&, uint64_t) { fs::remove(f); }},
                      Damage{"truncated",
                             [](const fs::path& f, DiskCache&, uint64_t) {
                               Rewrite(f, [](std::string& s) { s.resize(s.size() / 2); });
                             }},
                      Damage{"corrupt",
                             [](const fs::path& f, DiskCache&, uint64_t) {
                               Rewrite(f, [](std::string& s) { s[s.size() / 3] ^= 0x40; });
                             }},
                      // Stale: the file of another yard, where this yard's file goes.
                      Damage{"stale",
                             [](const fs::path& f, DiskCache& c, uint64_t) {
                               const Build other = BuildWith(&c, 4.0f);
                               ASSERT_FALSE(other.stats.from_disk);
                               for (const fs::path& e : Entries(f.parent_path())) {
                                 if (e != f) fs::rename(e, f);
                               }
                             }},
                      // Sound as a cache file, but not tiles of ours: the decoder turns it down.
                      Damage{"not_tiles",
                             [](const fs::path&, DiskCache& c, uint64_t key) {
                               std::vector<uint8_t> junk(20000, 0x5a);
                               ASSERT_TRUE(c.Write("navmesh", key, junk));
                             }}),
    [](const ::testing::TestParamInfo<Damage>& param_info) {
      return std::string(param_info.param.name);
    });

// A tile edited in place, then written back as a sound cache file (right header, right
// checksum): what a crafted file looks like. The offsets follow Detour's tile layout.
struct TileArrays {
  dtMeshHeader* header;
  float* verts;
  dtPoly* polys;
  dtPolyDetail* details;
  unsigned char* detail_tris;
  dtBVNode* nodes;
};

size_t Align4(size_t n) {
  return (n + 3) & ~size_t{3};
}

TileArrays Arrays(std::vector<uint8_t>& blob) {
  TileArrays a{};
  auto* base = blob.data();
  a.header = reinterpret_cast<dtMeshHeader*>(base);
  const dtMeshHeader& h = *a.header;
  size_t at = Align4(sizeof(dtMeshHeader));
  a.verts = reinterpret_cast<float*>(base + at);
  at += Align4(sizeof(float) * 3 * h.vertCount);
  a.polys = reinterpret_cast<dtPoly*>(base + at);
  at += Align4(sizeof(dtPoly) * h.polyCount) + Align4(sizeof(dtLink) * h.maxLinkCount);
  a.details = reinterpret_cast<dtPolyDetail*>(base + at);
  at += Align4(sizeof(dtPolyDetail) * h.detailMeshCount) +
        Align4(sizeof(float) * 3 * h.detailVertCount);
  a.detail_tris = base + at;
  at += Align4(4 * h.detailTriCount);
  a.nodes = reinterpret_cast<dtBVNode*>(base + at);
  return a;
}

void CraftTile(DiskCache& cache, uint64_t key, const std::function<void(TileArrays&)>& edit) {
  auto bytes = cache.Read("navmesh", key);
  ASSERT_TRUE(bytes.has_value());
  engine::nav_build::Tiles tiles;
  ASSERT_TRUE(engine::nav_build::DecodeTiles(*bytes, &tiles));
  TileArrays arrays = Arrays(tiles.data[0]);
  edit(arrays);
  ASSERT_TRUE(cache.Write("navmesh", key, engine::nav_build::EncodeTiles(tiles)));
}

Damage Crafted(const char* name, std::function<void(TileArrays&)> edit) {
  return Damage{name,
                [edit](const fs::path&, DiskCache& c, uint64_t key) { CraftTile(c, key, edit); }};
}

// Each of these made Detour read or write outside the tile (or trust NaN), and crash.
INSTANTIATE_TEST_SUITE_P(
    Crafted, DamagedMeshFile,
    ::testing::Values(
        Crafted("polygon_vertex", [](TileArrays& tile) { tile.polys[0].verts[1] = 60000; }),
        Crafted("neighbour",
                [](TileArrays& tile) {
                  tile.polys[0].neis[0] = static_cast<unsigned short>(tile.header->polyCount + 9);
                }),
        Crafted("vertex_count", [](TileArrays& tile) { tile.polys[0].vertCount = 250; }),
        Crafted("detail_mesh", [](TileArrays& tile) { tile.details[0].triBase = 1u << 30; }),
        Crafted("detail_triangle", [](TileArrays& tile) { tile.detail_tris[0] = 200; }),
        Crafted("bv_leaf", [](TileArrays& tile) { tile.nodes[0].i = tile.header->polyCount + 40; }),
        Crafted("bv_escape",
                [](TileArrays& tile) { tile.nodes[0].i = -(tile.header->bvNodeCount + 50); }),
        Crafted("nan_vertex", [](TileArrays& tile) { tile.verts[4] = std::nanf(""); }),
        Crafted("poly_count", [](TileArrays& tile) { tile.header->offMeshBase += 3; })),
    [](const ::testing::TestParamInfo<Damage>& param_info) {
      return std::string(param_info.param.name);
    });

TEST(NavMeshCache, AFifoOfTheEntrysNameReadsAsAbsentWithoutBlocking) {
  TempDir dir;
  DiskCache cache(dir.path());
  const Build fresh = BuildWith(&cache);
  const fs::path file = cache.PathOf("navmesh", fresh.stats.cache_key);
  fs::remove(file);
  ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
  EXPECT_FALSE(cache.Read("navmesh", fresh.stats.cache_key).has_value());
  const Build rebuilt = BuildWith(&cache);
  EXPECT_FALSE(rebuilt.stats.from_disk);
  EXPECT_EQ(rebuilt.fingerprint, fresh.fingerprint);
}

// A process that dies while it loads an entry leaves a mark; the next cache on the folder sets
// the entry aside, so the next start builds the mesh instead of dying on it again.
TEST(NavMeshCache, AnEntryWhoseLoadingCrashedIsSetAsideAtTheNextStart) {
  TempDir dir;
  uint64_t key = 0;
  {
    DiskCache cache(dir.path());
    key = BuildWith(&cache).stats.cache_key;
  }
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    DiskCache cache(dir.path());
    const DiskCache::Loading loading(cache, "navmesh", key);
    std::abort();
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  DiskCache cache(dir.path());
  ASSERT_EQ(cache.set_aside().size(), 1u);
  EXPECT_EQ(cache.set_aside()[0], cache.PathOf("navmesh", key).string() + ".set-aside");
  EXPECT_FALSE(fs::exists(cache.PathOf("navmesh", key)));
  EXPECT_FALSE(BuildWith(&cache).stats.from_disk);
  // A load that ended well leaves nothing behind to set aside.
  DiskCache next(dir.path());
  EXPECT_TRUE(next.set_aside().empty());
  EXPECT_TRUE(BuildWith(&next).stats.from_disk);
}

// Two processes load the same scene at once with an empty cache: both build, both write, and
// what is left is one sound file that gives the right mesh.
TEST(NavMeshCache, TwoProcessesStartingAtOnceLeaveOneSoundFile) {
  TempDir dir;
  const Build fresh = BuildWith(nullptr);
  std::vector<pid_t> children;
  for (int k = 0; k < 2; ++k) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      DiskCache cache(dir.path());
      const Build b = BuildWith(&cache);
      _exit(b.fingerprint == fresh.fingerprint ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a process got a wrong mesh";
  }
  ASSERT_EQ(Entries(dir.path()).size(), 1u) << "no temporary file left behind";
  DiskCache cache(dir.path());
  const Build warm = BuildWith(&cache);
  EXPECT_TRUE(warm.stats.from_disk);
  EXPECT_EQ(warm.fingerprint, fresh.fingerprint);
}

}  // namespace
