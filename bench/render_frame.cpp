// Rendered frames of the level scene at 1280 x 720 on SDL's offscreen driver, against a bare
// clear-and-swap loop in the same run.
//
//   BM_ClearAndSwap        the baseline: clear the screen, swap, wait for the GPU
//   BM_RenderLevelScene    "MainScene" with the HUD up, drawing only (the scene stands still)
//   BM_LevelSceneFrame     the same with the game running: a whole frame, simulation included
//   BM_RenderShowcase      the renderer's showcase: 40 creatures, 80 trees, 50 rocks, the HUD
//   BM_LowQualityLevelFrame  "MainScene" drawn at the low and the high quality level in turn,
//                          frame by frame in the same run: low_ms and high_ms (the medians
//                          of the frames), low_over_high (the median of each pair's ratio), and
//                          each level's draw calls and triangles (run it pinned to two cores
//                          with LP_NUM_THREADS=2 for the software GL figure; at most 0.5 is the
//                          aim). Against another build: bench_process_runs'
//                          BM_LevelFrameAgainstBaseline
//   BM_CreaturesLowAndHigh forty of the game's skinned creatures, moving, at the low and the high
//                          level in turn: low_ms, high_ms and each level's draw calls and
//                          triangles
//
// Every frame ends with glFinish, so the time is the GPU's work too (llvmpipe renders on the
// CPU here). Counters: draw_calls, triangles and instances per frame, fps, and
// x_clear_swap, the frame time over the baseline's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "app/runtime.h"
#include "bench_support.h"
#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"
#include "engine/ui/controls.h"
#include "scenes/game_icons.h"
#include "scenes/models/dinosaur_model.h"
#include "scenes/models/wildlife_models.h"
#include "scenes/showcase_scene.h"

namespace {

constexpr glm::ivec2 kScreen(1280, 720);

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

struct Gpu {
  std::unique_ptr<engine::GameWindow> window;
  std::unique_ptr<engine::Renderer> renderer;
  std::string why;
  double clear_swap_seconds = 0.0;

  static Gpu& Get() {
    static Gpu gpu = [] {
      Gpu g;
      scenes::AddGameIcons();  // before the renderer draws the icon atlas
      engine::WindowSettings s;
      s.offscreen = true;
      s.size = kScreen;
      g.window = engine::GameWindow::Open(s, &g.why);
      if (g.window) g.renderer = std::make_unique<engine::Renderer>();
      return g;
    }();
    return gpu;
  }

  void ClearAndSwap() {
    renderer->Clear(kScreen, {0.2f, 0.3f, 0.4f, 1.0f});
    window->Swap();
    glFinish();
  }

  // The baseline, measured once and shared by every benchmark's ratio.
  double ClearSwapSeconds() {
    if (clear_swap_seconds == 0.0) {
      for (int i = 0; i < 20; ++i) ClearAndSwap();
      const auto start = std::chrono::steady_clock::now();
      const int frames = 300;
      for (int i = 0; i < frames; ++i) ClearAndSwap();
      clear_swap_seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
    }
    return clear_swap_seconds;
  }
};

void Report(benchmark::State& state, const engine::RenderStats& stats, double seconds, int frames) {
  Gpu& gpu = Gpu::Get();
  const double per_frame = seconds / std::max(frames, 1);
  state.counters["draw_calls"] = stats.draw_calls;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["instances"] = stats.instances;
  state.counters["render_cpu_ms"] = stats.cpu_ms;
  state.counters["fps"] = 1.0 / per_frame;
  state.counters["x_clear_swap"] = per_frame / gpu.ClearSwapSeconds();
}

// The level scene with its HUD on screen: the instruction panel confirmed, any ad closed.
struct Level {
  bench::TempFolder folder{"scarnfold-bench-render"};  // goes after the runtime
  std::filesystem::path data;
  std::unique_ptr<app::GameRuntime> runtime;

  Level() {
    data = folder.path();
    app::Options o;
    o.offscreen = true;
    o.scene = "MainScene";
    o.data_dir = data.string();
    o.ad_latency = 0.2;
    runtime = std::make_unique<app::GameRuntime>(o);
    if (auto problem = runtime->Start(true)) {
      runtime.reset();
      return;
    }
    engine::Engine& e = runtime->engine();
    for (int i = 0; i < 600; ++i) {
      Frame(false);
      if (runtime->ads().covers_screen()) runtime->ads().CloseFullscreen();
      if (engine::Button* ok = engine::FindClickableButton(*e.scene(), "StartOk")) ok->Click();
      if (e.scene()->Find("Maincanvas") != nullptr && i > 300) break;
    }
  }
  ~Level() { runtime.reset(); }

