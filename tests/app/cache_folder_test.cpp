// The cache folder of the real binary: two games starting at once on one data folder share
// it safely, and a warm cache plays the very same game as a cold one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/disk_cache.h"
#include "engine/render/ui_atlas.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameRun;
using testing_support::RunGame;
using testing_support::TempDir;

int CountFiles(const fs::path& folder, const std::string& part) {
  int n = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().find(part) != std::string::npos) ++n;
  }
  return n;
}

TEST(CacheFolder, TwoGamesAtOnceThenAWarmOnePlayTheSameHunt) {
  TempDir data;
  // The store is shared too: each run starts from the same score, with the first-mission
  // controls card already seen.
  const std::vector<std::string> args = {"--headless",   "--scene",   "MainScene",
                                         "--autopilot",  "--seconds", "20",
                                         "--ads",        "offline",   "--pref",
                                         "TotalScore=0", "--pref",    "settings.controls_seen=1"};
  GameRun first;
  GameRun second;
  std::thread a([&] { first = RunGame(args, "", data.str()); });
  std::thread b([&] { second = RunGame(args, "", data.str()); });
  a.join();
  b.join();
  ASSERT_EQ(first.exit_status, 0) << first.stderr_text;
  ASSERT_EQ(second.exit_status, 0) << second.stderr_text;
  EXPECT_EQ(first.trace_text, second.trace_text);

  const fs::path cache = data.path() / "cache";
  EXPECT_EQ(CountFiles(cache, "navmesh-"), 1);
  EXPECT_EQ(CountFiles(cache, ".tmp-"), 0);

  const GameRun warm = RunGame(args, "", data.str());
  ASSERT_EQ(warm.exit_status, 0) << warm.stderr_text;
  EXPECT_EQ(warm.trace_text, first.trace_text) << "the cached mesh plays the same game";
}

}  // namespace

namespace {

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The interface atlas and the patterns read back from the cache draw the very picture that
// making them draws.
TEST(CacheFolder, AWarmCacheDrawsTheSamePicture) {
  TempDir data;
  const std::vector<std::string> args = {"--offscreen", "--scene", "Showcase", "--seconds",
                                         "1",           "--shots", "1"};
  const GameRun cold = RunGame(args, "", data.str());
  ASSERT_EQ(cold.exit_status, 0) << cold.stderr_text;
  const std::string cold_picture = ReadBytes(data.path() / "shot-01.png");
  ASSERT_FALSE(cold_picture.empty());
  EXPECT_EQ(CountFiles(data.path() / "cache", "ui-atlas-"), 1);
  EXPECT_EQ(CountFiles(data.path() / "cache", "patterns-"), 1);

  const GameRun warm = RunGame(args, "", data.str());
  ASSERT_EQ(warm.exit_status, 0) << warm.stderr_text;
  EXPECT_EQ(ReadBytes(data.path() / "shot-01.png"), cold_picture);
}

// A cache entry's payload rewritten and its header's checksum made right again: a file that
// only a check of what it holds can turn down.
void CraftEntry(const fs::path& file, const std::function<void(std::string& payload)>& edit) {
  constexpr size_t kHeader = 48;
  constexpr size_t kChecksumAt = 40;
  std::string raw = ReadBytes(file);
  ASSERT_GT(raw.size(), kHeader);
  std::string payload = raw.substr(kHeader);
  edit(payload);
  const uint64_t checksum = engine::HashBytes(payload.data(), payload.size());
  std::memcpy(raw.data() + kChecksumAt, &checksum, sizeof checksum);
  raw.replace(kHeader, std::string::npos, payload);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << raw;
}

fs::path FindEntry(const fs::path& folder, const std::string& kind) {
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(kind + "-", 0) == 0 && name.ends_with(".bin")) return e.path();
  }
  return {};
}

// An atlas whose glyphs for 'a' and 'e' trade places (a sound file otherwise) is made again,
// so every label still reads as it should.
TEST(CacheFolder, ACraftedAtlasIsMadeAgain) {
  TempDir data;
  const std::vector<std::string> args = {"--offscreen", "--scene", "Mainmenu", "--seconds",
                                         "1",           "--shots", "1"};
  const GameRun cold = RunGame(args, "", data.str());
  ASSERT_EQ(cold.exit_status, 0) << cold.stderr_text;
  const std::string cold_picture = ReadBytes(data.path() / "shot-01.png");
  const fs::path atlas = FindEntry(data.path() / "cache", "ui-atlas");
  ASSERT_FALSE(atlas.empty());
  CraftEntry(atlas, [](std::string& payload) {
    // pixels (a count and the bytes), then the glyphs: a count, and a code point and a
    // glyph each.
    uint32_t pixels = 0;
    std::memcpy(&pixels, payload.data(), 4);
    size_t at = 4 + pixels;
    uint32_t glyphs = 0;
    std::memcpy(&glyphs, payload.data() + at, 4);
    at += 4;
    for (uint32_t i = 0; i < glyphs; ++i, at += 4 + sizeof(engine::UiAtlas::Glyph)) {
      uint32_t cp = 0;
      std::memcpy(&cp, payload.data() + at, 4);
      if (cp == 'a' || cp == 'e') {
        const uint32_t other = cp == 'a' ? 'e' : 'a';
        std::memcpy(payload.data() + at, &other, 4);
      }
    }
  });
  const GameRun crafted = RunGame(args, "", data.str());
  ASSERT_EQ(crafted.exit_status, 0) << crafted.stderr_text;
  EXPECT_TRUE(ReadBytes(data.path() / "shot-01.png") == cold_picture) << "labels changed";
}

// Every cache file replaced by a FIFO of its name: opened without blocking and passed over,
// the game starts, loads its level and draws the same picture.
TEST(CacheFolder, FifosInTheCacheFolderNeitherHangNorChangeTheGame) {
  TempDir data;
  const std::vector<std::string> args = {"--offscreen", "--scene", "MainScene", "--seconds", "1",
                                         "--shots",     "1",       "--ads",     "offline"};
  const GameRun cold = RunGame(args, "", data.str());
  ASSERT_EQ(cold.exit_status, 0) << cold.stderr_text;
  const std::string cold_picture = ReadBytes(data.path() / "shot-01.png");
  std::vector<fs::path> entries;
  for (const auto& e : fs::directory_iterator(data.path() / "cache")) {
    if (e.path().filename().string().ends_with(".bin")) entries.push_back(e.path());
  }
  ASSERT_GE(entries.size(), 2u);  // the atlas and the mesh at least
  for (const fs::path& path : entries) {
    fs::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  }
  const GameRun warm = RunGame(args, "", data.str(), "timeout 120");
  ASSERT_EQ(warm.exit_status, 0) << warm.stderr_text;
  EXPECT_TRUE(ReadBytes(data.path() / "shot-01.png") == cold_picture) << "another picture";
}

}  // namespace
