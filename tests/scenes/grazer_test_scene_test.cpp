// "GrazerTest" as the game builds it: in-process (the zebra runs through the lake, the man runs
// into the church and fails the level, the on-screen buttons reach PlayerButton) and through
// the binary with a script (the fail panel; eating first wins instead).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation_system.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/controls.h"
#include "game/creatures/civilian.h"
#include "game/creatures/grazer_collision.h"
#include "game/level/game_manager.h"
#include "game/player/player_button.h"
#include "game/player/player_collision.h"
#include "game/screens/in_app_purchase.h"
#include "scenes/grazer_test_scene.h"
#include "scenes/scene_catalogue.h"
#include "support/fake_ad_sdk.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

using engine::SceneObject;
using game::GameManager;
using L = scenes::GrazerTestLayout;
constexpr double kStep = 1.0 / 60;

class GrazerField : public ::testing::Test {
 protected:
  // The level reads statics that outlive a scene, so they go back to zero first. The store and the
  // ad SDK are handed over before the load, because the scene is built inside LoadNow.
  void SetUp() override {
    GameManager::skip = 0;
    GameManager::d = 0;
    game::InAppurchase::count = 0;
    e_.services().prefs = prefs_.get();
    e_.services().ads = &ads_;
    scenes::RegisterScenes(e_);
    ASSERT_TRUE(e_.LoadNow(scenes::kGrazerTestSceneName));
    gm_ = e_.scene()->FindFirst<GameManager>();
    ASSERT_NE(gm_, nullptr);
  }
  // Members are destroyed in reverse order, so prefs_ goes before e_. Unloading here ends the
  // scene while its store still exists.
  void TearDown() override { e_.UnloadScene(); }

