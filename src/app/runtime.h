// Everything one run of the game needs, wired together: the engine, the preference store, the
// local ad network, input, audio and the platform services, with the scenes registered. The
// headless and the windowed drivers both run a GameRuntime.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/autopilot.h"
#include "app/command_line.h"
#include "app/input_recorder.h"
#include "engine/ads/local_ad_network.h"
#include "engine/audio/audio.h"
#include "engine/core/disk_cache.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/render_stats.h"
#include "engine/ui/ad_overlay_layer.h"
#include "engine/ui/interface_stack.h"
#include "engine/ui/notice_layer.h"

namespace app {

// The screen size the run asks for: --window WxH, else SCARNFOLD_WINDOW_SIZE=WxH (older
// scripts use it; 720x1280 for a phone held upright); nullopt when neither is given.
std::optional<glm::ivec2> AskedScreenSize(const Options& options);

class GameRuntime {
 public:
  explicit GameRuntime(Options options);
  ~GameRuntime();
  GameRuntime(const GameRuntime&) = delete;
  GameRuntime& operator=(const GameRuntime&) = delete;

  // Opens the trace, the data folder and the store, writes the --pref values and loads the
  // first scene. Returns a message for the player when the run cannot go on (exit status 2).
  std::optional<std::string> Start(bool windowed);

  const Options& options() const { return options_; }
  engine::Engine& engine() { return engine_; }
  engine::Input& input() { return input_; }
  engine::LocalAdNetwork& ads() { return *ads_; }
  engine::Audio& audio() { return *audio_; }
  // The backend the audio falls back to when the sound device closes.
  engine::AudioBackend& silent_audio() { return silent_audio_; }
  engine::Platform& platform() { return *platform_; }
  engine::PreferenceStore& prefs() { return *prefs_; }
  // The cache folder's files (navigation mesh, baked textures); see DataFolder::CachePath.
  engine::DiskCache& cache() { return *cache_; }
  // The interface's layers: the scene's canvases, the ad views, the share notice.
  engine::InterfaceStack& interface() { return interface_; }
  // The screen the interface is laid out for: the window's drawable size, or 1280 x 720
  // headless.
  glm::ivec2 screen() const { return screen_; }
  void set_screen(glm::ivec2 screen) { screen_ = screen; }
  // Lays the interface out for screen().
  void LayOutInterface() { interface_.LayOut(screen_); }
  // What the renderer drew in its last frame, when this run draws (else null); every `dump`
  // is then followed by a `render` event with it.
  void set_render_stats(const engine::RenderStats* stats) { render_stats_ = stats; }

  // At the end of a run: the last of the recording, the scene unloaded, the store's pending
  // writes, then the recording and the trace closed. A message when either could not be written in
  // full (the run then exits with status 2).
  std::optional<std::string> FinishOutputs();

  // Writes the trace's `dump` event for the running scene.
  void WriteDump();

  // The drivers call these around every frame they run (recording, the test crash).
  void BeforeFrame();
  void AfterFrame();
  // Writes the player's input down (--record, and the crash note).
  InputRecorder& recorder() { return *recorder_; }

  // The built-in player, with --autopilot; nullptr otherwise. When a script goes on to another
  // level after it has finished one (Restart, Next, or through the menus), a fresh player takes
  // over that level, so read this anew each frame.
  Autopilot* autopilot() { return autopilot_.get(); }
  // True once the autopilot has finished its level and the end panel has been up for a few
  // seconds: the drivers then end the run. With a script, the script ends the run instead.
  bool AutopilotDone();

 private:
  Options options_;
  engine::Engine engine_;
  engine::Input input_;
  engine::SilentAudioBackend silent_audio_;
  std::unique_ptr<engine::Audio> audio_;
  std::unique_ptr<engine::LocalAdNetwork> ads_;
  std::unique_ptr<engine::Platform> platform_;
  std::unique_ptr<engine::PreferenceStore> prefs_;
  std::unique_ptr<engine::DiskCache> cache_;
  // Hands each frame to the current autopilot and seats a fresh one in a level scene loaded
  // after the last one finished.
  class AutopilotSeat : public engine::EngineModule {
   public:
    explicit AutopilotSeat(GameRuntime& runtime) : runtime_(runtime) {}
    void BeginFrame(engine::Engine& engine) override;

   private:
    GameRuntime& runtime_;
    uint64_t finished_at_load_ = 0;  // engine.loads() when it finished; 0: playing
  };
  std::FILE* AutopilotOutput() const;
  Autopilot::Style AutopilotStyle() const {
    return options_.autopilot_reckless ? Autopilot::Style::kReckless : Autopilot::Style::kCareful;
  }
  std::unique_ptr<Autopilot> autopilot_;
  std::unique_ptr<AutopilotSeat> autopilot_seat_;
  int autopilot_plays_ = 0;
  std::unique_ptr<InputRecorder> recorder_;
  double autopilot_finished_at_ = -1.0;
  engine::InterfaceStack interface_{engine_};
  std::unique_ptr<engine::AdOverlayLayer> ad_layer_;
  std::unique_ptr<engine::NoticeLayer> notice_layer_;
  glm::ivec2 screen_;
  const engine::RenderStats* render_stats_ = nullptr;
};

}  // namespace app
