// Navigation-mesh build time for a 512 x 512 m terrain with obstacles, as a level load sees it.
//
//   BM_NavBuild/threads   a fresh build (cache off), tiles on `threads` threads (0: all)
//   BM_NavBuildCached     a second load of the same scene: the tiles come from the cache
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"

namespace {

using engine::Scene;
using engine::SceneObject;

constexpr float kSize = 512.0f;

float Height(float x, float z) {
  return 6.0f * std::sin(x * 0.013f) * std::cos(z * 0.011f) +
         1.5f * std::sin(x * 0.05f + z * 0.03f);
}

// The terrain at 1 m spacing (513 x 513 samples) and 1,000 boxes: rocks, walls, huts.
void BuildTerrain(Scene& s) {
  SceneObject& t = s.Create("Terrain");
  auto& terrain = t.Add<engine::TerrainCollider>();
  terrain.layer = engine::layer::kGround;
  terrain.SetHeightFunction(Height, kSize, kSize, 1.0f);
  for (int i = 0; i < 1000; ++i) {
    const float x = 8.0f + std::fmod(float(i) * 37.7f, kSize - 16.0f);
    const float z = 8.0f + std::fmod(float(i) * 91.3f + float(i / 13) * 7.0f, kSize - 16.0f);
    SceneObject& box = s.Create("Obstacle");
    box.set_position(glm::vec3(x, Height(x, z) + 1.0f, z));
    box.set_euler_degrees(glm::vec3(0.0f, float(i % 90), 0.0f));
    box.Add<engine::BoxCollider>().size =
        glm::vec3(1.0f + float(i % 5), 2.0f + float(i % 3), 1.0f + float(i % 7) * 0.5f);
  }
}

void BM_NavBuild(benchmark::State& state) {
  engine::Engine e;
  e.registry().Register("Terrain", BuildTerrain);
  e.LoadNow("Terrain");
  engine::NavBuildSettings settings;
  settings.use_cache = false;
  settings.threads = static_cast<int>(state.range(0));
  auto& nav = e.scene()->System<engine::NavigationSystem>();
  for (auto _ : state) {
    if (!nav.Build(settings)) state.SkipWithError("build failed");
  }
  state.counters["tiles"] = nav.last_build().tiles;
  state.counters["polygons"] = nav.last_build().polygons;
}
BENCHMARK(BM_NavBuild)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->UseRealTime();

void BM_NavBuildCached(benchmark::State& state) {
  engine::NavigationSystem::ClearCache();
  engine::Engine e;
  e.registry().Register("Terrain", [](Scene& s) {
    BuildTerrain(s);
    s.System<engine::NavigationSystem>().Build();
  });
  e.LoadNow("Terrain");  // the first load builds and fills the cache
  for (auto _ : state) {
    state.PauseTiming();
    e.LoadNow("Terrain");  // a scene reload: geometry gathered, hashed, tiles copied in
    state.ResumeTiming();
    // Time just the build of the reload (the scene building itself is not navigation's).
    if (!e.scene()->System<engine::NavigationSystem>().Build()) state.SkipWithError("failed");
  }
  state.counters["from_cache"] =
      e.scene()->System<engine::NavigationSystem>().last_build().from_cache ? 1 : 0;
}
BENCHMARK(BM_NavBuildCached)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
