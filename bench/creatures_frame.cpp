// The cost of a frame of a level-like scene as the number of hunted creatures grows: the
// outdoor world of the level scene with its navigation mesh, the player's character walking
// about the level's start, the level controller, a minimap marker per creature, and 0, 40 or
// 400 creatures of all 41 classes spread evenly over the map (a few notice the character and
// chase it; the others hold their home points and run their distance checks).
//
// A second case has every creature hunting the character from the start (all of them
// steering every frame), the worst a level can ask.
//
// After the runs the program prints the cost per creature (the frame's cost above the empty
// scene's, divided by the number of creatures) at 40 and at 400, and their ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/movement_controller.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/minimap.h"
#include "engine/ui/image.h"
#include "game/creatures/hunted_creatures.h"
#include "game/level/game_manager.h"
#include "game/player/player_button.h"
#include "game/player/player_collision.h"
#include "game/screens/in_app_purchase.h"
#include "scenes/creature_factory.h"
#include "scenes/world/outdoor_world.h"
#include "support/fake_ad_sdk.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Walks the character round a small loop about its start, as a player looking for prey, and
// keeps its life bar full so the run does not end.
class Walker : public engine::Behaviour {
 public:
  glm::vec3 centre{0.0f};
  engine::Image* life = nullptr;

 protected:
  void OnStarted() override { controller_ = object().Get<engine::MovementController>(); }
  void OnPhysicsStep() override {
    t_ += engine().clock().delta();
    const glm::vec3 p = object().position();
    const glm::vec3 want =
        centre + glm::vec3(12.0f * std::cos(t_ * 0.5f), 0.0f, 12.0f * std::sin(t_ * 0.5f));
    glm::vec3 move = want - p;
    move.y = controller_->grounded() ? -0.05f : -0.2f;
    controller_->Move(move);
    if (life != nullptr) life->set_fill_amount(1.0f);
  }

 private:
  engine::MovementController* controller_ = nullptr;
  float t_ = 0.0f;
};

void BuildLevelLike(engine::Scene& s, int creatures, bool all_hunting) {
  auto& game = s.Create("GameManager").Add<game::GameManager>();
  game.playerLife = &s.Create("playerLife").Add<engine::Image>();
  s.Create("PlayerButton").Add<game::PlayerButton>();
  // The character walks its circles in a glade in the middle of the map.
  const scenes::SceneryClearing glade{{0.0f, 0.0f}, 18.0f};
  scenes::BuildOutdoorWorld(s, {&glade, 1});
  const glm::vec3 start = scenes::OnGround(0.0f, 0.0f) + glm::vec3(0.0f, 0.2f, 0.0f);

  engine::SceneObject& player = s.Create("Player");
  player.set_tag("Player");
  player.set_position(start);
  player.AddChild("Model");
  player.Add<engine::MovementController>().center = glm::vec3(0.0f, 1.0f, 0.0f);
  player.Add<game::PlayerCollision>();
  auto& walker = player.Add<Walker>();
  walker.centre = start;
  walker.life = game.playerLife.get();
  game.Player = {&player};

  engine::SceneObject& turntable = s.Create("CameraRotate");
  turntable.SetActive(false);
  engine::SceneObject& map_camera = s.Create("MinimapCamera");
  map_camera.set_position(start + glm::vec3(0.0f, 60.0f, 0.0f));
  map_camera.Add<engine::Camera>().minimap_output = true;
  auto& overlay = s.Create("Minimap").Add<engine::MinimapOverlay>();
  overlay.set_player(&player);

  // An even grid over the map, inside its ridges.
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(creatures))));
  const float span = scenes::OutdoorWorld::kSize - 80.0f;
  for (int i = 0; i < creatures; ++i) {
    const float x =
        -span / 2 + span * (static_cast<float>(i % side) + 0.5f) / static_cast<float>(side);
    const float z =
        -span / 2 + span * (static_cast<float>(i / side) + 0.5f) / static_cast<float>(side);
    scenes::HuntedCreatureSetup setup;
    setup.class_name =
        game::kHuntedMembers[static_cast<size_t>(i) % game::kHuntedMembers.size()].class_name;
    setup.name = "Creature" + std::to_string(i);
    setup.position = scenes::OnGround(x, z);
    setup.players = {&player};
    setup.camera_rotate = &turntable;
    setup.minimap = &overlay;
    const scenes::BuiltCreature built = scenes::BuildHuntedCreature(s, setup);
    if (all_hunting) built.creature->Player1 = {&player};
  }
}

// Mean frame cost in nanoseconds by (case, creatures), filled by the runs.
std::map<std::pair<int, int>, double> g_frame_ns;

