// The settings of the real binary, end to end: what a stored setting does when the game
// starts, and what a damaged one falls back to.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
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

using testing_support::HasActive;
// Index of "Q" among the bindable keys (A..Z first).
constexpr int kKeyQ = 16;

// The main menu after its buttons are up, a key tapped, and a dump.
GameRun TapOnMenu(const std::vector<std::string>& prefs, const std::string& key) {
  // Each call gets a folder of its own, so no case of a test can see what another one stored. It
  // is declared before the run and outlives it.
  TempDir data;
  std::vector<std::string> args = {"--headless", "--scene", "Mainmenu", "--ads", "offline"};
  // Every preference becomes two arguments, the flag and then its name=value text; an empty list
  // leaves the game on its defaults.
  for (const std::string& p : prefs) {
    args.push_back("--pref");
    args.push_back(p);
  }
  // The script asks for exactly one dump, after the tap and a short wait; callers check for that
  // count before they index the list.
  return RunGame(args, "wait 2.5\nkey " + key + " tap\nwait 0.2\ndump\n", data.str());
}

TEST(StoredSettings, ARemappedBackKeyOpensTheExitPathAndTheOldOneDoesNothing) {
  // With Q at index 16 this is settings.key.back=16: the setting holds the key's index, not its
  // letter.
  const std::string back_on_q = "settings.key.back=" + std::to_string(kKeyQ);
  struct Case {
    std::vector<std::string> prefs;
    std::string key;
    bool exit_path;
  };
  // The second and third rows belong together: with back on Q, Q must work and Escape must not.
  // Without the third, a game that merely added Q as a second back key would pass.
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
    // An ASSERT leaves the whole test, so later rows do not run after a failure here; it also
    // keeps dumps[0] within range.
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(HasActive(dumps[0], "RateUs"), c.exit_path) << c.key << " " << c.prefs.size();
  }
}

}  // namespace

