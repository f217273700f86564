#include "app/runtime.h"

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/crash_note.h"
#include "app/dump.h"
#include "engine/core/identity.h"
#include "engine/core/utf8.h"
#include "engine/platform/data_folder.h"
#include "game/game_identity.h"
#include "game/screens/scene_names.h"
#include "game/screens/settings_menu.h"
#include "game/settings/action_table.h"
#include "game/settings/game_settings.h"
#include "scenes/scene_catalogue.h"

namespace app {

namespace {

std::vector<std::string> Names(std::span<const std::string_view> ops) {
  return {ops.begin(), ops.end()};
}

// Each action's default key and gamepad button press or click its on-screen controls (a
// remapped key arrives under the default's name). Scripts reach them as a keyboard does.
void BindGameKeys(engine::CanvasLayer& canvases) {
  for (const game::ActionEntry& a : game::PlayerActions()) {
    for (std::string_view key : {a.key, a.pad}) {
      if (key.empty()) continue;
      if (!a.hold_ops.empty()) canvases.BindHold(std::string(key), Names(a.hold_ops));
      if (!a.click_ops.empty()) canvases.BindClick(std::string(key), Names(a.click_ops));
    }
  }
}

}  // namespace

GameRuntime::GameRuntime(Options options)
    : options_(std::move(options)),
      engine_(options_.seed),
      // Headless, the interface is laid out for the screen the run asks for.
      screen_(AskedScreenSize(options_).value_or(glm::ivec2(1280, 720))) {
  // The same as main gives, for the tools and tests that run the game in their own process.
  engine::SetIdentity(game::GameIdentity());
}

GameRuntime::~GameRuntime() {
  if (recorder_) recorder_->Finish();
  // The scene goes before the services its behaviours talk to.
  engine_.UnloadScene();
}

std::optional<std::string> GameRuntime::Start(bool windowed) {
  if (options_.trace) {
    std::string error;
    if (!engine_.trace().Open(*options_.trace, &error)) return error;
  }
  engine_.log().set_echo(windowed);

  // An unusable data folder does not stop the game: the store then shows what it can read and
  // keeps this run's changes in memory, and says so in one line on standard error (so the
  // folder's own problem is not said twice).
  auto folder = engine::DataFolder::Resolve(options_.data_dir);
  if (folder.error && folder.path.empty()) {
    engine::PrintErrorLine(*folder.error);
  }

  // From here a fatal signal leaves a note in the data folder.
  crash_note::Install(folder.path);
  engine::SetInvariantReporter(&crash_note::NoteBrokenInvariant);
  engine_.trace().set_tap(&crash_note::AddTraceLine);

  prefs_ = engine::PreferenceStore::Open(folder.path, &engine_.trace());
  engine_.before_scene_built = [this] { prefs_->Refresh(); };
  cache_ = std::make_unique<engine::DiskCache>(engine::DataFolder::CachePath(options_.data_dir));
  audio_ = std::make_unique<engine::Audio>(silent_audio_, &engine_.trace());
  const auto mode = engine::LocalAdNetwork::ParseMode(options_.ads);
  ads_ = std::make_unique<engine::LocalAdNetwork>(
      engine_.trace(), engine_.clock(), mode.value_or(engine::LocalAdNetwork::Mode::kOnline),
      options_.ad_latency, options_.seed);
  platform_ = std::make_unique<engine::Platform>(engine_, folder.path, windowed);
  if (options_.offscreen) {
    // No one sits at an offscreen run (tests, tools, CI): a link is written down, never
    // opened in the browser of whoever started it.
    platform_->set_link_opener([this](const std::string& url) {
      engine_.log().Write("not opening a browser in an offscreen run: " + url);
    });
  }
  ad_layer_ = std::make_unique<engine::AdOverlayLayer>(*ads_);
  notice_layer_ = std::make_unique<engine::NoticeLayer>([this] { return platform_->notice(); });
  interface_.Add(*ad_layer_);
  interface_.Add(*notice_layer_);
  BindGameKeys(interface_.canvases());

  engine::Services& services = engine_.services();
  services.prefs = prefs_.get();
  services.ads = ads_.get();
  services.audio = audio_.get();
  services.input = &input_;
  services.platform = platform_.get();
  services.cache = cache_.get();
  engine_.AddModule(&input_);
  engine_.AddModule(ads_.get());
  if (options_.autopilot) {
    autopilot_ = std::make_unique<Autopilot>(*ads_, AutopilotOutput(), options_.seed,
                                             !options_.script.has_value(), AutopilotStyle());
    autopilot_seat_ = std::make_unique<AutopilotSeat>(*this);
    engine_.AddModule(autopilot_seat_.get());
  }

  // The player's input is always written down for a crash note, and to a file with --record.
  recorder_ = std::make_unique<InputRecorder>(engine_, input_, *ads_, options_.step);
  if (options_.record) {
    std::string error;
    if (!recorder_->OpenFile(*options_.record, &error)) return error;
  }
  std::string store_at_start;
  for (const auto& [key, value] : prefs_->All()) {
    store_at_start += (store_at_start.empty() ? "" : " ") + key + "=" + std::to_string(value);
  }
  recorder_->WriteHeader(options_, engine::Shorten(store_at_start, 2000));
  services.input_log = recorder_.get();
  input_.set_log(recorder_.get());
  ads_->set_input_log(recorder_.get());

  scenes::RegisterScenes(engine_);
  for (const auto& [key, value] : options_.prefs) prefs_->SetInt(key, value);
  // The player's settings that every run applies: the remapped keys (for every device and for
  // scripts alike) and the graphics quality, which the trace names (headless as well, so an
  // offscreen run traces the same as a headless one).
  const game::GameSettings settings = game::GameSettings::Load(*prefs_);
  game::ApplySettings(engine_, settings);
  if (engine_.trace().enabled()) {
    const engine::RenderQuality quality = options_.quality.value_or(settings.quality);
    engine_.trace().Event("quality", "level", engine::QualityName(quality));
  }
  if (!engine_.LoadNow(options_.scene)) {
    std::string names;
    for (const std::string& n : engine_.registry().Names()) names += " " + n;
    return "no scene named '" + engine::Shorten(options_.scene) + "'; the scenes are:" + names;
  }
  // A trace or a recording that cannot be written (/dev/full, a full disk) ends the run here.
  if (!recorder_->write_error().empty()) return recorder_->write_error();
  if (!engine_.trace().write_error().empty()) return engine_.trace().write_error();
  return std::nullopt;
}

std::optional<std::string> GameRuntime::FinishOutputs() {
  if (recorder_) recorder_->Finish();
  // The scene's last events (its ads hidden as it goes) belong in the trace too.
  engine_.UnloadScene();
  if (prefs_) prefs_->Flush();
  std::string problem;
  if (recorder_ && !recorder_->Close()) problem = recorder_->write_error();
  if (!engine_.trace().Close() && problem.empty()) problem = engine_.trace().write_error();
  if (problem.empty()) return std::nullopt;
  return problem;
}

void GameRuntime::WriteDump() {
  LayOutInterface();
  WriteDumpEvent(engine_, *prefs_, ads_->covers_screen(), &interface_);
  if (render_stats_ != nullptr) WriteRenderEvent(engine_, *render_stats_, screen_);
}

std::optional<glm::ivec2> AskedScreenSize(const Options& o) {
  if (o.window) return glm::ivec2(o.window->first, o.window->second);
  if (const char* s = std::getenv("SCARNFOLD_WINDOW_SIZE")) {
    int w = 0;
    int h = 0;
    if (std::sscanf(s, "%dx%d", &w, &h) == 2 && w >= 16 && h >= 16 && w <= 8192 && h <= 8192) {
      return glm::ivec2(w, h);
    }
  }
  return std::nullopt;
}

void GameRuntime::BeforeFrame() {
  recorder_->BeforeFrame();
}

void GameRuntime::AfterFrame() {
  recorder_->AfterFrame();
  prefs_->Poll();
  crash_note::CrashIfAskedFor(engine_.clock().unscaled_time());
}

std::FILE* GameRuntime::AutopilotOutput() const {
  // Progress goes where the trace does not.
  return options_.trace && *options_.trace == "-" ? stderr : stdout;
}

void GameRuntime::AutopilotSeat::BeginFrame(engine::Engine& engine) {
  GameRuntime& r = runtime_;
  const engine::Scene* scene = engine.scene();
  if (r.autopilot_->finished()) {
    if (finished_at_load_ == 0) finished_at_load_ = engine.loads();
    if (scene != nullptr && engine.loads() != finished_at_load_ &&
        scene->name() == game::kLevelScene) {
      // Another level (each player plays a little differently, as the seed says).
      ++r.autopilot_plays_;
      r.autopilot_ = std::make_unique<Autopilot>(
          *r.ads_, r.AutopilotOutput(), r.options_.seed + r.autopilot_plays_,
          !r.options_.script.has_value(), r.AutopilotStyle());
      r.autopilot_finished_at_ = -1.0;
      finished_at_load_ = 0;
    }
  }
  r.autopilot_->BeginFrame(engine);
}

bool GameRuntime::AutopilotDone() {
  // Led by a script, the script ends the run; otherwise the autopilot plays on from level to
  // level until it has won the last.
  if (!autopilot_ || !autopilot_->run_over() || options_.script) return false;
  const double now = engine_.clock().unscaled_time();
  if (autopilot_finished_at_ < 0) autopilot_finished_at_ = now;
  // Long enough for the end panel (it opens 1 s after the level ends) to be seen.
  return now - autopilot_finished_at_ >= 3.0;
}

}  // namespace app
