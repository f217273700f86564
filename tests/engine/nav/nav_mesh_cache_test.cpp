// The navigation mesh kept on disk: a second process's build reads it, and a file that is
// missing, damaged or of other input is built again, never trusted.
#include <DetourNavMesh.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/disk_cache.h"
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
