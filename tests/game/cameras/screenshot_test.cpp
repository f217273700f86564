// TakeScreenshotURP on the real renderer (SDL's offscreen driver): the T key, the two capture
// operations, replacing files, and the headless run that has no screen.
#include "game/cameras/take_screenshot_urp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/image.h"
#include "support/gl_required.h"
#include "support/json_value.h"
#include "support/temp_dir.h"

// The PNG reader, for checking what was written.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

namespace fs = std::filesystem;
using game::TakeScreenshotURP;

// Drives the screenshot component through whole frames and judges it by the files it leaves, the
// "screenshot" events in the trace and the log lines. A single window and renderer are shared by
// the tests, while each test builds its own engine, input, platform and scene. A test sets the
// backdrop colour, queues a key or calls an operation, then runs a frame; the capture exists only
// once that frame has been drawn. The size is small but not square, so swapped width and height
// would be noticed.
constexpr glm::ivec2 kScreen{320, 200};

// One offscreen window for the whole program.
struct Gl {
  // Declared before the renderer so that it is destroyed after it; the renderer is created once
  // the window is open.
  std::unique_ptr<engine::GameWindow> window;
  std::unique_ptr<engine::Renderer> renderer;
  std::string why;
  static Gl& Get() {
    static Gl gl = [] {
      Gl g;
      engine::WindowSettings s;
      s.offscreen = true;
      s.size = kScreen;
      g.window = engine::GameWindow::Open(s, &g.why);
      if (g.window) {
        try {
          g.renderer = std::make_unique<engine::Renderer>();
        } catch (const std::exception& e) {
          g.why = e.what();
          // Drops the window too, so after a failed start both pointers are null and testing
          // either one is enough.
          g.window.reset();
        }
      }
      return g;
    }();
    return gl;
  }
};

// A scene with the screenshot component and a full-screen image whose colour the test sets.
struct Rig {
  testing_support::TempDir dir;
  fs::path data;
  fs::path trace_path;
  engine::Engine engine;
  engine::Input input;
  std::unique_ptr<engine::Platform> platform;
  TakeScreenshotURP* shooter = nullptr;
  engine::Image* backdrop = nullptr;

  explicit Rig(bool windowed, fs::path data_folder = {}) {
    data = data_folder.empty() ? dir.path() / "data" : data_folder;
    // Only the default folder is created. A folder passed in is not made here, which lets a test
    // supply one that does not exist.
    fs::create_directories(dir.path() / "data");
    trace_path = dir.path() / "trace.jsonl";
    std::string error;
    // EXPECT rather than ASSERT, because a fatal assertion returns from the function and cannot be
    // used in a constructor.
    EXPECT_TRUE(engine.trace().Open(trace_path.string(), &error)) << error;
    platform = std::make_unique<engine::Platform>(engine, data, windowed);
    engine.services().input = &input;
    engine.services().platform = platform.get();
    engine.AddModule(&input);
    engine.registry().Register("Shots", [this](engine::Scene& s) {
      shooter = &s.Create("Screenshots").Add<TakeScreenshotURP>();
      auto& canvas = s.Create("Canvas");
      canvas.Add<engine::Canvas>();
      backdrop = &canvas.AddChild("Backdrop").Add<engine::Image>();
      backdrop->sprite = {"rect"};
      backdrop->rect = engine::RectLayout::Stretch();
    });
    engine.LoadNow("Shots");
  }

  // Drawing happens in the callback, inside RunFrame, and the swap follows once RunFrame has
  // returned. Swapping earlier would leave the back buffer undefined for a capture taken at the
  // end of the frame. Without a renderer the frame still runs, just undrawn, which the headless
  // test relies on.
  void Frame() {
    Gl& gl = Gl::Get();
    engine.RunFrame(1.0 / 60, [&] {
      if (!gl.renderer) return;
      engine::RenderFrame f;
      f.scene = engine.scene();
      f.screen = gl.window->drawable_size();
      gl.renderer->Render(f);
    });
    if (gl.window) gl.window->Swap();
  }

  // Reads the trace from its beginning on each call, so the result covers all captures so far, in
  // order, including those whose file was later replaced.
  std::vector<std::string> ScreenshotPaths() {
    std::vector<std::string> paths;
    std::ifstream in(trace_path);
    for (std::string line; std::getline(in, line);) {
      auto v = testing_support::ParseJson(line);
      if (v && (*v)["ev"].str() == "screenshot") paths.push_back((*v)["path"].str());
    }
    return paths;
  }
};

