// What the level's background life costs, and what the autopilot costs, headless.
//
// BM_BusiestLevelFrame: the frame of the level with the most wildlife (herds and villagers),
// played from its start point, with all its wildlife and then with its targets only (the herds
// and villages switched off); counters give both frame times and their ratio.
//
// BM_AutopilotShareOfFrame: the autopilot playing that level: the time of its own step as a
// share of the whole frame (its step and the engine's frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/autopilot.h"
#include "app/runtime.h"
#include "bench_support.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/controls.h"
#include "game/level/game_manager.h"
#include "scenes/main_scene/hunting_grounds.h"

namespace {

using Clock = std::chrono::steady_clock;

int BusiestLevel() {
  int busiest = 0;
  int most = -1;
  for (int level = 0; level < game::kLevelCount; ++level) {
    const game::LevelInfo& g = game::LevelOf(level);
    int lives = 0;
    for (const scenes::Herd& h : g.herds) lives += h.count;
    for (const scenes::Village& v : g.villages) lives += v.men + v.women;
    if (lives > most) {
      most = lives;
      busiest = level;
    }
  }
  return busiest;
}

app::Options LevelOptions(const std::filesystem::path& folder, int level) {
  app::Options options;
  options.headless = true;
  options.scene = "MainScene";
  options.ads = "offline";
  options.data_dir = folder.string();
  options.prefs.emplace_back("Level", level);
  return options;
}

// Switches the level's herds and villages on or off.
void ShowWildlife(engine::SceneObject& content, bool shown) {
  for (size_t i = 0; i < content.child_count(); ++i) {
    engine::SceneObject& c = *content.child(i);
    if (c.name().rfind("Herd", 0) == 0 || c.name() == "Village") c.SetActive(shown);
  }
}

// Starts the game on the level scene; false when it did not start.
bool Started(app::GameRuntime& runtime, benchmark::State& state) {
  if (!runtime.Start(false)) return true;
  state.SkipWithError("the game did not start");
  return false;
}

double MillisecondsPerFrame(engine::Engine& engine, double step, int frames) {
  const auto start = Clock::now();
  for (int i = 0; i < frames; ++i) engine.RunFrame(step);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
}

void BM_BusiestLevelFrame(benchmark::State& state) {
  const int level = BusiestLevel();
  double with_wildlife = 0.0;
  double targets_only = 0.0;
  for (auto _ : state) {
    const bench::TempFolder folder("scarnfold-bench-wildlife");
    app::GameRuntime runtime(LevelOptions(folder.path(), level));
    if (!Started(runtime, state)) break;
    engine::Engine& engine = runtime.engine();
    const double step = runtime.options().step;
    for (int i = 0; i < 150; ++i) engine.RunFrame(step);  // up to the instruction panel
    if (engine::Button* ok = engine::FindClickableButton(*engine.scene(), "StartOk")) ok->Click();
    engine::SceneObject& content =
        *engine.scene()->FindFirst<game::GameManager>()->Levels->child(static_cast<size_t>(level));
    for (int i = 0; i < 30; ++i) engine.RunFrame(step);
    with_wildlife += MillisecondsPerFrame(engine, step, 600);
    ShowWildlife(content, false);
    for (int i = 0; i < 30; ++i) engine.RunFrame(step);
    targets_only += MillisecondsPerFrame(engine, step, 600);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["level"] = level;
  state.counters["ms_frame_all_wildlife"] = with_wildlife / n;
  state.counters["ms_frame_targets_only"] = targets_only / n;
  state.counters["ratio"] = with_wildlife / targets_only;
}
BENCHMARK(BM_BusiestLevelFrame)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void BM_AutopilotShareOfFrame(benchmark::State& state) {
  const int level = BusiestLevel();
  double pilot_us = 0.0;
  double frame_us = 0.0;
  long frames = 0;
  std::FILE* quiet = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    const bench::TempFolder folder("scarnfold-bench-wildlife");
    app::GameRuntime runtime(LevelOptions(folder.path(), level));
    if (!Started(runtime, state)) break;
    engine::Engine& engine = runtime.engine();
    app::Autopilot pilot(runtime.ads(), quiet != nullptr ? quiet : stderr, 1);
    const double step = runtime.options().step;
    while (!pilot.finished() && engine.clock().unscaled_time() < 400.0) {
      const auto a = Clock::now();
      pilot.BeginFrame(engine);
      const auto b = Clock::now();
      engine.RunFrame(step);
      const auto c = Clock::now();
      pilot_us += std::chrono::duration<double, std::micro>(b - a).count();
      frame_us += std::chrono::duration<double, std::micro>(c - b).count();
      ++frames;
    }
  }
  if (quiet != nullptr) std::fclose(quiet);
  state.counters["autopilot_us_per_frame"] = pilot_us / static_cast<double>(frames);
  state.counters["frame_us"] = frame_us / static_cast<double>(frames);
  state.counters["autopilot_share_percent"] = 100.0 * pilot_us / (pilot_us + frame_us);
}
BENCHMARK(BM_AutopilotShareOfFrame)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
