// The cost of a frame of a level-like scene as the number of hunted creatures grows: the
// outdoor world of the level scene with its navigation mesh, the player's character walking
// about the level's start, the level controller, its follow camera and minimap, and 0, 40, 400
// or 4,000 of the levels' own creatures, built as the levels build them (model, poser, health
// bar, minimap marker), spread evenly over the map (a few notice the character and chase it;
// the others hold their home points and run their distance checks).
//
// A second case has every creature hunting the character from the start (all of them
// steering every frame), the worst a level can ask; a third times building and starting them.
//
// On the one map, more creatures stand closer together: 66 m apart at 40, 6.6 m at 4,000, so
// each has more neighbours to steer round and touch. A fourth case keeps them 6.6 m apart
// whatever their number, on a square that grows with it from the map's far corner (at 4,000 it
// is the whole map), which parts what a creature costs at a density from what the density
// itself costs. Below 4,000 none stands near enough to the character to notice it; at 4,000
// the few round it chase it, as in the first case, which only counts against the 4,000.
//
// Each case runs five times. After the runs the program prints, from the medians, the cost
// per creature at 400 and 4,000 over its cost at 40: of the whole frame, and above the same
// scene without creatures (the baseline doing everything but the creatures).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.h"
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
#include "scenes/main_scene/main_scene_parts.h"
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

// The square the creatures stand on: the whole map inside its ridges, or, at the density of
// 4,000 on the whole map, as much of it as `creatures` need, in its far corner.
struct Ground {
  float span = 0.0f;
  glm::vec2 centre{0.0f};
};
Ground GroundFor(int creatures, bool fixed_density) {
  const float whole = scenes::OutdoorWorld::kSize - 80.0f;
  if (!fixed_density) return {whole, glm::vec2(0.0f)};
  const float span = whole * std::sqrt(static_cast<float>(creatures) / 4000.0f);
  return {span, glm::vec2((whole - span) / 2.0f)};
}

void BuildLevelLike(engine::Scene& s, int creatures, bool all_hunting, Ground ground) {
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

  // The follow camera the creatures' health bars turn to face.
  engine::SceneObject& player_cam = s.Create("PlayerCam");
  player_cam.set_position(start + glm::vec3(0.0f, 3.0f, -3.0f));
  player_cam.Add<engine::Camera>();
  const scenes::HealthBarCoversFn bar_covers = scenes::HealthBarCovers(overlay.object());

  // An even grid over the map, inside its ridges, of the levels' own creatures built as the
  // levels build them: model, poser, health bar and minimap marker.
  const std::vector<std::string_view> classes = scenes::LevelCreatureClasses();
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(creatures))));
  for (int i = 0; i < creatures; ++i) {
    const float span = ground.span;
    const float x = ground.centre.x - span / 2 +
                    span * (static_cast<float>(i % side) + 0.5f) / static_cast<float>(side);
    const float z = ground.centre.y - span / 2 +
                    span * (static_cast<float>(i / side) + 0.5f) / static_cast<float>(side);
    scenes::HuntedCreatureSetup setup;
    setup.class_name = classes[static_cast<size_t>(i) % classes.size()];
    setup.position = scenes::OnGround(x, z);
    setup.players = {&player};
    setup.camera_rotate = &turntable;
    setup.minimap = &overlay;
    const scenes::BuiltCreature built = scenes::BuildLevelCreature(s, setup, bar_covers);
    if (all_hunting) built.creature->Player1 = {&player};
  }
}

void RunFrames(benchmark::State& state, bool all_hunting, bool fixed_density = false) {
  const int creatures = static_cast<int>(state.range(0));
  const Ground ground = GroundFor(creatures, fixed_density);
  game::InAppurchase::count = 0;
  auto prefs = engine::PreferenceStore::OpenInMemory();
  engine::FakeAdSdk ads;
  engine::Engine e;
  e.services().prefs = prefs.get();
  e.services().ads = &ads;
  e.registry().Register(
      "Bench", [&](engine::Scene& s) { BuildLevelLike(s, creatures, all_hunting, ground); });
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
void BM_LevelFrameFixedDensity(benchmark::State& state) {
  RunFrames(state, false, true);
}

BENCHMARK(BM_LevelFrame)
    ->Arg(0)
    ->Arg(40)
    ->Arg(400)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0)
    ->Repetitions(5);
BENCHMARK(BM_LevelFrameAllHunting)
    ->Arg(0)
    ->Arg(40)
    ->Arg(400)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0)
    ->Repetitions(5);
BENCHMARK(BM_LevelFrameFixedDensity)
    ->Arg(0)
    ->Arg(40)
    ->Arg(400)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0)
    ->Repetitions(5);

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
    e.registry().Register("Bench", [&](engine::Scene& s) {
      BuildLevelLike(s, creatures, true, GroundFor(creatures, false));
    });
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
    ->Arg(400)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(5);

// The cost of one creature at `n` creatures over its cost at 40, whole and above the scene
// without creatures, for `family`.
void PrintPerCreature(const bench::MedianReporter& medians, const char* what,
                      const std::string& family, int n, bool cpu) {
  const std::string at40 = family + "/40";
  const std::string atn = family + "/" + std::to_string(n);
  if (!medians.Has(at40) || !medians.Has(atn)) return;
  auto median = [&](const std::string& name) {
    return cpu ? medians.MedianCpuNs(name) : medians.MedianNs(name);
  };
  const double empty = median(family + "/0");
  const double f40 = median(at40);
  const double fn = median(atn);
  std::printf("%s  %s: 40 -> %.1f us, %d -> %.1f us (no creatures %.1f us; medians of %zu)\n", what,
              cpu ? "CPU time" : "wall time", f40 / 1e3, n, fn / 1e3, empty / 1e3,
              medians.Repetitions(atn));
  std::printf("%s  per creature, whole: 40 -> %.2f us, %d -> %.2f us, ratio %.2f\n", what,
              f40 / 40 / 1e3, n, fn / n / 1e3, (fn / n) / (f40 / 40));
  if (empty > 0.0) {
    const double m40 = (f40 - empty) / 40;
    const double mn = (fn - empty) / n;
    std::printf("%s  per creature, above no creatures: 40 -> %.2f us, %d -> %.2f us, ratio %.2f\n",
                what, m40 / 1e3, n, mn / 1e3, mn / m40);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::MedianReporter medians;
  bench::RunAll(&argc, argv, medians);
  // From the wall time, and from the CPU time, which other work on a shared machine does not
  // inflate (the frames run on this one thread).
  for (const bool cpu : {false, true}) {
    for (int n : {400, 4000}) {
      PrintPerCreature(medians, "frame, level-like ", "BM_LevelFrame", n, cpu);
      PrintPerCreature(medians, "frame, all hunting", "BM_LevelFrameAllHunting", n, cpu);
      PrintPerCreature(medians, "frame, 6.6 m apart", "BM_LevelFrameFixedDensity", n, cpu);
      PrintPerCreature(medians, "creation          ", "BM_CreateCreatures", n, cpu);
    }
  }
  return 0;
}
