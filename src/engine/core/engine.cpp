#include "engine/core/engine.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>

namespace engine {

namespace {
using SteadyClock = std::chrono::steady_clock;
double MicrosSince(SteadyClock::time_point start) {
  return std::chrono::duration<double, std::micro>(SteadyClock::now() - start).count();
}
}  // namespace

Engine::Engine(uint64_t seed) : random_(seed), trace_(clock_), log_(trace_) {}

// Dropped by hand so that the scene's teardown still finds every engine member alive.
Engine::~Engine() {
  scene_.reset();
}

bool Engine::RequestLoad(const std::string& name) {
  if (!registry_.Has(name)) return false;
  pending_load_ = name;
  load_pending_ = true;
  return true;
}

bool Engine::LoadNow(const std::string& name) {
  if (!registry_.Has(name)) return false;
  SwitchScene(name);
  return true;
}

void Engine::SwitchScene(const std::string& name) {
  // The old scene goes completely before the new one is built.
  scene_.reset();
#if defined(__GLIBC__)
  // The old scene's memory goes back to the system before the new one is built: otherwise the
  // allocator keeps the freed pages, and scene after scene the process's memory creeps up.
  malloc_trim(0);
#endif
  if (before_scene_built) before_scene_built();
  scene_ = std::make_unique<Scene>(*this, name);
  (*registry_.Find(name))(*scene_);
  scene_->MarkLoaded();
  ++loads_;
  trace_.Event("scene", "name", name);
  if (on_scene_loaded) on_scene_loaded(*scene_);
}

void Engine::RequestQuit() {
  if (quit_requested_) return;
  quit_requested_ = true;
  trace_.Event("quit");
}

void Engine::RunFrame(double unscaled_seconds, const std::function<void()>& render) {
  clock_.BeginFrame(unscaled_seconds);
  auto mark = SteadyClock::now();
  // Each lap restarts the mark, so a phase's time runs from the end of the one before.
  auto lap = [&](double& slot) {
    if (!profiling_) return;
    slot = MicrosSince(mark);
    mark = SteadyClock::now();
  };

  // The scene's clock moves first, so what the input phase schedules (an ad handler's retry
  // timer, say) counts from this frame's time.
  Scene* scene = scene_.get();
  if (scene != nullptr)
    scene->AdvanceTime(static_cast<double>(unscaled_seconds) * clock_.time_scale());
  for (EngineModule* m : modules_) m->BeginFrame(*this);
  lap(profile_.input_us);

  // Read again because a module may have loaded or dropped a scene in its BeginFrame.
  scene = scene_.get();
  if (scene != nullptr) {
    scene->RunStarts();
    int steps = 0;
    clock_.set_in_physics(true);
    // A scaled frame of 0.05 s with a step of 0.02 s runs two steps and carries 0.01 s over.
    while (clock_.TakePhysicsStep()) {
      scene->RunPhysicsSteps(clock_.physics_step());
      ++steps;
    }
    clock_.set_in_physics(false);
    profile_.physics_steps = steps;
    lap(profile_.physics_us);

    scene->RunStarts();
    scene->RunFrameSteps(clock_.delta());
    lap(profile_.frame_us);
    scene->RunRoutines();
    lap(profile_.routines_us);
    scene->RunLateFrameSteps();
    lap(profile_.late_us);
    scene->RunAnimation(clock_.delta());
    lap(profile_.animation_us);
  }
  if (render) render();
  lap(profile_.render_us);
  if (scene != nullptr) scene->FinishFrame();
  for (EngineModule* m : modules_) m->EndFrame(*this);
  if (load_pending_) {
    // Cleared before the switch, so a load requested while the new scene is built stays pending
    // for the next frame.
    load_pending_ = false;
    SwitchScene(pending_load_);
  }
  lap(profile_.finish_us);
}

}  // namespace engine