namespace {

// The width and height of a PNG file, from its header.
std::pair<int, int> PngSize(const std::string& path) {
  // A PNG opens with an 8-byte signature, then the length and type of the IHDR chunk (4 bytes
  // each), so the width starts at byte 16 and the height at byte 20. The signature is not checked.
  // A missing file or one under 24 bytes gives 0 by 0, which matches no expected size.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return {0, 0};
  unsigned char header[24] = {};
  const size_t n = std::fread(header, 1, sizeof header, f);
  std::fclose(f);
  if (n != sizeof header) return {0, 0};
  // PNG integers are stored high byte first. A width of 720 is the bytes 0, 0, 2, 208, and 2 * 256
  // + 208 = 720.
  auto be32 = [&](int at) {
    return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
  };
  return {be32(16), be32(20)};
}

// One shape is tall and one is wide, so swapped sides would show. Fullscreen is requested as well,
// and the picture must still have the size given by the window option.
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

namespace {

// What the settings screen changes, through the screen, in one run; then a new run of the game
// with the same data folder finds it applied.
struct SettingCase {
  const char* name;
  // Each line must end with a newline, the last one too, because the click that closes the screen
  // is appended directly after this text.
  std::string change;                  // script lines on the open settings screen
  // None of the cases passes a preference here, so whatever the second run shows came from the
  // data folder.
  std::vector<std::string> next_args;  // the second run
  std::string next_script;
  // Checks the second run.
  std::function<void(const GameRun&)> check;
};

// The result is null when the run has no such event, so the checks assert on it before they
// dereference it.
const JsonValue* Mix(const GameRun& run, const std::string& bus) {
  return run.First("mix", "bus", bus);
}

// Only the TEST_P below uses this fixture, and its instances run under the EverySetting prefix.
// The plain TESTs further down share the suite name but derive from testing::Test.
class SettingsScreen : public ::testing::TestWithParam<SettingCase> {};

TEST_P(SettingsScreen, ChangedThroughTheScreenAndAppliedAfterARestart) {
  const SettingCase& c = GetParam();
  TempDir data;
  const GameRun first =
      RunGame({"--headless", "--scene", "Mainmenu", "--ads", "offline"},
              "wait 2.5\nclick OpenSettings\n" + c.change + "click CloseSettings\nwait 0.1\ndump\n",
              data.str());
  ASSERT_EQ(first.exit_status, 0) << first.stderr_text << first.trace_text;
  const auto dumps = first.Events("dump");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_FALSE(HasActive(dumps[0], "Settings"));
  EXPECT_FALSE(HasActive(dumps[0], "RateUs")) << "Back leaves the screen, not the menu";
  // The same folder is the only link between the two runs.
  const GameRun next = RunGame(c.next_args, c.next_script, data.str());
  ASSERT_EQ(next.exit_status, 0) << next.stderr_text;
  // A failed ASSERT inside the check returns from the check alone, not from this test, so anything
  // added after this call would still run.
  c.check(next);
}

// Cases with an empty second script give a duration in seconds; the remapped key case has a script
// and gives none.
const std::vector<std::string> kMenuRun = {"--headless", "--scene",   "Mainmenu", "--ads",
                                           "offline",    "--seconds", "0.5"};

INSTANTIATE_TEST_SUITE_P(
    EverySetting, SettingsScreen,
    ::testing::Values(
        SettingCase{"master", "click MasterVolumeDown\nwait 0.02\nclick MasterVolumeDown\n",
                    kMenuRun, "",
                    [](const GameRun& run) {
                      ASSERT_NE(Mix(run, "master"), nullptr);
                      // Two clicks of 0.1 down from 1.0. The tolerance absorbs the rounding of
                      // decimal steps.
                      EXPECT_NEAR((*Mix(run, "master"))["value"].number, 0.8, 1e-6);
                    }},
        SettingCase{"music",
                    "click MusicVolumeDown\nwait 0.02\nclick MusicVolumeDown\nwait 0.02\nclick "
                    "MusicVolumeDown\n",
                    kMenuRun, "",
                    [](const GameRun& run) {
                      ASSERT_NE(Mix(run, "music"), nullptr);
                      // Music starts at 0.7, as the defaults case shows, so three clicks leave
                      // 0.4.
                      EXPECT_NEAR((*Mix(run, "music"))["value"].number, 0.4, 1e-6);
                    }},
        SettingCase{"effects", "click EffectsVolumeDown\n", kMenuRun, "",
                    [](const GameRun& run) {
                      ASSERT_NE(Mix(run, "effects"), nullptr);
                      EXPECT_NEAR((*Mix(run, "effects"))["value"].number, 0.9, 1e-6);
                    }},
        SettingCase{"quality", "click SetQuality 0\n", kMenuRun, "",
                    [](const GameRun& run) {
                      ASSERT_NE(run.First("quality"), nullptr);
                      EXPECT_EQ((*run.First("quality"))["level"].str(), "low");
                    }},
        SettingCase{"fullscreen",
                    "click SetFullscreen 1\n",
                    {"--offscreen", "--scene", "Mainmenu", "--ads", "offline", "--seconds", "0.2"},
                    "",
                    [](const GameRun& run) {
                      ASSERT_NE(run.First("window"), nullptr);
                      EXPECT_EQ((*run.First("window"))["mode"].str(), "fullscreen");
                    }},
        SettingCase{"left_handed",
                    "click SetLeftHanded 1\n",
                    {"--headless", "--scene", "MainScene", "--ads", "offline", "--seconds", "0.5"},
                    "",
                    [](const GameRun& run) {
                      ASSERT_NE(run.First("layout"), nullptr);
                      EXPECT_EQ((*run.First("layout"))["hand"].str(), "left");
                    }},
        SettingCase{"remapped_key",
                    "click ShowKeys\nclick RemapKey 11\nkey Q tap\nwait 0.1\nclick HideKeys\n",
                    {"--headless", "--scene", "Mainmenu", "--ads", "offline"},
                    "wait 2.5\nkey Escape tap\nwait 0.1\ndump\nkey Q tap\nwait 0.1\ndump\n",
                    [](const GameRun& run) {
                      // Escape is tried first on purpose: once Q has opened the exit path, a dump
                      // could no longer tell whether Escape did nothing.
                      const auto dumps = run.Events("dump");
                      ASSERT_EQ(dumps.size(), 2u);
                      EXPECT_FALSE(HasActive(dumps[0], "RateUs")) << "Escape is free now";
                      EXPECT_TRUE(HasActive(dumps[1], "RateUs")) << "Q is the back key";
                    }},
        SettingCase{"defaults",
                    "click MusicVolumeDown\nclick SetQuality 1\nclick SetLeftHanded 1\n"
                    "click ResetSettings\n",
                    {"--headless", "--scene", "MainScene", "--ads", "offline", "--seconds", "0.5"},
                    "",
                    [](const GameRun& run) {
                      ASSERT_NE(Mix(run, "music"), nullptr);
                      EXPECT_NEAR((*Mix(run, "music"))["value"].number, 0.7, 1e-6);
                      EXPECT_EQ((*run.First("quality"))["level"].str(), "high");
                      // The left_handed case finds a layout event in this same scene, so its
                      // absence here means the reset undid that setting.
                      EXPECT_EQ(run.First("layout"), nullptr);
                    }}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Progress is reset twice, once from the menu after AskReset and once on the level selection, and
// the single dump comes after both. The saved level is preset to 3 so that there is something to
// erase.
TEST(SettingsScreen, ProgressResetsLeaveTheSettingsAlone) {
  TempDir data;
  const GameRun run =
      RunGame({"--headless", "--scene", "Mainmenu", "--ads", "offline", "--pref", "SavedLevel=3"},
              "wait 2.5\nclick OpenSettings\nclick MusicVolumeDown\nclick SetLeftHanded 1\n"
              "click CloseSettings\nclick AskReset\nclick Reset\nload LevelSelection\nuntil-scene "
              "LevelSelection\n"
              "wait 1\nclick Reset\ndump\n",
              data.str());
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text << run.trace_text;
  // Held by value, so it does not depend on how long the list of events lives.
  const JsonValue prefs = run.Events("dump").back()["prefs"];
  EXPECT_EQ(prefs["SavedLevel"].number, 0);
  // Volumes are stored as whole percentages: 70 less one click of 10 is 60.
  EXPECT_EQ(prefs["settings.volume.music"].number, 60);
  EXPECT_EQ(prefs["settings.left_handed"].number, 1);
}

TEST(SettingsScreen, TheBackKeyClosesTheKeysPageThenTheScreen) {
  TempDir data;
  const GameRun run = RunGame({"--headless", "--scene", "Mainmenu", "--ads", "offline"},
                              "wait 2.5\nclick OpenSettings\nclick ShowKeys\nkey Escape tap\n"
                              "wait 0.1\ndump\nkey Escape tap\nwait 0.1\ndump\n",
                              data.str());
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_TRUE(HasActive(dumps[0], "SettingsMain"));
  EXPECT_FALSE(HasActive(dumps[0], "SettingsKeys"));
  EXPECT_FALSE(HasActive(dumps[1], "Settings"));
  // Each press undoes one level only; the second must not also reach the menu behind the screen.
  EXPECT_FALSE(HasActive(dumps[1], "RateUs"));
}

}  // namespace

namespace {

// The controls card comes with the first mission the player ever reads, with the player's
// keys, and not again.
TEST(ControlsCard, ShownWithTheFirstMissionOnlyWithTheCurrentKeys) {
  TempDir data;
  const std::string script = "wait 2.5\ndump\nclick StartOk\nwait 0.1\ndump\n";
  // Keys count from A = 0, so J is 9 and C is 2.
  const std::string creep_on_j = "settings.key.creep=9";  // J, swapped with attack
  const std::string attack_on_c = "settings.key.attack=2";
  const GameRun first = RunGame({"--headless", "--scene", "MainScene", "--ads", "offline", "--pref",
                                 creep_on_j, "--pref", attack_on_c},
                                script, data.str());
  ASSERT_EQ(first.exit_status, 0) << first.stderr_text;
  const auto dumps = first.Events("dump");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_TRUE(HasActive(dumps[0], "ControlsCard"));
  const std::string card = dumps[0]["texts"]["ControlsCardText"].str();
  EXPECT_NE(card.find("Attack C"), std::string::npos) << card;
  EXPECT_NE(card.find("Creep J"), std::string::npos) << card;
  EXPECT_FALSE(HasActive(dumps[1], "ControlsCard"));
  // This stored flag is what the second run, given no preferences of its own, finds in the shared
  // folder.
  EXPECT_EQ(dumps[1]["prefs"]["settings.controls_seen"].number, 1);

  const GameRun again = RunGame({"--headless", "--scene", "MainScene", "--ads", "offline"},
                                "wait 2.5\ndump\n", data.str());
  ASSERT_EQ(again.Events("dump").size(), 1u);
  // The mission text must be up; otherwise a missing card would prove nothing.
  EXPECT_TRUE(HasActive(again.Events("dump")[0], "Instruction"));
  EXPECT_FALSE(HasActive(again.Events("dump")[0], "ControlsCard"));
}

}  // namespace
