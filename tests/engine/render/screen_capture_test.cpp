// PNG encoding, replacing files whole, and the frame's capture requests.
#include "engine/render/screen_capture.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/engine.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The red and green of each pixel are its column and row, so a 33 x 17 image holds 33 * 17 * 4
// bytes, rows in order from y = 0. The casts wrap at 256, so larger images repeat the pattern.
engine::CapturedImage Gradient(int w, int h) {
  engine::CapturedImage img;
  img.width = w;
  img.height = h;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      img.rgba.insert(img.rgba.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, 255});
    }
  }
  return img;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(EncodePng, WritesA32BitPngOfTheImageSize) {
  const std::vector<uint8_t> png = engine::EncodePng(Gradient(33, 17));
  // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes. Asserting more than that keeps
  // the fixed offsets read below inside the vector.
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
  // IHDR: width and height big-endian, 8 bits, colour type 6 (RGBA).
  auto be32 = [&](size_t at) {
    return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
  };
  // The width starts at 16: 8 bytes of signature, 4 of chunk length and 4 of chunk type come
  // before it.
  EXPECT_EQ(be32(16), 33);
  EXPECT_EQ(be32(20), 17);
  EXPECT_EQ(png[24], 8);
  EXPECT_EQ(png[25], 6);
  engine::CapturedImage broken = Gradient(4, 4);
  // A 4 x 4 image needs 64 bytes and now has 63. The encoder has to answer such a mismatch with an
  // empty result.
  broken.rgba.pop_back();
  EXPECT_TRUE(engine::EncodePng(broken).empty());
}

TEST(WriteFileAtomically, ReplacesTheFileWholeAndLeavesNothingElse) {
  testing_support::TempDir dir;
  const fs::path file = dir.path() / "shot.png";
  std::string error;
  ASSERT_TRUE(engine::WriteFileAtomically(file, {'o', 'l', 'd'}, &error)) << error;
  ASSERT_TRUE(engine::WriteFileAtomically(file, {'n', 'e', 'w', '!'}, &error)) << error;
  EXPECT_EQ(Read(file), "new!");
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
  // A temporary file left beside the target would make this 2.
  EXPECT_EQ(entries, 1);
  // A folder that is not there: an error, and nothing is made.
  EXPECT_FALSE(engine::WriteFileAtomically(dir.path() / "gone" / "shot.png", {'x'}, &error));
  EXPECT_NE(error.find("gone"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir.path() / "gone"));
}

TEST(ScreenCaptures, ReadTheScreenOnceForAllOfAFramesRequests) {
  testing_support::TempDir dir;
  engine::Engine e;
  const fs::path trace = dir.path() / "trace.jsonl";
  ASSERT_TRUE(e.trace().Open(trace.string(), nullptr));
  // The builder can be empty: the test needs a loaded scene only to hold the ScreenCaptures
  // system.
  e.registry().Register("S", [](engine::Scene&) {});
  e.LoadNow("S");
  auto& captures = e.scene()->System<engine::ScreenCaptures>();
  captures.Request(dir.path() / "a.png");
  captures.Request(dir.path() / "b.png");
  captures.Request(dir.path() / "a.png");
  // The second request for a.png merges with the first, so three calls leave two requests.
  EXPECT_EQ(captures.requests().size(), 2u);
  int reads = 0;
  const auto reader = [&](engine::CapturedImage* img) {
    ++reads;
    *img = Gradient(8, 8);
    return true;
  };
  // The result counts the files saved, not the reads: two files come from one call of the reader.
  EXPECT_EQ(captures.Fulfil(reader), 2);
  EXPECT_EQ(reads, 1);
  EXPECT_FALSE(captures.pending());
  EXPECT_EQ(captures.Fulfil(reader), 0);  // nothing asked: the screen is not read
  EXPECT_EQ(reads, 1);
  const std::string text = Read(trace);
  EXPECT_NE(text.find("\"ev\":\"screenshot\",\"path\":\"" + (dir.path() / "a.png").string()),
            std::string::npos);
  EXPECT_NE(text.find((dir.path() / "b.png").string()), std::string::npos);

  // A screen that cannot be read drops the frame's captures, with a line in the log.
  captures.Request(dir.path() / "c.png");
  EXPECT_EQ(captures.Fulfil([](engine::CapturedImage*) { return false; }), 0);
  EXPECT_FALSE(fs::exists(dir.path() / "c.png"));
  EXPECT_EQ(e.log().lines().back(), "Screenshot not saved: the screen could not be read");
}

}  // namespace
