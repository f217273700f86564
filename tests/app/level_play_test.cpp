// Level play through the real binary: a level's start, the countdown and its text, the
// time-out and the fail / skip cycle over reloads, the ten levels of the catalogue, a damaged
// level number, and the interstitial that may come before play.
//
// A won level is played here by the built-in player (--autopilot); that the coins come exactly
// 1 s after the win is shown in-process in tests/scenes/main_scene_test.cpp, where the win
// can be raised at a known frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/prefs/preference_store.h"
#include "scenes/scene_catalogue.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

using testing_support::GameRun;
using testing_support::JsonValue;
using testing_support::RunGame;
using testing_support::TempDir;

// Has to match the binary's default step: no test here passes --step, and both the scripted waits
// and the expected frame numbers are worked out from this value.
constexpr double kStep = 1.0 / 60;

// A `wait` of exactly `frames` frames at the default step.
std::string WaitFrames(int frames) {
  char line[64];
  // One frame prints as "wait 0.016666667" and 30 frames as "wait 0.500000000". Nine decimals keep
  // the rounding error far below a frame even over thousands of frames.
  std::snprintf(line, sizeof line, "wait %.9f\n", frames * kStep);
  return line;
}

using testing_support::HasActive;
// Tests for the key and not its content, so a test can state that a text is absent from the dump
// altogether.
bool HasText(const JsonValue& dump, const std::string& name) {
  return dump["texts"].has(name);
}

std::string Text(const JsonValue& dump, const std::string& name) {
  return dump["texts"][name].str();
}

// Names are dotted, class first, as in "GameManager.skip".
int Static(const JsonValue& dump, const std::string& name) {
  return dump["statics"][name].integer();
}

// The position of the active character (the one object tagged "Player").
std::vector<double> PlayerPosition(const JsonValue& dump) {
  for (const JsonValue& t : dump["tagged"].array) {
    if (t["tag"].str() == "Player") {
      return {t["pos"][0].number, t["pos"][1].number, t["pos"][2].number};
    }
  }
  // An empty result means no object carried the tag. ExpectAt reports that through its size check.
  return {};
}

// Works on ad and pref events as well as dumps, which lets a test check that two different events
// fell in the same frame.
int Frame(const JsonValue& e) {
  return e["frame"].integer();
}

// How many counted frames (frames that decrement the timer) a level of `limit` seconds runs
// at 60 frames a second before the frame that times out: the countdown subtracts the float
// frame length while more than 1 s is left.
int CountedFrames(float limit) {
  // The sum is done in float, one subtraction at a time, because the rounding builds up as it does
  // in the game. A closed formula in double could differ by a frame around the 1 s limit.
  const float dt = static_cast<float>(kStep);
  float t = limit;
  int n = 0;
  // A limit of 180 gives 10740 passes, 179 s at 60 frames each. A limit of 1 s or less gives none.
  while (t > 1.0f) {
    t -= dt;
    ++n;
  }
  return n;
}

// Where the level scene, built in-process, puts its start points and its characters.
struct ScenePlaces {
  // The index is the level number, so the order of filling matters.
  std::vector<std::vector<double>> start_points;  // PlayerCol0..PlayerCol9
  std::vector<double> character;                  // Player0 as placed by the scene
};
// Loads MainScene in this process and reads the positions from it, so the tests compare the binary
// with the scene's own data and hold no copied coordinates. If the scene does not load, or one of
// the start points is missing, the result is empty and the callers' size checks fail.
ScenePlaces ReadScenePlaces() {
  engine::Engine e;
  auto prefs = engine::PreferenceStore::OpenInMemory();
  // The engine gets a plain pointer; the local variable keeps ownership, so the store has to stay
  // alive while the scene uses it.
  e.services().prefs = prefs.get();
  scenes::RegisterScenes(e);
  ScenePlaces places;
  if (!e.LoadNow("MainScene")) return places;
  auto find = [&](const std::string& name) {
    engine::SceneObject* found = nullptr;
    // The visit goes through the whole scene, and the test on found keeps the first object of that
    // name when several share it.
    e.scene()->VisitAll([&](engine::SceneObject& o) {
      if (!found && o.name() == name) found = &o;
    });
    return found;
  };
  auto place = [](const engine::SceneObject* o) {
    const glm::vec3 p = o->position();
    return std::vector<double>{p.x, p.y, p.z};
  };
  for (int i = 0; i < 10; ++i) {
    const engine::SceneObject* col = find("PlayerCol" + std::to_string(i));
    if (col == nullptr) return {};
    places.start_points.push_back(place(col));
  }
  // Without a Player0 the character stays empty, which the size checks of the callers catch.
  if (const engine::SceneObject* player = find("Player0")) places.character = place(player);
  // Unloads while the store still exists: prefs was declared after the engine, so it is destroyed
  // before it.
  e.UnloadScene();
  return places;
}

