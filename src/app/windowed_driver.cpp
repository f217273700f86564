// The windowed game: an SDL window with OpenGL, sound and every input device, or --offscreen
// (the same frames rendered with no window, at the fixed --step, silent). Scripts run here as
// they do headless.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/drivers.h"
#include "app/runtime.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/input/sdl_input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_capture.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"

namespace app {

namespace {

// Frames never pretend more than this much time passed (a stall, a breakpoint, a drag).
constexpr double kMaxFrameSeconds = 0.1;
// Without --seconds, --shots takes one picture every this many seconds.
constexpr double kShotEverySeconds = 5.0;

bool HaveDisplay() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && *driver != '\0') return true;  // the user picked one
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// SCARNFOLD_WINDOW_SIZE=WxH picks the first window size (720x1280 for a phone held upright).
glm::ivec2 WindowSize() {
  glm::ivec2 size(1280, 720);
  if (const char* s = std::getenv("SCARNFOLD_WINDOW_SIZE")) {
    int w = 0;
    int h = 0;
    if (std::sscanf(s, "%dx%d", &w, &h) == 2 && w >= 16 && h >= 16 && w <= 8192 && h <= 8192) {
      size = {w, h};
    }
  }
  return size;
}

// Keys and gamepad buttons for the action buttons the level binds, by their operations.
void BindGameKeys(engine::SdlInput& input) {
  const std::vector<std::string> attack{"Start_Attack"};
  const std::vector<std::string> walk{"Start_Walk", "Start_SwimWalk"};
  const std::vector<std::string> creep{"Start_Creeping"};
  const std::vector<std::string> eat{"Start_Eating"};
  for (const char* key : {"J", "GamepadX"}) input.BindHold(key, attack);
  for (const char* key : {"K", "GamepadRB"}) input.BindHold(key, walk);
  for (const char* key : {"C", "GamepadLB"}) input.BindHold(key, creep);
  for (const char* key : {"L", "GamepadY"}) {
    input.BindHold(key, eat);
    input.BindClick(key, {"Eating"});
  }
  for (const char* key : {"P", "GamepadStart"}) input.BindClick(key, {"PauseManu"});
  input.BindClick("V", {"DinoCamera"});
}

// Where the sound is heard from: the first active camera that draws to the screen.
void PlaceListener(engine::Engine& engine, engine::Audio& audio) {
  engine::Scene* scene = engine.scene();
  if (scene == nullptr) return;
  for (engine::Camera* c : scene->FindAll<engine::Camera>()) {
    if (c->minimap_output || !c->is_active_and_enabled()) continue;
    audio.set_listener(c->object().position(), c->object().right());
    return;
  }
}

}  // namespace

