/*
 * Checks what requests to quit, open a link or share do with and without a window. Requests go to
 * the engine's trace; with windowed set, a link also reaches the opener, and a share reaches the
 * clipboard and raises a timed notice. The tests read the trace file back while the engine still
 * has it open, so they rely on events being written out at once.
 */
#include "engine/platform/platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "support/gl_required.h"
#include "support/temp_dir.h"

namespace {

using engine::Platform;
using testing_support::TempDir;

// An engine whose trace goes to a file the test reads back.
class PlatformTest : public testing::Test {
 protected:
  PlatformTest() {
    std::string error;
    // EXPECT, since the ASSERT macros return and cannot be used in a constructor.
    EXPECT_TRUE(engine_.trace().Open(trace_path(), &error)) << error;
  }
  std::string trace_path() const { return (dir_.path() / "trace.jsonl").string(); }
  std::string TraceText() {
    std::ifstream in(trace_path());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Declared before engine_, so the folder is there when the trace opens in it and outlives the
  // engine.
  TempDir dir_;
  engine::Engine engine_;
};

TEST_F(PlatformTest, HeadlessRequestsLeaveOnlyTheirTrace) {
  Platform platform(engine_, dir_.path(), /*windowed=*/false);
  std::vector<std::string> opened;
  platform.set_link_opener([&](const std::string& url) { opened.push_back(url); });
  EXPECT_EQ(platform.data_path(), dir_.path());
  EXPECT_FALSE(platform.windowed());

  platform.OpenLink("market://details?id=com.scarnfold.hunt");
  platform.Share("Let me recommend you \"this\"", "Share");
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(platform.notice(), "");
  // Comparing the whole text also shows that nothing else was traced. Both t and frame are 0
  // because no frame has run.
  EXPECT_EQ(
      TraceText(),
      "{\"t\":0,\"frame\":0,\"ev\":\"url\",\"url\":\"market://details?id=com.scarnfold.hunt\"}\n"
      "{\"t\":0,\"frame\":0,\"ev\":\"share\",\"text\":\"Let me recommend you "
      "\\\"this\\\"\",\"title\":\"Share\"}\n");
}

TEST_F(PlatformTest, QuitAsksTheEngineOnce) {
  Platform platform(engine_, dir_.path(), false);
  EXPECT_FALSE(engine_.quit_requested());
  platform.Quit();
  platform.Quit();
  EXPECT_TRUE(engine_.quit_requested());
  EXPECT_EQ(TraceText(), "{\"t\":0,\"frame\":0,\"ev\":\"quit\"}\n");
}

TEST_F(PlatformTest, WindowedLinkGoesToTheSystemAndTheTrace) {
  Platform platform(engine_, dir_.path(), /*windowed=*/true);
  std::vector<std::string> opened;
  platform.set_link_opener([&](const std::string& url) { opened.push_back(url); });
  platform.OpenLink("https://www.youtube.com/@scarnfold");
  EXPECT_EQ(opened, std::vector<std::string>{"https://www.youtube.com/@scarnfold"});
  EXPECT_NE(TraceText().find("\"ev\":\"url\",\"url\":\"https://www.youtube.com/@scarnfold\""),
            std::string::npos);
}

// SDL's offscreen driver needs no display and keeps a clipboard of its own.
class WindowedShare : public PlatformTest {
 protected:
  void SetUp() override {
    // Set before SDL_Init, which is where the video driver is chosen.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      SKIP_OR_FAIL_WITHOUT_GL(std::string("no SDL video: ") + SDL_GetError());
    }
  }
  // Runs even when SetUp skips or fails; SDL_Quit may be called after a failed SDL_Init.
  void TearDown() override { SDL_Quit(); }
};

TEST_F(WindowedShare, CopiesToTheClipboardAndShowsANoticeForAWhile) {
  Platform platform(engine_, dir_.path(), /*windowed=*/true);
  EXPECT_EQ(platform.notice(), "");
  engine_.RunFrame(1.0);  // The notice runs on from whenever the share happened.
  const std::string text = "Let me recommend you this application https://x Scarnfold.";
  platform.Share(text, "Share");

  char* clipboard = SDL_GetClipboardText();
  EXPECT_EQ(std::string(clipboard), text);
  SDL_free(clipboard);
  EXPECT_NE(platform.notice(), "");
  EXPECT_DOUBLE_EQ(platform.notice_expires_at(), 1.0 + Platform::kNoticeSeconds);
  EXPECT_NE(TraceText().find("\"ev\":\"share\",\"text\":\"" + text + "\",\"title\":\"Share\""),
            std::string::npos);

  // The clock goes from 1.0 to kNoticeSeconds + 0.5, half a second short of the expiry at 1.0 +
  // kNoticeSeconds.
  engine_.RunFrame(Platform::kNoticeSeconds - 0.5);
  EXPECT_NE(platform.notice(), "");
  // Now the clock has reached the expiry itself, and the notice is already gone.
  engine_.RunFrame(0.5);
  EXPECT_EQ(platform.notice(), "");
}

}  // namespace
