// The cache folder of the real binary: two games starting at once on one data folder share
// it safely, and a warm cache plays the very same game as a cold one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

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

}  // namespace