void RunFrames(benchmark::State& state, bool all_hunting) {
  const int creatures = static_cast<int>(state.range(0));
  game::InAppurchase::count = 0;
  auto prefs = engine::PreferenceStore::OpenInMemory();
  engine::FakeAdSdk ads;
  engine::Engine e;
  e.services().prefs = prefs.get();
  e.services().ads = &ads;
  e.registry().Register("Bench",
                        [&](engine::Scene& s) { BuildLevelLike(s, creatures, all_hunting); });
  e.LoadNow("Bench");
  // Ten seconds in: paths found, chasers close, everything settled.
  for (int i = 0; i < 600; ++i) e.RunFrame(kFrame);

  for (auto _ : state) e.RunFrame(kFrame);

  state.counters["creatures"] = creatures;
  state.counters["agents"] =
      static_cast<double>(e.scene()->System<engine::NavigationSystem>().agent_count());
  e.UnloadScene();
}

void BM_LevelFrame(benchmark::State& state) {
  RunFrames(state, false);
}
void BM_LevelFrameAllHunting(benchmark::State& state) {
  RunFrames(state, true);
}

BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(40)->Arg(400)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_LevelFrameAllHunting)
    ->Arg(40)
    ->Arg(400)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

// Building and loading the scene with 40 or 4,000 creatures (the navigation mesh comes from the
// cache after the first load, so this is the creatures' own cost and the world's).
void BM_CreateCreatures(benchmark::State& state) {
  const int creatures = static_cast<int>(state.range(0));
  game::InAppurchase::count = 0;
  auto prefs = engine::PreferenceStore::OpenInMemory();
  engine::FakeAdSdk ads;
  for (auto _ : state) {
    engine::Engine e;
    e.services().prefs = prefs.get();
    e.services().ads = &ads;
    e.registry().Register("Bench", [&](engine::Scene& s) { BuildLevelLike(s, creatures, true); });
    e.LoadNow("Bench");
    e.RunFrame(kFrame);  // every creature created and started
    state.PauseTiming();
    e.UnloadScene();
    state.ResumeTiming();
  }
  state.counters["creatures"] = creatures;
}
BENCHMARK(BM_CreateCreatures)
    ->Arg(0)
    ->Arg(40)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// Passes everything to the console and keeps each run's mean frame time.
class KeepingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
      const std::string name = r.benchmark_name();
      const int hunting = name.find("AllHunting") != std::string::npos ? 1
                          : name.find("Create") != std::string::npos   ? 2
                                                                       : 0;
      const auto c = r.counters.find("creatures");
      if (c == r.counters.end()) continue;
      g_frame_ns[{hunting, static_cast<int>(c->second.value)}] =
          r.real_accumulated_time / static_cast<double>(r.iterations) * 1e9;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

void PrintRatios() {
  const double empty = g_frame_ns.count({0, 0}) ? g_frame_ns[{0, 0}] : 0.0;
  for (int hunting : {0, 1}) {
    if (!g_frame_ns.count({hunting, 40}) || !g_frame_ns.count({hunting, 400})) continue;
    const char* what = hunting ? "all hunting" : "level-like ";
    const double f40 = g_frame_ns[{hunting, 40}];
    for (int n : {400, 4000}) {
      if (!g_frame_ns.count({hunting, n})) continue;
      const double fn = g_frame_ns[{hunting, n}];
      std::printf("%s  frame: 40 -> %.1f us, %d -> %.1f us (empty scene %.1f us)\n", what,
                  f40 / 1e3, n, fn / 1e3, empty / 1e3);
      std::printf("%s  per creature, whole frame: 40 -> %.2f us, %d -> %.2f us, ratio %.2f\n", what,
                  f40 / 40 / 1e3, n, fn / n / 1e3, (fn / n) / (f40 / 40));
      if (empty > 0.0) {
        const double m40 = (f40 - empty) / 40;
        const double mn = (fn - empty) / n;
        std::printf(
            "%s  per creature, above the empty scene: 40 -> %.2f us, %d -> %.2f us, "
            "ratio %.2f (goal: at most 1.5)\n",
            what, m40 / 1e3, n, mn / 1e3, mn / m40);
      }
    }
  }
  if (g_frame_ns.count({2, 40}) && g_frame_ns.count({2, 4000})) {
    const double base = g_frame_ns.count({2, 0}) ? g_frame_ns[{2, 0}] : 0.0;
    const double c40 = (g_frame_ns[{2, 40}] - base) / 40;
    const double c4000 = (g_frame_ns[{2, 4000}] - base) / 4000;
    std::printf(
        "creation, per creature above the empty world: 40 -> %.1f us, 4000 -> %.1f us, "
        "ratio %.2f\n",
        c40 / 1e3, c4000 / 1e3, c4000 / c40);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  KeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PrintRatios();
  return 0;
}