// The dump rounds to 4 decimals; heights may settle onto the ground.
void ExpectAt(const std::vector<double>& actual, const std::vector<double>& expected) {
  // The sizes are checked before any element is read. A failed ASSERT leaves only this helper; the
  // calling test carries on.
  ASSERT_EQ(actual.size(), 3u);
  ASSERT_EQ(expected.size(), 3u);
  EXPECT_NEAR(actual[0], expected[0], 1e-3);
  EXPECT_NEAR(actual[1], expected[1], 0.5);
  EXPECT_NEAR(actual[2], expected[2], 1e-3);
}

// Measures on the ground plane, x and z, and leaves height out. Points that differ by 3 in x and 4
// in z are 5 apart, whatever their y.
double PlanDistance(const std::vector<double>& a, const std::vector<double>& b) {
  return std::hypot(a[0] - b[0], a[2] - b[2]);
}

// Each call gets a new, empty data folder, so no preference from an earlier run can reach this
// one. The extra arguments follow the fixed ones, and the folder lasts until the game has ended.
GameRun RunLevel(const std::vector<std::string>& extra, const std::string& script) {
  TempDir data;
  std::vector<std::string> args = {"--headless", "--scene", "MainScene"};
  args.insert(args.end(), extra.begin(), extra.end());
  return RunGame(args, script, data.str());
}

// Also the text expected when a level number out of range falls back to level 0.
const std::string kLevel0Objective = "Attack the 2 Anky and Kill them";

TEST(LevelPlay, AFirstRunPlaysLevelZeroHidesTheHudAndOpensTheInstructionPanel) {
  const std::string script =
      "wait 0.2\n"  // 12 frames: still shown
      "dump\n" +
      WaitFrames(1) +  // frame 13: 0.2 s after the start in frame 1
      "dump\n"
      "until-active Instruction 5\n"
      "dump\n"
      "wait 10\n"
      "dump\n"
      "click StartOk\n" +
      WaitFrames(1) +
      "dump\n"
      "quit\n";
  const GameRun run = RunLevel({"--ads", "offline"}, script);
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text << run.trace_text;
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 5u);

  const JsonValue& before = dumps[0];
  EXPECT_EQ(Frame(before), 12);
  for (const char* o : {"Maincanvas", "Minimap", "PlayerCam"}) {
    EXPECT_TRUE(HasActive(before, o)) << o;
  }
  // The controls wait for the card's OK: nothing moves the character before it.
  for (const char* o : {"PlayerControl", "camButton"}) EXPECT_FALSE(HasActive(before, o)) << o;
  EXPECT_EQ(Text(before, "score"), "0");
  EXPECT_FALSE(HasActive(before, "Instruction"));

  const JsonValue& hidden = dumps[1];
  EXPECT_EQ(Frame(hidden), 13);
  EXPECT_NEAR(hidden["t"].number, 0.2 + kStep, 1e-4);
  for (const char* o : {"Maincanvas", "Minimap", "PlayerControl", "camButton"}) {
    EXPECT_FALSE(HasActive(hidden, o)) << o;
  }
  EXPECT_TRUE(HasActive(hidden, "PlayerCam"));
  EXPECT_FALSE(HasActive(hidden, "Instruction"));

  const JsonValue& instruction = dumps[2];
  EXPECT_EQ(Frame(instruction), 121) << "2 s after the start in frame 1";
  EXPECT_NEAR(instruction["t"].number, 2.0 + kStep, 1e-4);
  EXPECT_TRUE(HasActive(instruction, "Instruction"));
  EXPECT_EQ(Text(instruction, "Ins_text"), kLevel0Objective);
  EXPECT_TRUE(instruction["prefs"].object.empty()) << "a first run has no keys and writes none";
  ExpectAt(PlayerPosition(instruction), ReadScenePlaces().character);

  // Ten seconds on the panel move nothing: the first counted frame shows 180 s less one frame.
  EXPECT_TRUE(HasActive(dumps[3], "Instruction"));
  EXPECT_FALSE(HasText(dumps[3], "Timer"));
  const JsonValue& playing = dumps[4];
  EXPECT_FALSE(HasActive(playing, "Instruction"));
  for (const char* o : {"Maincanvas", "Minimap", "PlayerControl", "camButton", "PlayerCam",
                        "Player_Buttons0", "Player_Buttons1"}) {
    EXPECT_TRUE(HasActive(playing, o)) << o;
  }
  EXPECT_FALSE(HasActive(playing, "Player_Buttons2"));
  EXPECT_EQ(Text(playing, "Timer"), " 02 : 59");
  EXPECT_EQ(Text(playing, "score"), "0");
  EXPECT_EQ(playing["fills"]["playerLife"].number, 1.0);
}

