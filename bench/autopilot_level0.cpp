// Headless game seconds simulated per wall second: level 0 played by the autopilot, from the
// scene load to the success panel, through the whole game (physics, navigation, creatures,
// interface, ads).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/runtime.h"
#include "bench_support.h"

namespace {

void BM_AutopilotLevel0(benchmark::State& state) {
  std::vector<double> speeds;  // game seconds per wall second, one a run
  int wins = 0;
  for (auto _ : state) {
    const bench::TempFolder folder("scarnfold-bench-autopilot");
    app::Options options;
    options.headless = true;
    options.scene = "MainScene";
    options.autopilot = true;
    options.data_dir = folder.str();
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
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    speeds.push_back(engine.clock().unscaled_time() / wall);
    wins += runtime.autopilot()->won() ? 1 : 0;
  }
  std::sort(speeds.begin(), speeds.end());
  if (!speeds.empty()) state.counters["game_s_per_wall_s_median"] = speeds[speeds.size() / 2];
  state.counters["wins"] = wins;
}
BENCHMARK(BM_AutopilotLevel0)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
