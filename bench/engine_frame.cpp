// The engine's frame cost with many behaviours, against a plain loop of the same virtual calls.
//
// Each behaviour overrides the frame step with an empty body (so the engine really calls it);
// the other steps are left to the defaults, which the engine stops calling after one frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"

#include "engine/core/engine.h"

namespace {

class Idle : public engine::Behaviour {
 protected:
  void OnFrame() override { benchmark::ClobberMemory(); }
};

}  // namespace

// Outside the anonymous namespace, so the compiler cannot prove the plain loop's targets and
// has to make real virtual calls, as the engine does.
struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Step() = 0;
};
struct PlainIdle : PlainBase {
  void Step() override;
};
__attribute__((noinline)) void PlainIdle::Step() {
  benchmark::ClobberMemory();
}
__attribute__((noinline)) PlainBase* MakePlainIdle() {
  return new PlainIdle;
}

namespace {

void BM_EngineFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::Engine e;
  e.registry().Register("Bench", [count](engine::Scene& s) {
    // A hundred parents with a hundred children each, like a populated level.
    for (int p = 0; p < count / 100; ++p) {
      auto& parent = s.Create("group");
      for (int c = 0; c < 100; ++c) parent.AddChild("idle").Add<Idle>();
    }
  });
  e.LoadNow("Bench");
  for (int i = 0; i < 3; ++i) e.RunFrame(1.0 / 60.0);
  for (auto _ : state) e.RunFrame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000)->Repetitions(5);

void BM_PlainVirtualLoop(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<PlainBase>> owned;
  std::vector<PlainBase*> list;
  for (int i = 0; i < count; ++i) {
    owned.emplace_back(MakePlainIdle());
    list.push_back(owned.back().get());
  }
  for (auto _ : state) {
    for (PlainBase* b : list) b->Step();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(1000)->Arg(10000)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  bench::MedianReporter medians;
  bench::RunAll(&argc, argv, medians);
  for (const char* n : {"1000", "10000"}) {
    const std::string ours = std::string("BM_EngineFrame/") + n;
    const std::string plain = std::string("BM_PlainVirtualLoop/") + n;
    if (!medians.Has(ours) || !medians.Has(plain)) continue;
    std::printf(
        "%s idle behaviours: engine frame %.1f us, plain loop %.1f us, ratio %.2f "
        "(medians of %zu)\n",
        n, medians.MedianNs(ours) / 1e3, medians.MedianNs(plain) / 1e3,
        medians.MedianNs(ours) / medians.MedianNs(plain), medians.Repetitions(ours));
  }
  return 0;
}