  void Frame(bool draw) {
    engine::Engine& e = runtime->engine();
    e.RunFrame(1.0 / 60.0, [&] {
      if (!draw) return;
      Render();
    });
  }

  void Render() {
    Gpu& gpu = Gpu::Get();
    engine::RenderFrame f;
    f.scene = runtime->engine().scene();
    runtime->set_screen(kScreen);
    runtime->LayOutInterface();
    f.interface = &runtime->interface();
    f.screen = kScreen;
    f.time = runtime->engine().clock().unscaled_time();
    gpu.renderer->Render(f);
  }
};

#define REQUIRE_GPU(state)                                               \
  if (!Gpu::Get().renderer) {                                            \
    state.SkipWithError(("no offscreen GL: " + Gpu::Get().why).c_str()); \
    return;                                                              \
  }

void BM_ClearAndSwap(benchmark::State& state) {
  REQUIRE_GPU(state);
  Gpu& gpu = Gpu::Get();
  int frames = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    gpu.ClearAndSwap();
    ++frames;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  engine::RenderStats none;
  none.draw_calls = 0;
  Report(state, none, seconds, frames);
}
BENCHMARK(BM_ClearAndSwap)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderLevelScene(benchmark::State& state) {
  REQUIRE_GPU(state);
  Level level;
  if (!level.runtime) {
    state.SkipWithError("the level scene did not start");
    return;
  }
  Gpu& gpu = Gpu::Get();
  int frames = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    level.Render();
    gpu.window->Swap();
    glFinish();
    ++frames;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  Report(state, gpu.renderer->stats(), seconds, frames);
}
BENCHMARK(BM_RenderLevelScene)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LevelSceneFrame(benchmark::State& state) {
  REQUIRE_GPU(state);
  Level level;
  if (!level.runtime) {
    state.SkipWithError("the level scene did not start");
    return;
  }
  Gpu& gpu = Gpu::Get();
  int frames = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    level.Frame(true);
    gpu.window->Swap();
    glFinish();
    ++frames;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  Report(state, gpu.renderer->stats(), seconds, frames);
}
BENCHMARK(BM_LevelSceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderShowcase(benchmark::State& state) {
  REQUIRE_GPU(state);
  Gpu& gpu = Gpu::Get();
  engine::Engine e;
  e.registry().Register("Showcase", [](engine::Scene& s) { scenes::BuildShowcaseScene(s); });
  e.LoadNow("Showcase");
  e.RunFrame(1.0 / 60.0);
  int frames = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    engine::RenderFrame f;
    f.scene = e.scene();
    f.screen = kScreen;
    gpu.renderer->Render(f);
    gpu.window->Swap();
    glFinish();
    ++frames;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  Report(state, gpu.renderer->stats(), seconds, frames);
}
BENCHMARK(BM_RenderShowcase)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LowQualityLevelFrame(benchmark::State& state) {
  REQUIRE_GPU(state);
  Level level;
  if (!level.runtime) {
    state.SkipWithError("the level scene did not start");
    return;
  }
  Gpu& gpu = Gpu::Get();
  using Clock = std::chrono::steady_clock;
  auto frame_at = [&](engine::RenderQuality quality) {
    gpu.renderer->set_quality(quality);
    const auto start = Clock::now();
    level.Render();
    gpu.window->Swap();
    glFinish();
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  // Each level once first: its targets and far meshes are made on its first frame.
  frame_at(engine::RenderQuality::kLow);
  frame_at(engine::RenderQuality::kHigh);
  std::vector<double> low, high, ratios;
  engine::RenderStats low_stats;
  for (auto _ : state) {
    low.push_back(frame_at(engine::RenderQuality::kLow));
    low_stats = gpu.renderer->stats();
    high.push_back(frame_at(engine::RenderQuality::kHigh));
    ratios.push_back(low.back() / high.back());
  }
  gpu.renderer->set_quality(engine::kDefaultQuality);
  state.counters["low_ms"] = 1000.0 * Median(low);
  state.counters["high_ms"] = 1000.0 * Median(high);
  state.counters["low_over_high"] = Median(ratios);
  state.counters["low_triangles"] = static_cast<double>(low_stats.triangles);
  state.counters["high_triangles"] = static_cast<double>(gpu.renderer->stats().triangles);
  state.counters["low_draw_calls"] = low_stats.draw_calls;
  state.counters["high_draw_calls"] = gpu.renderer->stats().draw_calls;
}
BENCHMARK(BM_LowQualityLevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Forty of the game's creatures (their skinned bodies, every look the levels show, each in its
// own pose) on open ground, seen from about the follow camera's distance; drawn at the low and
// the high quality level in turn, frame by frame in the same run, as BM_LowQualityLevelFrame.
void BuildHerd(engine::Scene& s) {
  auto& sun = s.Create("Sun");
  sun.set_euler_degrees({50.0f, 30.0f, 0.0f});
  sun.Add<engine::Light>();
  auto& eye = s.Create("Camera");
  eye.set_position({0.0f, 9.0f, -22.0f});
  eye.set_euler_degrees({18.0f, 0.0f, 0.0f});
  eye.Add<engine::Camera>();
  s.Create("Ground").Add<engine::MeshRenderer>(
      engine::shapes::Plane({200.0f, 200.0f}),
      engine::Material::Colored({0.4f, 0.6f, 0.3f, 1.0f}, engine::Pattern::kGrass, 0.5f));
  const char* poses[] = {"isIdle", "isWalk", "isRun", "isAttack", "isEat"};
  for (int i = 0; i < 40; ++i) {
    auto& c = s.Create("Creature");
    c.set_position({-18.0f + 4.5f * static_cast<float>(i % 9), 0.0f,
                    -6.0f + 5.0f * static_cast<float>(i / 9)});
    c.set_euler_degrees({0.0f, 20.0f * static_cast<float>(i), 0.0f});
    c.Add<engine::Animator>().SetBool(poses[i % 5], true);
    auto& model = c.AddChild("Model");
    const int look = i % 17;
    model.local().scale = glm::vec3(1.2f);
    scenes::BuildCreatureModel(
        model, look <= static_cast<int>(scenes::StyleId::kSteg)
                   ? scenes::StyleOf(static_cast<scenes::StyleId>(look))
                   : scenes::GrazerStyle(look % 2 ? "ZebraCollision" : "GiraffeCollision"));
  }
}

void BM_CreaturesLowAndHigh(benchmark::State& state) {
  REQUIRE_GPU(state);
  Gpu& gpu = Gpu::Get();
  engine::Engine e;
  e.registry().Register("Herd", BuildHerd);
  e.LoadNow("Herd");
  for (int i = 0; i < 10; ++i) e.RunFrame(1.0 / 60.0);
  using Clock = std::chrono::steady_clock;
  auto frame_at = [&](engine::RenderQuality quality) {
    gpu.renderer->set_quality(quality);
    e.RunFrame(1.0 / 60.0);  // the bodies move between frames
    const auto start = Clock::now();
    engine::RenderFrame f;
    f.scene = e.scene();
    f.screen = kScreen;
    gpu.renderer->Render(f);
    gpu.window->Swap();
    glFinish();
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  frame_at(engine::RenderQuality::kLow);
  frame_at(engine::RenderQuality::kHigh);
  double low = 0.0;
  double high = 0.0;
  int frames = 0;
  engine::RenderStats low_stats;
  for (auto _ : state) {
    low += frame_at(engine::RenderQuality::kLow);
    low_stats = gpu.renderer->stats();
    high += frame_at(engine::RenderQuality::kHigh);
    ++frames;
  }
  gpu.renderer->set_quality(engine::kDefaultQuality);
  state.counters["low_ms"] = 1000.0 * low / frames;
  state.counters["high_ms"] = 1000.0 * high / frames;
  state.counters["low_draw_calls"] = low_stats.draw_calls;
  state.counters["high_draw_calls"] = gpu.renderer->stats().draw_calls;
  state.counters["low_triangles"] = static_cast<double>(low_stats.triangles);
  state.counters["high_triangles"] = static_cast<double>(gpu.renderer->stats().triangles);
}
BENCHMARK(BM_CreaturesLowAndHigh)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
