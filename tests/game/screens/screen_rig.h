// A rig for the front-end controllers on scenes built by hand: an engine with an in-memory
// preference store, the fake ad SDK, silent audio, input and a headless platform, all traced to
// a file the test reads back. The scene names the screens lead to are registered as empty
// scenes, so a test sees where a screen went by the running scene's name.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/identity.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/controls.h"
#include "game/ads/mrec_placement.h"
#include "game/game_identity.h"
#include "game/level/game_manager.h"
#include "game/screens/in_app_purchase.h"
#include "game/screens/level_selection.h"
#include "game/screens/mainmenu.h"
#include "game/screens/splash_screen.h"
#include "support/fake_ad_sdk.h"
#include "support/json_value.h"
#include "support/temp_dir.h"

namespace screens_test {

inline const std::string kUnitA = "a1b2c3d4e5f60718";
inline const std::string kUnitB = "b2c3d4e5f6071829";
inline const std::string kBanner = "c3d4e5f60718293a";
inline const std::string kRewarded = "d4e5f60718293a4b";
inline const std::string kMrec = "e5f60718293a4b5c";

class ScreenRig : public ::testing::Test {
 protected:
  static constexpr double kStep = 1.0 / 60;

  void SetUp() override {
    // The statics outlive scenes, and so tests: every test starts as the app does.
    engine::SetIdentity(game::GameIdentity());
    game::SplashScreen::a = 0;
    game::Mainmenu::a = 0;
    game::InAppurchase::count = 0;
    game::InAppurchase::b = 0;
    game::LevelSelection::c = 0;
    game::LevelSelection::levelcount = 0;
    game::GameManager::skip = 0;
    game::MrecPlacement::ForgetFilledViews();
    trace_path_ = (dir_.path() / "trace.jsonl").string();
    std::string error;
    ASSERT_TRUE(e_.trace().Open(trace_path_, &error)) << error;
    prefs_ = engine::PreferenceStore::OpenInMemory(&e_.trace());
    audio_ = std::make_unique<engine::Audio>(backend_, &e_.trace());
    platform_ = std::make_unique<engine::Platform>(e_, dir_.path(), false);
    engine::Services& s = e_.services();
    s.prefs = prefs_.get();
    s.ads = &ads_;
    s.audio = audio_.get();
    s.input = &input_;
    s.platform = platform_.get();
    e_.AddModule(&input_);
    for (const char* name :
         {"Splash", "Mainmenu", "InAppurchase", "LevelSelection", "Loading", "MainScene"}) {
      e_.registry().Register(name, [](engine::Scene&) {});
    }
  }
  void TearDown() override { e_.UnloadScene(); }

  // Builds the screen under test as the scene "T" and loads it (nothing runs yet).
  void Load(std::function<void(engine::Scene&)> build) {
    e_.registry().Register("T", std::move(build));
    ASSERT_TRUE(e_.LoadNow("T"));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e_.RunFrame(kStep);
  }
  // Frames until `seconds` of game time have passed since the run began.
  void RunUntil(double seconds) {
    while (e_.clock().unscaled_time() + kStep * 0.5 < seconds) e_.RunFrame(kStep);
  }
  // Frames until `done` holds; the game time then, or nullopt after `limit` seconds.
  std::optional<double> TimeWhen(const std::function<bool()>& done, double limit = 30.0) {
    while (e_.clock().unscaled_time() < limit) {
      e_.RunFrame(kStep);
      if (done()) return e_.clock().unscaled_time();
    }
    return std::nullopt;
  }
  std::string SceneName() const { return e_.scene() ? e_.scene()->name() : ""; }

  // Clicks the active, interactable button bound to `op` as the player would; false when
  // there is none.
  bool Click(const std::string& op, std::optional<int> argument = std::nullopt) {
    engine::Button* b = engine::FindClickableButton(*e_.scene(), op, argument);
    return b != nullptr && b->Click();
  }
  bool Clickable(const std::string& op) const {
    return engine::FindClickableButton(*e_.scene(), op) != nullptr;
  }

  // The trace so far, one event a line.
  std::vector<testing_support::JsonValue> Trace(const std::string& ev = "") const {
    std::vector<testing_support::JsonValue> events;
    std::ifstream in(trace_path_);
    std::string line;
    while (std::getline(in, line)) {
      auto v = testing_support::ParseJson(line);
      if (v && (ev.empty() || (*v)["ev"].str() == ev)) events.push_back(*v);
    }
    return events;
  }
  std::vector<std::string> Urls() const {
    std::vector<std::string> urls;
    for (const auto& v : Trace("url")) urls.push_back(v["url"].str());
    return urls;
  }

  testing_support::TempDir dir_;
  std::string trace_path_;
  engine::Engine e_;
  std::unique_ptr<engine::PreferenceStore> prefs_;
  engine::FakeAdSdk ads_;
  engine::SilentAudioBackend backend_;
  std::unique_ptr<engine::Audio> audio_;
  engine::Input input_;
  std::unique_ptr<engine::Platform> platform_;
};

}  // namespace screens_test