  // For objects that must be there, since the result is dereferenced. Where absence is the
  // expected outcome, the tests call Scene::Find themselves and compare with null.
  SceneObject& Find(const std::string& name) {
    SceneObject* o = e_.scene()->Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  void Seconds(double s) {
    // The added half rounds to the nearest frame, so a quotient that lands just under a whole
    // number loses none: 0.55 s gives 33 frames and 2.1 s gives 126.
    for (int i = 0; i < static_cast<int>(s / kStep + 0.5); ++i) e_.RunFrame(kStep);
  }

  // Before the engine: the scene, which goes with the engine, still talks to it.
  engine::FakeAdSdk ads_;
  engine::Engine e_;
  std::unique_ptr<engine::PreferenceStore> prefs_ = engine::PreferenceStore::OpenInMemory();
  GameManager* gm_ = nullptr;
};

TEST_F(GrazerField, HasItsPartsInPlace) {
  Seconds(0.1);
  EXPECT_TRUE(e_.scene()->System<engine::NavigationSystem>().built());
  SceneObject& zebra = Find("Zebra");
  auto* grazer = zebra.Get<game::ZebraCollision>();
  ASSERT_NE(grazer, nullptr);
  EXPECT_TRUE(grazer->_agent->on_nav_mesh());
  EXPECT_EQ(grazer->m_animator->GetBool("isEating"), true);
  EXPECT_EQ(grazer->m_animator->GetBool("isIdle"), false);
  auto* man = Find("Civilian_Male").Get<game::Civilian_Male>();
  ASSERT_NE(man, nullptr);
  EXPECT_EQ(man->Game.get(), gm_);
  EXPECT_EQ(Find("Church").tag(), "Church");
  EXPECT_EQ(Find("Lake").tag(), "WaterTrigger");
  auto* player = e_.scene()->FindFirst<game::PlayerCollision>();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(&player->object(), &Find("Player0"));
  EXPECT_TRUE(player->isRunFast && player->isRunFast1 && player->isEating);
}

TEST_F(GrazerField, TheZebraRunsWestThroughTheLakeChangingGait) {
  SceneObject& zebra = Find("Zebra");
  engine::Animator& animator = *zebra.Get<engine::Animator>();
  const float start_x = zebra.position().x;
  bool jumped = false, galloped_after = false;
  // The order matters: a gallop counts only once the jump flag has been seen, so the gallop before
  // the lake cannot end the loop. It stops in the first frame that completes the sequence, or
  // after ten simulated seconds.
  for (int frame = 0; frame < 60 * 10 && !galloped_after; ++frame) {
    e_.RunFrame(kStep);
    if (animator.GetBool("isJump")) jumped = true;
    if (jumped && animator.GetBool("isGallop")) galloped_after = true;
  }
  EXPECT_TRUE(jumped) << "never waded into the lake";
  EXPECT_TRUE(galloped_after) << "never came out of it";
  // The lake's centre less half its width is its western edge, so the zebra has to be wholly past
  // the water, not just galloping again.
  EXPECT_LT(zebra.position().x, L::kLake.x - L::kLakeWidth * 0.5f);
  EXPECT_LT(zebra.position().x, start_x);
}

TEST_F(GrazerField, TheManRunsIntoTheChurchAndFailsTheLevel) {
  int frames = 0;
  // Nobody confirms the instruction panel here: the man runs and the level fails without the
  // player doing anything. The limit of 600 frames turns a man who gets stuck into a failed
  // assertion instead of an endless loop.
  while (!gm_->fail_canvas && frames < 60 * 10) {
    e_.RunFrame(kStep);
    ++frames;
  }
  ASSERT_TRUE(gm_->fail_canvas) << "the man never reached the church";
  EXPECT_FALSE(gm_->timecheck);
  EXPECT_EQ(GameManager::skip, 1);
  const glm::vec3 man = Find("Civilian_Male").position();
  // kChurch is a point on the ground plan, so its y is the world's z. The man must be no more than
  // one metre short of the church's near side.
  EXPECT_GT(man.z, L::kChurch.y - L::kChurchSize * 0.5f - 1.0f);
  Seconds(0.55);
  EXPECT_TRUE(Find("Player0").FindChild("RotateCamera")->active_self());
  EXPECT_FALSE(gm_->PlayerCam->active_self());
  EXPECT_EQ(gm_->camButton->Get<engine::Animator>()->current_state(), "Cam1");
  // With the 33 frames above, these 30 make 63, just past the second that a failed level waits
  // before its panel opens.
  Seconds(0.5);
  EXPECT_TRUE(gm_->Fail->active_self());
}

TEST_F(GrazerField, TheOnScreenButtonsReachThePlayerButton) {
  Seconds(2.1);  // the instruction panel is up
  ASSERT_TRUE(engine::FindClickableButton(*e_.scene(), "StartOk") != nullptr);
  engine::FindClickableButton(*e_.scene(), "StartOk")->Click();
  Seconds(0.1);
  auto* buttons = e_.scene()->FindFirst<game::PlayerButton>();
  engine::HoldButton* attack = engine::FindHoldButtonByPress(*e_.scene(), "Start_Attack");
  ASSERT_NE(attack, nullptr);
  attack->Press();
  EXPECT_TRUE(buttons->isAttack);
  // Press and release are separate operations, so each is looked up by its own name, even where
  // one button carries both.
  engine::FindHoldButtonByRelease(*e_.scene(), "Stop_Attack")->Release();
  EXPECT_FALSE(buttons->isAttack);
  // The eat group is up once play has begun; eating the zebra wins level 0 at once.
  engine::Button* eat = engine::FindClickableButton(*e_.scene(), "Eating");
  ASSERT_NE(eat, nullptr);
  eat->Click();
  EXPECT_TRUE(gm_->success_canvas);
  EXPECT_TRUE(Find("Carcass0").active_self());
  // Scene::Find gives null for an object that is hidden, which is why the checking helper is not
  // used here.
  EXPECT_EQ(e_.scene()->Find("Zebra"), nullptr) << "the zebra is hidden";
  Seconds(1.1);
  EXPECT_TRUE(gm_->Success->active_self());
  EXPECT_EQ(prefs_->GetInt("TotalScore"), 600);
  // The man reaching the church later does not turn the won level into a lost one.
  Seconds(8.0);
  // By now 11.3 s have been simulated (2.1 + 0.1 + 1.1 + 8), more than the ten seconds in which
  // the man has to reach the church in the failing test.
  EXPECT_FALSE(gm_->fail_canvas);
  EXPECT_FALSE(gm_->Fail->active_self());
}

// Through the binary, as a person would play it.
std::vector<std::string> ActiveAt(const testing_support::GameRun& run, size_t dump) {
  std::vector<std::string> names;
  const auto dumps = run.Events("dump");
  // A run with too few dumps gives an empty list, in which no name is found. A check that a name
  // is absent therefore needs a check beside it that finds a name in the same dump or a later one.
  if (dump >= dumps.size()) return names;
  for (const auto& v : dumps[dump]["active"].array) names.push_back(v.str());
  return names;
}
bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(GrazerTestScene, LeftAloneTheManFailsTheLevel) {
  testing_support::TempDir data;
  const auto run = testing_support::RunGame(
      {"--headless", "--ads", "nofill", "--scene", "GrazerTest", "--seconds", "10"},
      "wait 2\ndump\nwait 7\ndump\n", data.path().string());
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  EXPECT_FALSE(Has(ActiveAt(run, 0), "Fail"));
  EXPECT_TRUE(Has(ActiveAt(run, 1), "Fail"));
  EXPECT_TRUE(Has(ActiveAt(run, 1), "RotateCamera"));
  EXPECT_FALSE(Has(ActiveAt(run, 1), "PlayerCam"));
}

TEST(GrazerTestScene, EatingFirstWinsTheLevel) {
  testing_support::TempDir data;
  const auto run = testing_support::RunGame(
      {"--headless", "--ads", "nofill", "--scene", "GrazerTest", "--seconds", "12"},
      "wait 2.5\nclick StartOk\nwait 0.1\ndown Start_Walk\nup Stop_Walk\nclick Eating\nwait "
      "9\ndump\n",
      data.path().string());
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto* log = run.First("log");
  ASSERT_NE(log, nullptr);
  EXPECT_EQ((*log)["text"].str(), "OK : ");
  EXPECT_TRUE(Has(ActiveAt(run, 0), "Success"));
  EXPECT_FALSE(Has(ActiveAt(run, 0), "Fail"));
  const auto* coins = run.First("pref", "key", "TotalScore");
  ASSERT_NE(coins, nullptr);
  // The data directory is new for this run, so the balance starts at nothing and the stored value
  // is the win's 600 alone.
  EXPECT_EQ((*coins)["value"].number, 600);
}

}  // namespace
