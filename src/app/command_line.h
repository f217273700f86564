// The command line of `scarnfold` (the automation interface tests and tools rely on).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/render_quality.h"
#include "game/screens/scene_names.h"

namespace app {

struct Options {
  bool headless = false;
  bool offscreen = false;
  std::optional<std::string> data_dir;
  std::vector<std::pair<std::string, int>> prefs;
  std::string scene = game::kSplashScene;
  std::optional<std::string> script;
  std::optional<std::string> trace;
  std::optional<double> seconds;
  double step = 1.0 / 60.0;
  std::string ads = "online";
  double ad_latency = 1.0;
  uint64_t seed = 1;
  bool autopilot = false;
  // --autopilot careful|reckless: how the built-in player plays (careful when not given).
  bool autopilot_reckless = false;
  bool help = false;
  // Where the windowed game saves its showcase screenshots (--shots N: one every few seconds).
  int showcase_shots = 0;
  // --quality: the graphics quality of this run, over the stored setting.
  std::optional<engine::RenderQuality> quality;
  // --window WxH: the window's size (offscreen: the picture's), over the remembered one.
  std::optional<std::pair<int, int>> window;
  // --fullscreen: fullscreen on the desktop's display for this run.
  bool fullscreen = false;
  // --record FILE: the player's input of this run, written as a script that replays it.
  std::optional<std::string> record;
  // --keep-going: a script error is traced and reported, and the script goes on with its next
  // line; the run then ends with status 2 (for tools that throw odd input at the game).
  bool keep_going = false;
  // --render-stats: a `render` event after every `dump` when the run draws (left out of other
  // runs' traces, so an offscreen run traces as its headless replay does).
  bool render_stats = false;
};

// Parses argv; on a usage error returns std::nullopt and sets `error`.
std::optional<Options> ParseCommandLine(int argc, const char* const* argv, std::string* error);
std::string HelpText();

}  // namespace app
