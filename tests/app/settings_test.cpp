// The settings of the real binary, end to end: what a stored setting does when the game
// starts, and what a damaged one falls back to.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

using testing_support::GameRun;
using testing_support::JsonValue;
using testing_support::RunGame;
using testing_support::TempDir;

bool HasActive(const JsonValue& dump, const std::string& name) {
  for (const JsonValue& v : dump["active"].array) {
    if (v.str() == name) return true;
  }
  return false;
}

// Index of "Q" among the bindable keys (A..Z first).
constexpr int kKeyQ = 16;

// The main menu after its buttons are up, a key tapped, and a dump.
GameRun TapOnMenu(const std::vector<std::string>& prefs, const std::string& key) {
  TempDir data;
  std::vector<std::string> args = {"--headless", "--scene", "Mainmenu", "--ads", "offline"};
  for (const std::string& p : prefs) {
    args.push_back("--pref");
    args.push_back(p);
  }
  return RunGame(args, "wait 2.5\nkey " + key + " tap\nwait 0.2\ndump\n", data.str());
}

TEST(StoredSettings, ARemappedBackKeyOpensTheExitPathAndTheOldOneDoesNothing) {
  const std::string back_on_q = "settings.key.back=" + std::to_string(kKeyQ);
  struct Case {
    std::vector<std::string> prefs;
    std::string key;
    bool exit_path;
  };
  const Case cases[] = {
      {{}, "Escape", true},
      {{back_on_q}, "Q", true},
      {{back_on_q}, "Escape", false},
      {{"settings.key.back=99999"}, "Escape", true},  // garbage: the default
  };
  for (const Case& c : cases) {
    const GameRun run = TapOnMenu(c.prefs, c.key);
    ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
    const auto dumps = run.Events("dump");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(HasActive(dumps[0], "RateUs"), c.exit_path) << c.key << " " << c.prefs.size();
  }
}

}  // namespace

namespace {

// The width and height of a PNG file, from its header.
std::pair<int, int> PngSize(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return {0, 0};
  unsigned char header[24] = {};
  const size_t n = std::fread(header, 1, sizeof header, f);
  std::fclose(f);
  if (n != sizeof header) return {0, 0};
  auto be32 = [&](int at) {
    return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
  };
  return {be32(16), be32(20)};
}

TEST(WindowOption, OffscreenPicturesHaveTheWindowSize) {
  for (const auto& [shape, size] :
       {std::pair{"720x1280", std::pair{720, 1280}}, std::pair{"1920x800", std::pair{1920, 800}}}) {
    TempDir data;
    const GameRun run = RunGame({"--offscreen", "--scene", "Mainmenu", "--window", shape,
                                 "--fullscreen", "--seconds", "0.5", "--shots", "1"},
                                "", data.str());
    ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
    EXPECT_EQ(PngSize(data.str() + "/shot-01.png"), size) << shape;
  }
}

}  // namespace