TEST(LevelPlay, TheTimerTextFollowsTheCountdownThroughItsListedValues) {
  // Counted frames after StartOk at which the time left is 125.4, 70.5, 10.5 and 9.5 s, and
  // the last counted frame (just under 1 s).
  struct Sample {
    int frame;
    const char* text;
  };
  // Computed and not written out, since float rounding decides which frame is the last to be
  // counted.
  const int last = CountedFrames(180.0f);
  // The middle samples lie near the half second, so small rounding errors in the countdown cannot
  // move them into the next second. Frame 3276, for example, is 54.6 s in and leaves 125.4 s,
  // shown as 02 : 05.
  const std::vector<Sample> samples = {{1, " 02 : 59"},     {3276, " 02 : 05"},
                                       {6570, " 01 : 10"},  {10170, " 00 : 10"},
                                       {10230, " 00 : 09"}, {last, " 00 : 00"}};
  std::string script = "until-active Instruction 5\nclick StartOk\n";
  int at = 0;
  for (const Sample& s : samples) {
    // Sample frames count from StartOk while a wait counts from the previous dump, so only the
    // difference is waited: 1 frame, then 3275. The samples must therefore be in rising order.
    script += WaitFrames(s.frame - at) + "dump\n";
    at = s.frame;
  }
  script += "quit\n";
  const GameRun run = RunLevel({"--ads", "offline"}, script);
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    EXPECT_EQ(Text(dumps[i], "Timer"), samples[i].text) << "counted frame " << samples[i].frame;
    EXPECT_TRUE(HasActive(dumps[i], "PlayerCam")) << "still playing";
  }
}

