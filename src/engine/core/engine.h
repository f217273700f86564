// The engine: clock, random source, trace, debug log, the scene registry and the running
// scene, and the services the game reaches through it. One frame, in this order:
//   input (modules' BeginFrame); starts; fixed physics steps, each the behaviours' physics
//   steps then the world step and its events; starts again; frame steps; routines and timers;
//   late frame steps; animation; rendering; end of frame (destruction, then a requested load).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/debug_log.h"
#include "engine/core/engine_module.h"
#include "engine/core/frame_profile.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_registry.h"
#include "engine/core/static_fields.h"
#include "engine/core/trace.h"

namespace engine {

class PreferenceStore;
class AdSdk;
class Audio;
class Input;
class Platform;
class DiskCache;
class InputLog;

// The services a behaviour reaches through engine(). The app wires them; a test may leave the
// ones it does not need empty.
struct Services {
  PreferenceStore* prefs = nullptr;
  AdSdk* ads = nullptr;
  Audio* audio = nullptr;
  Input* input = nullptr;
  Platform* platform = nullptr;
  DiskCache* cache = nullptr;  // files that can be made again; none: nothing kept on disk
  // Told of every click and hold-button change (may be null).
  InputLog* input_log = nullptr;
};

class Engine {
 public:
  explicit Engine(uint64_t seed = 1);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Random& random() { return random_; }
  Trace& trace() { return trace_; }
  DebugLog& log() { return log_; }
  SceneRegistry& registry() { return registry_; }
  StaticFields& statics() { return statics_; }
  Services& services() { return services_; }
  PreferenceStore& prefs() const { return *services_.prefs; }
  AdSdk& ads() const { return *services_.ads; }
  Audio& audio() const { return *services_.audio; }
  Input& input() const { return *services_.input; }
  Platform& platform() const { return *services_.platform; }

  void AddModule(EngineModule* module) { modules_.push_back(module); }

  // The running scene, or nullptr before the first load.
  Scene* scene() const { return scene_.get(); }
  // Asks for a scene switch after the current frame; the last request of a frame wins.
  // Returns false for an unknown name.
  bool RequestLoad(const std::string& name);
  // Loads a scene at once, outside any frame (the first scene, tests).
  bool LoadNow(const std::string& name);
  // A load was asked for in this frame: the running scene is on its way out.
  bool load_pending() const { return load_pending_; }
  // Drops the running scene (the app does this before its services go).
  void UnloadScene() { scene_.reset(); }
  // How many scene loads have completed.
  uint64_t loads() const { return loads_; }

  void RequestQuit();
  bool quit_requested() const { return quit_requested_; }

  // Runs one frame of `unscaled_seconds`. `render` (optional) draws between animation and the
  // end of the frame.
  void RunFrame(double unscaled_seconds, const std::function<void()>& render = {});

  void set_profiling(bool on) { profiling_ = on; }
  const FrameProfile& profile() const { return profile_; }

  // Called when a scene has been built and loaded (the trace's `scene` event goes out here).
  std::function<void(Scene&)> on_scene_loaded;
  // Called before a scene is built (the store reads what another process changed meanwhile).
  std::function<void()> before_scene_built;

 private:
  void SwitchScene(const std::string& name);

  Clock clock_;
  Random random_;
  Trace trace_;
  DebugLog log_;
  SceneRegistry registry_;
  StaticFields statics_;
  Services services_;
  std::vector<EngineModule*> modules_;
  std::unique_ptr<Scene> scene_;
  std::string pending_load_;
  bool load_pending_ = false;
  bool quit_requested_ = false;
  uint64_t loads_ = 0;
  bool profiling_ = false;
  FrameProfile profile_;
};

}  // namespace engine
