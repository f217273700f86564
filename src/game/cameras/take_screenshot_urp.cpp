/*
 * Turns a T press or a direct call into a capture request. Both public methods differ only in the
 * file name they pass to Capture, which holds the platform and window checks.
 */
#include "game/cameras/take_screenshot_urp.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/render/screen_capture.h"

namespace game {

void TakeScreenshotURP::OnFrame() {
  const engine::Input* input = engine().services().input;
  if (input != nullptr && input->KeyPressed("T")) Screenshot_URP();
}

void TakeScreenshotURP::Screenshot() {
  Capture(kEngineCaptureFile);
}

void TakeScreenshotURP::Screenshot_URP() {
  Capture(kCameraCaptureFile);
}

void TakeScreenshotURP::Capture(const char* file) {
  if (engine().services().platform == nullptr) return;
  engine::Platform& platform = engine().platform();
  if (!platform.windowed()) {
    // The flag is static, so the notice is logged once for all instances together.
    if (!no_screen_noted) {
      no_screen_noted = true;
      engine().log().Write(kNoScreenLine);
    }
    return;
  }
  // The renderer writes it at the end of this frame (engine/render/screen_capture.h).
  scene().System<engine::ScreenCaptures>().Request(platform.data_path() / file);
}

}  // namespace game