TEST(LevelPlay, ATimeOutFailsInTheFrameThatStartsBelowOneSecondAndOpensTheFailPanel) {
  const int counted = CountedFrames(180.0f);
  ASSERT_EQ(counted, 10740);
  const std::string script =
      "until-active Instruction 5\n"
      "dump\n"
      "click StartOk\n" +
      WaitFrames(counted) + "dump\n" + WaitFrames(1) + "dump\n" + WaitFrames(59) + "dump\n" +
      WaitFrames(1) + "dump\nquit\n";
  const GameRun run = RunLevel({"--ads", "offline"}, script);
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 5u);
  const int start = Frame(dumps[0]);

  const JsonValue& last_counted = dumps[1];
  EXPECT_EQ(Frame(last_counted), start + counted);
  EXPECT_EQ(Text(last_counted, "Timer"), " 00 : 00");
  for (const char* o : {"PlayerCam", "PlayerControl", "Minimap", "Player_Buttons0",
                        "Player_Buttons1", "Maincanvas"}) {
    EXPECT_TRUE(HasActive(last_counted, o)) << o;
  }
  EXPECT_FALSE(HasActive(last_counted, "RotateCamera0"));
  EXPECT_EQ(Static(last_counted, "GameManager.skip"), 0);

  const JsonValue& timed_out = dumps[2];
  EXPECT_EQ(Frame(timed_out), start + counted + 1);
  for (const char* o :
       {"PlayerCam", "PlayerControl", "Minimap", "Player_Buttons0", "Player_Buttons1"}) {
    EXPECT_FALSE(HasActive(timed_out, o)) << o;
  }
  EXPECT_TRUE(HasActive(timed_out, "RotateCamera0"));
  EXPECT_FALSE(HasActive(timed_out, "RotateCamera1"));
  EXPECT_TRUE(HasActive(timed_out, "Maincanvas")) << "put away by its animation, not hidden";
  EXPECT_EQ(Text(timed_out, "Timer"), " 00 : 00");
  EXPECT_FALSE(HasActive(timed_out, "Fail"));
  EXPECT_EQ(Static(timed_out, "GameManager.skip"), 1);

  EXPECT_FALSE(HasActive(dumps[3], "Fail"));
  EXPECT_FALSE(HasActive(dumps[3], "MrecPanel"));
  const JsonValue& panel = dumps[4];
  EXPECT_EQ(Frame(panel), Frame(timed_out) + 60);
  EXPECT_TRUE(HasActive(panel, "Fail"));
  // The medium rectangle is asked for; offline it has no ad, so no empty backdrop comes up.
  EXPECT_FALSE(HasActive(panel, "MrecPanel"));
  EXPECT_FALSE(HasActive(panel, "Skip"));
  EXPECT_TRUE(panel["prefs"].object.empty()) << "a lost level writes nothing";

  // The medium rectangle goes up with the panel, 1 s after the time-out.
  const JsonValue* mrec = nullptr;
  const auto ad_events = run.Events("ad");
  for (const JsonValue& e : ad_events) {
    if (e["format"].str() == "mrec" && e["op"].str() == "show") mrec = &e;
  }
  ASSERT_NE(mrec, nullptr);
  EXPECT_EQ(Frame(*mrec), Frame(timed_out) + 60);
  EXPECT_NEAR((*mrec)["t"].number - timed_out["t"].number, 1.0, 1e-6);
}

TEST(LevelPlay, ThreeTimeOutsInARowOfferTheSkipAndTheFourthShowsTheFailPanel) {
  std::string script;
  for (int run = 0; run < 4; ++run) {
    script +=
        "until-active Instruction 5\n"
        "click StartOk\n"
        // The end-of-level camera comes at the time-out, the panel a second later.
        "until-active RotateCamera0 250\n"
        "wait 1.1\n"
        "dump\n";
    if (run < 3) script += "load MainScene\n";
  }
  script += "quit\n";
  const GameRun run = RunLevel({"--ads", "offline"}, script);
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 4u);
  EXPECT_EQ(run.Events("scene").size(), 4u);
  const char* shown[] = {"Fail", "Fail", "Skip", "Fail"};
  const int skip[] = {1, 2, 0, 1};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE("time-out " + std::to_string(i + 1));
    const std::string panel = shown[i];
    EXPECT_TRUE(HasActive(dumps[i], panel));
    EXPECT_FALSE(HasActive(dumps[i], panel == "Fail" ? "Skip" : "Fail"));
    EXPECT_EQ(Static(dumps[i], "GameManager.skip"), skip[i]);
  }
}