int RunWindowed(GameRuntime& runtime) {
  const Options& o = runtime.options();
  engine::Engine& engine = runtime.engine();
  const bool offscreen = o.offscreen;
  if (!offscreen && !HaveDisplay()) {
    std::fprintf(stderr,
                 "scarnfold: no display found (DISPLAY/WAYLAND_DISPLAY unset); use --offscreen or "
                 "--headless\n");
    return 1;
  }

  // Hints go in before SDL starts. Touches arrive as touches; the mouse events SDL makes from
  // them are skipped by the input (they carry SDL_TOUCH_MOUSEID).
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "scarnfold: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }

  engine::WindowSettings settings;
  settings.offscreen = offscreen;
  settings.size = WindowSize();
  std::string error;
  std::unique_ptr<engine::GameWindow> window = engine::GameWindow::Open(settings, &error);
  if (!window) {
    std::fprintf(stderr, "scarnfold: cannot open a window: %s\n", error.c_str());
    SDL_Quit();
    return 1;
  }
  std::unique_ptr<engine::Renderer> renderer;
  try {
    renderer = std::make_unique<engine::Renderer>();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scarnfold: the renderer cannot start on %s: %s\n",
                 window->gl_description().c_str(), e.what());
    window.reset();
    SDL_Quit();
    return 1;
  }

  // The graphics quality: --quality for this run, else the player's stored choice.
  const engine::RenderQuality quality =
      o.quality ? *o.quality
                : engine::QualityFromStored(runtime.prefs().GetInt(
                      engine::kQualitySettingKey, static_cast<int>(engine::kDefaultQuality)));
  renderer->set_quality(quality);

  // Sound in a window; an offscreen run stays silent, like a headless one.
  std::unique_ptr<engine::SdlAudioBackend> sound;
  if (!offscreen) {
    sound = engine::SdlAudioBackend::Open(&error);
    if (sound) {
      sound->SetMasterGain(runtime.audio().listener_volume());
      runtime.audio().set_backend(*sound);
    } else {
      std::fprintf(stderr, "scarnfold: %s; playing without sound\n", error.c_str());
    }
  }

  engine::SdlInput input(engine, runtime.input(), &runtime.ads());
  BindGameKeys(input);
  input.on_toggle_fullscreen = [&window] { window->ToggleFullscreen(); };

  // --shots N: pictures spread over the run, into the data folder.
  std::vector<double> shot_times;
  if (o.showcase_shots > 0) {
    for (int k = 1; k <= o.showcase_shots; ++k) {
      shot_times.push_back(o.seconds ? *o.seconds * (k - 0.5) / o.showcase_shots
                                     : kShotEverySeconds * (k - 0.5));
    }
  }
  // With the autopilot, the pictures are of its moments (hunting, a bite, a kill, the end)
  // rather than of fixed times.
  Autopilot* autopilot = runtime.autopilot();
  const bool moment_shots = autopilot != nullptr && o.showcase_shots > 0;
  if (moment_shots) shot_times.clear();
  size_t shots_taken = 0;
  std::FILE* report = (o.trace && *o.trace == "-") ? stderr : stdout;

  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  bool first_frame = true;
  auto save_shot = [&](const std::string& file_name, const std::string& what) {
    engine::CapturedImage image;
    const auto path = runtime.platform().data_path() / file_name;
    if (renderer->ReadScreen(&image) && engine::SaveCapture(engine, image, path)) {
      std::fprintf(report, "scarnfold: screenshot %s: %s\n", what.c_str(), path.string().c_str());
      std::fflush(report);
    }
  };
  auto run_frame = [&]() {
    if (engine.quit_requested() || runtime.AutopilotDone()) return false;
    if (o.seconds && engine.clock().unscaled_time() + o.step * 0.5 >= *o.seconds) return false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) input.Handle(event);
    if (input.quit_requested()) {
      engine.RequestQuit();
      return false;
    }
    input.set_screen(window->window_size(), window->drawable_size());
    double dt = o.step;
    const Clock::time_point now = Clock::now();
    if (!offscreen) {
      dt = first_frame ? 1.0 / 60.0
                       : std::clamp(std::chrono::duration<double>(now - last).count(), 0.0,
                                    kMaxFrameSeconds);
    }
    last = now;
    first_frame = false;
    engine.RunFrame(dt, [&] {
      engine::RenderFrame frame;
      frame.scene = engine.scene();
      frame.ads = &runtime.ads();
      frame.notice = runtime.platform().notice();
      frame.time = engine.clock().unscaled_time();
      frame.screen = window->drawable_size();
      frame.focus = input.focused();
      renderer->Render(frame);
      PlaceListener(engine, runtime.audio());
      if (shots_taken < shot_times.size() &&
          engine.clock().unscaled_time() + 1e-9 >= shot_times[shots_taken]) {
        ++shots_taken;
        char name[32];
        std::snprintf(name, sizeof name, "shot-%02zu.png", shots_taken);
        save_shot(name, std::to_string(shots_taken) + " of " + std::to_string(shot_times.size()));
      }
      if (moment_shots) {
        for (const std::string& moment : autopilot->TakeMoments()) {
          if (static_cast<int>(shots_taken) >= o.showcase_shots) break;
          ++shots_taken;
          save_shot("shot-" + moment + ".png", moment);
        }
      }
    });
    window->Swap();
    return !engine.quit_requested();
  };

  int status = 0;
  if (offscreen && !o.script && !o.seconds) {
    if (autopilot == nullptr) {
      std::fprintf(stderr, "scarnfold: --offscreen without --script or --seconds: running 60 s\n");
    }
    auto limited = [&]() {
      if (engine.clock().unscaled_time() + o.step * 0.5 >= 60.0) return false;
      return run_frame();
    };
    status = RunScriptOrLoop(runtime, limited, false);
  } else {
    status = RunScriptOrLoop(runtime, run_frame, !offscreen);
  }
  if (shots_taken < shot_times.size()) {
    std::fprintf(report, "scarnfold: %zu of %zu screenshots taken (the run ended first)\n",
                 shots_taken, shot_times.size());
  }

  // The scene's sound sources stop their voices as it goes: before the sound device does.
  engine.UnloadScene();
  sound.reset();
  renderer.reset();
  window.reset();
  SDL_Quit();
  return status;
}

}  // namespace app
