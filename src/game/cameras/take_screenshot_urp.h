// TakeScreenshotURP: saves screenshots of the game as PNG files. Any scene may carry it; it
// has no fields the scene fills.
//
//   Screenshot()      the engine's full-screen capture, to <data folder>/GameScreenshot.png
//   Screenshot_URP()  the end-of-frame capture, to <data folder>/Camerascreenshot.png
//   the T key         every frame in which T goes down (tested once a frame), as
//                     Screenshot_URP; holding T down writes one capture
//
// Both capture the whole screen (32-bit RGBA, screen width by height) at the end of the
// frame, after all rendering, and replace the file of the same name; a capture that cannot
// be written is dropped, nothing is shown to the player. Both files go to the data folder
// (engine().platform().data_path()), where the preference store lives too.
//
// Headless there is no screen to capture: the component then does nothing, and says so once
// per run in the debug log.
#pragma once

#include <filesystem>

#include "engine/core/behaviour.h"

namespace game {

class TakeScreenshotURP : public engine::Behaviour {
 public:
  static constexpr const char* kEngineCaptureFile = "GameScreenshot.png";
  static constexpr const char* kCameraCaptureFile = "Camerascreenshot.png";
  static constexpr const char* kNoScreenLine =
      "Screenshots need a screen: none are taken in a headless run";
  // Whether the headless notice has been written in this run.
  static inline bool no_screen_noted = false;

  void Screenshot();
  void Screenshot_URP();

 protected:
  void OnFrame() override;

 private:
  void Capture(const char* file);
};

}  // namespace game