TEST(LevelPlay, EachLevelStartsWithItsOwnTimeLimitStartPointAndObjective) {
  struct Row {
    int level;
    const char* first_timer;  // the time limit less one frame
    const char* objective;
  };
  // Each timer text is the limit less one frame, with the fraction dropped. Level 6 has 210 s:
  // 209.98 s left reads 03 : 29.
  const Row rows[] = {
      {0, " 02 : 59", "Attack the 2 Anky and Kill them"},
      {1, " 02 : 59", "Attack the 3 Comps that are visible on the map and Kill them All"},
      {2, " 02 : 59", "Attack the All Dimes that are visible on the map and Kill them All"},
      {3, " 02 : 59", "Attack the All Dile that are visible on the map and Kill them All"},
      {4, " 03 : 59",
       "Attack the All Raptors and Pterous that are visible on the map and Kill them All"},
      {5, " 02 : 59",
       "Attack the 2 Anky and 1 Comps that are visible on the map and Kill them All"},
      {6, " 03 : 29", "Attack the All Dimes that are visible on the map and Kill them All"},
      {7, " 03 : 59",
       "Attack the All Ovik and Pterous that are visible on the map and Kill them All"},
      {8, " 03 : 59",
       "Attack the All Raptors and Trics that are visible on the map and Kill them All"},
      {9, " 04 : 59",
       "Attack the All Dimes and Pterous that are visible on the map and Kill them All"},
  };
  const ScenePlaces places = ReadScenePlaces();
  ASSERT_EQ(places.start_points.size(), 10u);
  ASSERT_EQ(places.character.size(), 3u);
  const std::string script =
      "until-active Instruction 5\n"
      "dump\n"
      "click StartOk\n" +
      WaitFrames(1) + "dump\nquit\n";
  // Collects the positions of the levels already run, so each new level is compared with all those
  // before it.
  std::vector<std::vector<double>> positions;
  for (const Row& row : rows) {
    SCOPED_TRACE("level " + std::to_string(row.level));
    const GameRun run =
        RunLevel({"--ads", "offline", "--pref", "Level=" + std::to_string(row.level)}, script);
    ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
    const auto dumps = run.Events("dump");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(Text(dumps[0], "Ins_text"), row.objective);
    EXPECT_EQ(Text(dumps[1], "Timer"), row.first_timer);
    const std::vector<double> pos = PlayerPosition(dumps[0]);
    if (row.level == 0) {
      ExpectAt(pos, places.character);  // level 0 keeps the scene's position
    } else {
      // Level n starts at PlayerCol n. PlayerCol0 is not compared, since level 0 takes the branch
      // above.
      ExpectAt(pos, places.start_points[static_cast<size_t>(row.level)]);
    }
    for (const auto& other : positions) {
      EXPECT_GT(PlanDistance(pos, other), 1.0) << "every level has its own start point";
    }
    positions.push_back(pos);
    // Starting a level leaves the stored number unchanged.
    EXPECT_EQ(dumps[0]["prefs"]["Level"].integer(), row.level);
  }
}

TEST(LevelPlay, ALevelNumberOutsideZeroToNinePlaysLevelZero) {
  const std::string script =
      "until-active Instruction 5\n"
      "dump\n"
      "click StartOk\n" +
      WaitFrames(1) + "dump\nquit\n";
  // Read once before the loop, as it builds the whole scene and the answer is the same for each
  // bad value.
  const std::vector<double> level0 = ReadScenePlaces().character;
  // The nearest values on both sides of the valid range, then the two ends of int.
  for (const char* bad : {"10", "-1", "2147483647", "-2147483648"}) {
    SCOPED_TRACE(bad);
    const GameRun run =
        RunLevel({"--ads", "offline", "--pref", std::string("Level=") + bad}, script);
    ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
    const auto dumps = run.Events("dump");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(Text(dumps[0], "Ins_text"), kLevel0Objective);
    ExpectAt(PlayerPosition(dumps[0]), level0);
    EXPECT_EQ(Text(dumps[1], "Timer"), " 02 : 59");
    EXPECT_EQ(dumps[1]["prefs"]["Level"].integer(), std::stoi(bad)) << "left as it was";
  }
}

TEST(LevelPlay, AWonLevelBanksSixHundredCoinsOnceAndTheHudShowsThem) {
  const std::string script =
      "until-active Success 120\n"
      "dump\n"
      "quit\n";
  const GameRun run =
      RunLevel({"--ads", "offline", "--autopilot", "--pref", "TotalScore=1000"}, script);
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 1u);
  std::vector<int> written;
  const JsonValue* banked = nullptr;
  const auto prefs = run.Events("pref");
  for (const JsonValue& e : prefs) {
    if (e["key"].str() != "TotalScore") continue;
    written.push_back(e["value"].integer());
    banked = &e;
  }
  EXPECT_EQ(written, std::vector<int>({1000, 1600})) << "the --pref write, then the win once";
  ASSERT_NE(banked, nullptr);
  // The panel, the balance on the HUD and the medium rectangle come in the frame of the write.
  const JsonValue& panel = dumps[0];
  EXPECT_EQ(Frame(panel), Frame(*banked));
  EXPECT_EQ(Text(panel, "score"), "1600");
  EXPECT_EQ(panel["prefs"]["TotalScore"].integer(), 1600);
  int mrec_shown_at = -1;
  for (const JsonValue& e : run.Events("ad")) {
    if (e["format"].str() == "mrec" && e["op"].str() == "show") mrec_shown_at = Frame(e);
  }
  EXPECT_EQ(mrec_shown_at, Frame(panel));
  EXPECT_FALSE(HasActive(panel, "MrecPanel")) << "offline the medium rectangle has no ad";
  EXPECT_FALSE(HasActive(panel, "Fail"));
  EXPECT_FALSE(panel["prefs"].has("Level")) << "the next level is unlocked by Next, not here";
  EXPECT_FALSE(panel["prefs"].has("SavedLevel"));
}

