// The windowed game: an SDL window with OpenGL, sound and every input device, or --offscreen
// (the same frames rendered with no window, at the fixed --step, silent). Scripts run here as
// they do headless.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/drivers.h"
#include "app/runtime.h"
#include "app/windowed_game.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/core/trace.h"
#include "engine/core/utf8.h"
#include "engine/input/sdl_input.h"
#include "engine/render/camera.h"
#include "engine/render/render_quality.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_capture.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"
#include "engine/ui/controls.h"
#include "game/settings/action_table.h"
#include "game/settings/game_settings.h"

namespace app {

namespace {

// Frames never pretend more than this much time passed (a stall, a breakpoint, a drag).
constexpr double kMaxFrameSeconds = 0.1;
// Without --seconds, --shots takes one picture every this many seconds.
constexpr double kShotEverySeconds = 5.0;

bool HaveDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#endif
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && *driver != '\0') return true;  // the user picked one
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// The first window size: --window, else SCARNFOLD_WINDOW_SIZE=WxH (older scripts use it),
// else the size the window had when the game last closed (a real window only: pictures keep
// their own size), else 1280 x 720.
glm::ivec2 WindowSize(const Options& o, const game::GameSettings& settings) {
  if (const std::optional<glm::ivec2> asked = AskedScreenSize(o)) return *asked;
  if (!o.offscreen && settings.window_size) return *settings.window_size;
  return {1280, 720};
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

WindowedGame::WindowedGame(GameRuntime& runtime) : runtime_(runtime) {}

WindowedGame::~WindowedGame() {
  Close();
}

std::optional<std::string> WindowedGame::Open() {
  if (auto problem = StartSdl()) return problem;
  if (auto problem = OpenWindowAndRenderer()) return problem;
  OpenSound();
  OpenInput();
  PlanShots();
  return std::nullopt;
}

std::optional<std::string> WindowedGame::StartSdl() {
  if (!runtime_.options().offscreen && !HaveDisplay()) {
    return "no display found (DISPLAY/WAYLAND_DISPLAY unset); use --offscreen or --headless";
  }
  // Hints go in before SDL starts. Touches arrive as touches; the mouse events SDL makes from
  // them are skipped by the input (they carry SDL_TOUCH_MOUSEID).
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    return std::string("cannot start SDL: ") + SDL_GetError();
  }
  sdl_started_ = true;
  return std::nullopt;
}

std::optional<std::string> WindowedGame::OpenWindowAndRenderer() {
  const Options& o = runtime_.options();
  const game::GameSettings stored = game::GameSettings::Load(runtime_.prefs());
  engine::WindowSettings settings;
  settings.offscreen = o.offscreen;
  settings.size = WindowSize(o, stored);
  if (!o.offscreen && !o.window) settings.position = stored.window_position;
  settings.fullscreen = o.fullscreen || stored.fullscreen;
  std::string error;
  window_ = engine::GameWindow::Open(settings, &error);
  if (!window_) return "cannot open a window: " + error;
  try {
    renderer_ = std::make_unique<engine::Renderer>(&runtime_.cache());
    if (runtime_.options().render_stats) runtime_.set_render_stats(&renderer_->stats());
  } catch (const std::exception& e) {
    return "the renderer cannot start on " + window_->gl_description() + ": " + e.what();
  }
  applied_fullscreen_ = stored.fullscreen;
  engine::Trace& trace = runtime_.engine().trace();
  if (settings.fullscreen && trace.enabled()) trace.Event("window", "mode", "fullscreen");
  ApplyDisplaySettings(stored);
  return std::nullopt;
}

void WindowedGame::OpenSound() {
  // Sound in a window; an offscreen run stays silent, like a headless one, unless it records
  // what it sounds like into SDL's disk audio driver (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE).
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  const bool to_disk = driver != nullptr && std::string(driver) == "disk";
  if (runtime_.options().offscreen && !to_disk) return;
  std::string error;
  sound_ = engine::SdlAudioBackend::Open(&error);
  if (sound_) {
    runtime_.audio().set_backend(*sound_);
  } else {
    engine::PrintErrorLine(error + "; playing without sound");
  }
}

void WindowedGame::OpenInput() {
  input_ =
      std::make_unique<engine::SdlInput>(runtime_.engine(), runtime_.input(), runtime_.interface());
  // F11 changes the same setting as the settings screen's Display choice, so the two always
  // agree (the window follows the setting after the frame).
  input_->on_toggle_fullscreen = [this] {
    game::GameSettings settings = game::GameSettings::Load(runtime_.prefs());
    settings.fullscreen = !window_->fullscreen();
    settings.Save(runtime_.prefs());
  };
}

void WindowedGame::PlanShots() {
  const Options& o = runtime_.options();
  report_ = (o.trace && *o.trace == "-") ? stderr : stdout;
  // With the autopilot, the pictures are of its moments (hunting, a bite, a kill, the end)
  // rather than of fixed times.
  moment_shots_ = runtime_.autopilot() != nullptr && o.showcase_shots > 0;
  if (moment_shots_) return;
  // --shots N: pictures spread over the run, into the data folder.
  for (int k = 1; k <= o.showcase_shots; ++k) {
    shot_times_.push_back(o.seconds ? *o.seconds * (k - 0.5) / o.showcase_shots
                                    : kShotEverySeconds * (k - 0.5));
  }
}

void WindowedGame::ApplyDisplaySettings(const game::GameSettings& settings) {
  // The graphics quality: --quality for this run, else the player's choice.
  const Options& o = runtime_.options();
  const engine::RenderQuality quality = o.quality ? *o.quality : settings.quality;
  if (!applied_quality_ || *applied_quality_ != quality) {
    renderer_->set_quality(quality);
    applied_quality_ = quality;
  }
  // The settings screen's fullscreen switch, when the player changes it.
  if (settings.fullscreen != applied_fullscreen_) {
    applied_fullscreen_ = settings.fullscreen;
    window_->SetFullscreen(settings.fullscreen);
  }
}

void WindowedGame::RememberWindow() {
  // A real window that the player placed: its size and place for the next run.
  if (runtime_.options().offscreen || !window_ || window_->fullscreen()) return;
  game::GameSettings settings = game::GameSettings::Load(runtime_.prefs());
  settings.window_size = glm::clamp(window_->window_size(), glm::ivec2(game::kMinWindowSide),
                                    glm::ivec2(game::kMaxWindowSide));
  settings.window_position = window_->place();
  settings.Save(runtime_.prefs());
}

void WindowedGame::HandleEvents() {
  SDL_Event event;
  const Uint32 our_window = SDL_GetWindowID(window_->sdl());
  while (SDL_PollEvent(&event)) {
    // Another window's events (one that failed to open, say) are not ours.
    if (event.type == SDL_WINDOWEVENT && event.window.windowID != our_window) continue;
    input_->Handle(event);
    if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                          event.window.event == SDL_WINDOWEVENT_MINIMIZED)) {
      PauseForLostFocus();
    }
#ifdef __EMSCRIPTEN__
    // A browser tab that is hidden stops its frames: the level pauses as it does on a lost
    // focus, and waits for the player when the tab comes back.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_HIDDEN) {
      PauseForLostFocus();
    }