// The colour of the middle pixel of a PNG file, and its size.
struct Png {
  int width = 0;
  int height = 0;
  int channels = 0;
  glm::ivec4 centre{0};
};
Png ReadPng(const fs::path& path) {
  Png png;
  // The final 4 forces four bytes per pixel in memory, while channels still reports what the file
  // itself holds. If loading fails, the centre stays all zero, which matches no opaque colour.
  unsigned char* pixels = stbi_load(path.c_str(), &png.width, &png.height, &png.channels, 4);
  if (pixels == nullptr) return png;
  // For 320 x 200 this is (100 x 320 + 160) x 4 = 128640. The cast makes the multiplication run in
  // size_t.
  const size_t i = (static_cast<size_t>(png.height / 2) * png.width + png.width / 2) * 4;
  png.centre = {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  stbi_image_free(pixels);
  return png;
}

// Counts direct entries only, and throws if the folder is missing.
int FilesIn(const fs::path& dir) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

// A macro, so that leaving early leaves the test body itself; the do-while makes it behave as one
// statement.
#define REQUIRE_GL()                                                                       \
  do {                                                                                     \
    if (!Gl::Get().renderer) SKIP_OR_FAIL_WITHOUT_GL("no offscreen GL: " + Gl::Get().why); \
  } while (0)

TEST(TakeScreenshotURP, TPressedInTwoFramesWritesTwoCapturesTheSecondReplacingTheFirst) {
  REQUIRE_GL();
  Rig rig(true);
  const fs::path file = rig.data / TakeScreenshotURP::kCameraCaptureFile;
  rig.backdrop->color = {1, 0, 0, 1};
  rig.input.QueueKey("T", true);
  rig.Frame();
  ASSERT_TRUE(fs::exists(file));
  Png first = ReadPng(file);
  EXPECT_EQ(first.width, kScreen.x);
  EXPECT_EQ(first.height, kScreen.y);
  EXPECT_EQ(first.channels, 4);  // 32-bit RGBA
  EXPECT_EQ(first.centre, glm::ivec4(255, 0, 0, 255));

  // The key must be released, and a frame run, before T can count as newly pressed again.
  rig.input.QueueKey("T", false);
  rig.Frame();
  rig.backdrop->color = {0, 0, 1, 1};
  rig.input.QueueKey("T", true);
  rig.Frame();
  rig.Frame();
  const Png second = ReadPng(file);
  EXPECT_EQ(second.centre, glm::ivec4(0, 0, 255, 255));
  // One file remains but two events name it, which shows that the second press did write again.
  EXPECT_EQ(rig.ScreenshotPaths(), (std::vector<std::string>{file.string(), file.string()}));
  EXPECT_EQ(FilesIn(rig.data), 1);  // no temporary files left behind
}

TEST(TakeScreenshotURP, HoldingTDownWritesOneCapture) {
  REQUIRE_GL();
  Rig rig(true);
  rig.input.QueueKey("T", true);
  for (int i = 0; i < 10; ++i) rig.Frame();
  EXPECT_EQ(rig.ScreenshotPaths().size(), 1u);
}

TEST(TakeScreenshotURP, TheTwoOperationsWriteTheirOwnFilesAtTheEndOfTheFrame) {
  REQUIRE_GL();
  Rig rig(true);
  rig.backdrop->color = {0, 1, 0, 1};
  rig.shooter->Screenshot();
  rig.shooter->Screenshot_URP();
  rig.shooter->Screenshot();  // twice in a frame: one file
  // Nothing is written before the frame has been drawn.
  EXPECT_FALSE(fs::exists(rig.data / TakeScreenshotURP::kEngineCaptureFile));
  rig.Frame();
  EXPECT_EQ(ReadPng(rig.data / TakeScreenshotURP::kEngineCaptureFile).centre,
            glm::ivec4(0, 255, 0, 255));
  EXPECT_EQ(ReadPng(rig.data / TakeScreenshotURP::kCameraCaptureFile).centre,
            glm::ivec4(0, 255, 0, 255));
  // Three calls give two events: the repeated Screenshot is merged with the first.
  EXPECT_EQ(rig.ScreenshotPaths().size(), 2u);
}

TEST(TakeScreenshotURP, ACaptureThatCannotBeWrittenIsDroppedQuietly) {
  REQUIRE_GL();
  testing_support::TempDir elsewhere;
  Rig rig(true, elsewhere.path() / "missing" / "folder");
  rig.input.QueueKey("T", true);
  rig.Frame();
  rig.Frame();
  EXPECT_TRUE(rig.ScreenshotPaths().empty());
  bool said = false;
  for (const std::string& line : rig.engine.log().lines()) {
    // Compares only the start of the line, leaving the rest of the message free to vary.
    said = said || line.rfind("Screenshot not saved", 0) == 0;
  }
  EXPECT_TRUE(said);
}

TEST(TakeScreenshotURP, HeadlessTakesNoneAndSaysSoOnce) {
  // This flag is static and outlives each scene, so it is cleared here; left set by an earlier
  // headless run, it would suppress the expected note.
  TakeScreenshotURP::no_screen_noted = false;
  Rig rig(false);
  rig.input.QueueKey("T", true);
  rig.Frame();
  rig.input.QueueKey("T", false);
  rig.Frame();
  rig.input.QueueKey("T", true);
  rig.Frame();
  // Two key presses and this direct call make three requests, yet the log may hold just one note.
  rig.shooter->Screenshot();
  rig.Frame();
  EXPECT_EQ(FilesIn(rig.data), 0);
  EXPECT_TRUE(rig.ScreenshotPaths().empty());
  int notes = 0;
  for (const std::string& line : rig.engine.log().lines()) {
    notes += line == TakeScreenshotURP::kNoScreenLine ? 1 : 0;
  }
  EXPECT_EQ(notes, 1);
}

}  // namespace
