/*
 * Makes one offscreen window and renderer on first use and shares them between the tests of the
 * process. RenderFrame then runs a single engine frame, drawing and reading the pixels back inside
 * the engine's frame callback, and swaps afterwards.
 */
#include "support/render_rig.h"

#include <cstdlib>
#include <filesystem>

#include "engine/render/screen_capture.h"
#include "engine/ui/interface_stack.h"

namespace render_test {

namespace {
std::unique_ptr<engine::GameWindow> window;
// Declared after the window, so it is destroyed first at exit.
std::unique_ptr<engine::Renderer> renderer;
std::string failure;
// Set before the attempt, so a failure is not retried and later callers get the same reason.
bool tried = false;
}  // namespace

engine::GameWindow* Window(std::string* why) {
  if (!tried) {
    tried = true;
    engine::WindowSettings settings;
    settings.offscreen = true;
    window = engine::GameWindow::Open(settings, &failure);
    if (window) {
      try {
        renderer = std::make_unique<engine::Renderer>();
      } catch (const std::exception& e) {
        failure = e.what();
        // Keeps the two together: a non-null window implies a renderer, which RenderFrame relies
        // on.
        window.reset();
      }
    }
  }
  if (why != nullptr) *why = failure;
  return window.get();
}

engine::Renderer* SharedRenderer() {
  Window();
  return renderer.get();
}

engine::CapturedImage RenderFrame(engine::Engine& engine, glm::ivec2 size,
                                  engine::InterfaceStack* interface) {
  engine::GameWindow* w = Window();
  engine::CapturedImage image;
  if (w == nullptr) return image;
  w->Resize(size);
  engine.RunFrame(1.0 / 60.0, [&] {
    engine::RenderFrame frame;
    frame.scene = engine.scene();
    if (interface != nullptr) interface->LayOut(w->drawable_size());
    frame.interface = interface;
    frame.screen = w->drawable_size();
    frame.time = engine.clock().unscaled_time();
    renderer->Render(frame);
    // Must come before Swap, which leaves OpenGL's back buffer undefined.
    renderer->ReadScreen(&image);
  });
  w->Swap();
  return image;
}

void KeepPicture(const engine::CapturedImage& image, const std::string& name) {
  const char* dir = std::getenv("SCARNFOLD_SHOTS_DIR");
  if (dir == nullptr || *dir == '\0') return;
  std::filesystem::create_directories(dir);
  std::string error;
  engine::WriteFileAtomically(std::filesystem::path(dir) / (name + ".png"),
                              engine::EncodePng(image), &error);
}

glm::ivec4 PixelAt(const engine::CapturedImage& image, int x, int y) {
  // Four bytes a pixel, rows from the top: (3, 2) in an image 100 wide starts at (2 * 100 + 3) * 4
  // = 812. The caller keeps x and y inside the image.
  const size_t i = (static_cast<size_t>(y) * image.width + x) * 4;
  return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
}

}  // namespace render_test