#endif
  }
}

void WindowedGame::PauseForLostFocus() {
  if (runtime_.options().script) return;
  engine::Scene* scene = runtime_.engine().scene();
  if (scene == nullptr) return;
  for (std::string_view op : game::Action(game::PlayerAction::kPause).click_ops) {
    if (engine::Button* pause = engine::FindClickableButton(*scene, std::string(op))) {
      pause->Click();
      return;
    }
  }
}

bool WindowedGame::RunFrame() {
  engine::Engine& engine = runtime_.engine();
  const Options& o = runtime_.options();
  if (engine.quit_requested() || runtime_.AutopilotDone()) return false;
  if (o.seconds && engine.clock().unscaled_time() + o.step * 0.5 >= *o.seconds) return false;
  HandleEvents();
  if (input_->quit_requested()) {
    engine.RequestQuit();
    return false;
  }
  input_->set_screen(window_->window_size(), window_->drawable_size());
  runtime_.set_screen(window_->drawable_size());
  double dt = o.step;
  const auto now = std::chrono::steady_clock::now();
  // A recorded run keeps the fixed frame duration in a window too, so its script replays
  // frame for frame; a slow machine then plays it slower rather than in bigger steps.
  if (!o.offscreen && !o.record) {
    dt = first_frame_ ? 1.0 / 60.0
                      : std::clamp(std::chrono::duration<double>(now - last_frame_).count(), 0.0,
                                   kMaxFrameSeconds);
  }
  last_frame_ = now;
  first_frame_ = false;
  runtime_.BeforeFrame();
  engine.RunFrame(dt, [this] { DrawFrame(); });
  runtime_.AfterFrame();
  ApplyDisplaySettings(game::GameSettings::Load(runtime_.prefs()));
  window_->Swap();
  if (!first_frame_traced_ && runtime_.options().render_stats) TraceFirstFrame();
  return !engine.quit_requested();
}