TEST(LevelPlay, AReadyInterstitialComesBeforePlayAndPlayBeginsWhenItCloses) {
  // Online, the interstitial asked for at the start has loaded 1 s later.
  const std::string script =
      "until-active Instruction 5\n"
      "click StartOk\n" +
      WaitFrames(30) +
      "dump\n"
      "ad close\n" +
      WaitFrames(1) + "dump\nquit\n";
  const GameRun run = RunLevel({"--ads", "online"}, script);
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 2u);
  bool shown = false;
  for (const JsonValue& e : run.Events("ad")) {
    shown = shown || (e["format"].str() == "interstitial" && e["op"].str() == "show");
  }
  EXPECT_TRUE(shown);
  // StartOk was pressed 30 frames ago, but with the ad up the panel stays open and the HUD stays
  // hidden.
  const JsonValue& waiting = dumps[0];
  EXPECT_EQ(Static(waiting, "GameManager.d"), 1);
  EXPECT_TRUE(HasActive(waiting, "Instruction"));
  EXPECT_FALSE(HasActive(waiting, "Maincanvas"));
  const JsonValue& playing = dumps[1];
  EXPECT_EQ(Static(playing, "GameManager.d"), 0);
  EXPECT_FALSE(HasActive(playing, "Instruction"));
  EXPECT_TRUE(HasActive(playing, "Maincanvas"));
  EXPECT_EQ(Text(playing, "Timer"), " 02 : 59") << "30 frames behind the ad counted nothing";
}

TEST(LevelPlay, OfflineLoadsAreRetriedWithACappedBackoffAndNothingBlocksPlay) {
  // With an empty script, --seconds ends the run. The seven gaps add up to 190 s and the seven
  // failures take 1 s each, so the eighth load comes after about 197 s, well inside 400.
  const GameRun run = RunLevel({"--ads", "offline", "--seconds", "400"}, "");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  for (const char* format : {"interstitial", "rewarded"}) {
    SCOPED_TRACE(format);
    std::vector<double> loads;
    std::vector<double> failures;
    for (const JsonValue& e : run.Events("ad")) {
      // Each format is followed separately, as each has its own series of retries.
      if (e["format"].str() != format) continue;
      if (e["op"].str() == "load") loads.push_back(e["t"].number);
      if (e["op"].str() == "load_failed") failures.push_back(e["t"].number);
    }
    // The wait doubles after each failure up to 64 s, and the second 64 shows that it stops
    // growing there.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    ASSERT_GE(failures.size(), 7u);
    // One more load than failures, because the last gap, at i = 6, reads loads[7].
    ASSERT_GE(loads.size(), 8u);
    for (size_t i = 0; i < 7; ++i) {
      // Pairs load i with failure i, which holds as long as a format has no second load under way
      // before the first has failed.
      EXPECT_NEAR(failures[i] - loads[i], 1.0, 1e-6) << "the network's latency";
      // The retry is timed on the scene clock, which the ad events (delivered first in the
      // frame) see one frame behind: the gap reads up to one frame short.
      const double gap = loads[i + 1] - failures[i];
      // For the first retry the gap may lie between 1.9833 s and 2 s; the extra 1e-6 allows for
      // rounding.
      EXPECT_GE(gap, expected[i] - kStep - 1e-6) << i;
      EXPECT_LE(gap, expected[i] + 1e-6) << i;
    }
  }
}

}  // namespace
