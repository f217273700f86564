// Headless game seconds simulated per wall second: level 0 played by the autopilot, from the
// scene load to the success panel, through the whole game (physics, navigation, creatures,
// interface, ads).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/runtime.h"

namespace {

void BM_AutopilotLevel0(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "scarnfold-bench-autopilot";
  double game_seconds = 0.0;
  double wall_seconds = 0.0;
  int wins = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(folder);
    app::Options options;
    options.headless = true;
    options.scene = "MainScene";
    options.autopilot = true;
    options.data_dir = folder.string();
    options.seed = static_cast<uint64_t>(state.iterations() + 1);
    app::GameRuntime runtime(options);
    if (runtime.Start(false)) {
      state.SkipWithError("the game did not start");
      break;
    }
    const auto start = std::chrono::steady_clock::now();
    engine::Engine& engine = runtime.engine();
    while (!runtime.AutopilotDone() && engine.clock().unscaled_time() < 300.0) {
      engine.RunFrame(options.step);
    }
    wall_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    game_seconds += engine.clock().unscaled_time();
    wins += runtime.autopilot()->won() ? 1 : 0;
  }
  state.counters["game_s_per_wall_s"] = game_seconds / wall_seconds;
  state.counters["wins"] = wins;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AutopilotLevel0)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