// When the first frame was handed to the GPU and when the GPU had finished it, on the
// monotonic clock (the same for every process on the machine), so a tool that started the
// process can tell how long each took; software GL may still be drawing a frame at the swap.
void WindowedGame::TraceFirstFrame() {
  first_frame_traced_ = true;
  auto clock_now = [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  const double submitted = clock_now();
  renderer_->Finish();
  const double finished = clock_now();
  engine::Trace& trace = runtime_.engine().trace();
  if (!trace.enabled()) return;
  engine::JsonWriter w = trace.Begin("first_frame");
  w.Key("submitted_clock").Number(submitted);
  w.Key("finished_clock").Number(finished);
  trace.Write(w);
}

void WindowedGame::DrawFrame() {
  engine::Engine& engine = runtime_.engine();
  runtime_.LayOutInterface();
  engine::RenderFrame frame;
  frame.scene = engine.scene();
  frame.interface = &runtime_.interface();
  frame.time = engine.clock().unscaled_time();
  frame.screen = window_->drawable_size();
  renderer_->Render(frame);
  PlaceListener(engine, runtime_.audio());
  TakeDueShots();
}

void WindowedGame::TakeDueShots() {
  const double now = runtime_.engine().clock().unscaled_time();
  if (shots_taken_ < shot_times_.size() && now + 1e-9 >= shot_times_[shots_taken_]) {
    ++shots_taken_;
    char name[32];
    std::snprintf(name, sizeof name, "shot-%02zu.png", shots_taken_);
    SaveShot(name, std::to_string(shots_taken_) + " of " + std::to_string(shot_times_.size()));
  }
  if (!moment_shots_) return;
  for (const std::string& moment : runtime_.autopilot()->TakeMoments()) {
    if (static_cast<int>(shots_taken_) >= runtime_.options().showcase_shots) break;
    ++shots_taken_;
    SaveShot("shot-" + moment + ".png", moment);
  }
}

void WindowedGame::SaveShot(const std::string& file_name, const std::string& what) {
  engine::CapturedImage image;
  const auto path = runtime_.platform().data_path() / file_name;
  if (renderer_->ReadScreen(&image) && engine::SaveCapture(runtime_.engine(), image, path)) {
    std::fprintf(report_, "scarnfold: screenshot %s: %s\n", what.c_str(), path.string().c_str());
    std::fflush(report_);
  }
}

void WindowedGame::ReportMissedShots() const {
  if (shots_taken_ < shot_times_.size()) {
    std::fprintf(report_, "scarnfold: %zu of %zu screenshots taken (the run ended first)\n",
                 shots_taken_, shot_times_.size());
  }
}

void WindowedGame::Close() {
  RememberWindow();
  // The scene's sound sources stop their voices as it goes: before the sound device does.
  runtime_.engine().UnloadScene();
  if (sound_) runtime_.audio().set_backend(runtime_.silent_audio());
  sound_.reset();
  input_.reset();
  runtime_.set_render_stats(nullptr);
  renderer_.reset();
  window_.reset();
  if (sdl_started_) SDL_Quit();
  sdl_started_ = false;
}

int RunWindowed(GameRuntime& runtime) {
  WindowedGame game(runtime);
  if (auto problem = game.Open()) {
    engine::PrintErrorLine(*problem);
    return 1;
  }
  const Options& o = runtime.options();
  int status = 0;
  if (o.offscreen && !o.script && !o.seconds) {
    if (runtime.autopilot() == nullptr) {
      std::fprintf(stderr, "scarnfold: --offscreen without --script or --seconds: running 60 s\n");
    }
    auto limited = [&]() {
      if (runtime.engine().clock().unscaled_time() + o.step * 0.5 >= 60.0) return false;
      return game.RunFrame();
    };
    status = RunScriptOrLoop(runtime, limited, false);
  } else {
    status = RunScriptOrLoop(
        runtime, [&] { return game.RunFrame(); }, !o.offscreen);
  }
  game.ReportMissedShots();
  return status;
}

}  // namespace app
