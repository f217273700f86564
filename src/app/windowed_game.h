// One windowed run of the game, in its parts: SDL and the window, the renderer, the sound
// device, the input devices with the action table's keys, the screenshots of --shots, and one
// frame of the loop. RunWindowed strings them together; tests drive a WindowedGame by hand
// (offscreen) to send it window events through SDL.
#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/render/render_quality.h"

namespace engine {
class GameWindow;
class Renderer;
class SdlAudioBackend;
class SdlInput;
}  // namespace engine

namespace game {
struct GameSettings;
}

namespace app {

class GameRuntime;

class WindowedGame {
 public:
  explicit WindowedGame(GameRuntime& runtime);
  ~WindowedGame();
  WindowedGame(const WindowedGame&) = delete;
  WindowedGame& operator=(const WindowedGame&) = delete;

  // Starts SDL, opens the window, the renderer, the sound (not offscreen) and the input. A
  // message for the player when the game cannot run here (exit status 1).
  std::optional<std::string> Open();
  // Handles the queued SDL events, runs one frame and draws it. False when the run must end.
  bool RunFrame();
  // Says on the report stream if the run ended before every --shots picture was taken.
  void ReportMissedShots() const;

  engine::SdlInput& input() { return *input_; }
  engine::GameWindow& window() { return *window_; }

 private:
  std::optional<std::string> StartSdl();
  std::optional<std::string> OpenWindowAndRenderer();
  void OpenSound();
  void OpenInput();
  void PlanShots();
  // The graphics quality and fullscreen as the store has them now (the settings screen
  // changes them while the game runs); --quality holds for the whole run.
  void ApplyDisplaySettings(const game::GameSettings& settings);
  // Stores the window's size and place for the next run.
  void RememberWindow();
  void HandleEvents();
  // The window lost the focus or was minimised: a level in play pauses as its pause button
  // does. Not in scripted runs, whose windows come and go under a test's feet.
  void PauseForLostFocus();
  void DrawFrame();
  void TraceFirstFrame();
  void TakeDueShots();
  void SaveShot(const std::string& file_name, const std::string& what);
  void Close();

  GameRuntime& runtime_;
  std::unique_ptr<engine::GameWindow> window_;
  std::unique_ptr<engine::Renderer> renderer_;
  std::unique_ptr<engine::SdlAudioBackend> sound_;
  std::unique_ptr<engine::SdlInput> input_;
  bool sdl_started_ = false;

  std::vector<double> shot_times_;
  bool moment_shots_ = false;
  size_t shots_taken_ = 0;
  std::FILE* report_ = stdout;

  std::chrono::steady_clock::time_point last_frame_;
  bool first_frame_ = true;
  bool first_frame_traced_ = false;  // the first_frame event (--render-stats) is out
  std::optional<engine::RenderQuality> applied_quality_;
  bool applied_fullscreen_ = false;
};

}  // namespace app
