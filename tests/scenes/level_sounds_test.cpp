// The level scene's sound cues follow the game's state: bites, the player's hurt, the ending.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/image.h"
#include "game/creatures/hunted_creature.h"
#include "game/level/game_manager.h"
#include "game/screens/in_app_purchase.h"
#include "scenes/scene_catalogue.h"
#include "support/fake_ad_sdk.h"

namespace {

class LevelSoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::InAppurchase::count = 0;
    e_.services().prefs = prefs_.get();
    e_.services().ads = &ads_;
    e_.services().audio = &audio_;
    scenes::RegisterScenes(e_);
    ASSERT_TRUE(e_.LoadNow("MainScene"));
    gm_ = e_.scene()->FindFirst<game::GameManager>();
    Frames(2);
  }
  // audio_, backend_ and prefs_ are declared after the engine and so are destroyed before it. The
  // scene has to be unloaded while they still exist.
  void TearDown() override { e_.UnloadScene(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e_.RunFrame(1.0 / 60.0);
  }
  // The list of played clips keeps growing over the test, so the expectations below are running
  // totals and not counts since the last check.
  int Played(const std::string& clip) const {
    const auto& played = audio_.played();
    return static_cast<int>(std::count(played.begin(), played.end(), clip));
  }

  // Before the engine: the scene, which goes with the engine, still talks to it.
  engine::FakeAdSdk ads_;
  engine::Engine e_;
  std::unique_ptr<engine::PreferenceStore> prefs_ = engine::PreferenceStore::OpenInMemory();
  engine::SilentAudioBackend backend_;
  engine::Audio audio_{backend_, nullptr};
  game::GameManager* gm_ = nullptr;
};

TEST_F(LevelSoundsTest, BitesHurtAndTheEndingEachSoundOnce) {
  auto* creature = e_.scene()->FindFirst<game::HuntedCreature>();
  ASSERT_NE(creature, nullptr);
  ASSERT_NE(creature->life_image(), nullptr);
  EXPECT_EQ(Played("bite"), 0);

  // No creature is really bitten: lowering the bar is enough, because the cue follows the fill
  // amount from one frame to the next.
  creature->life_image()->set_fill_amount(0.8f);
  Frames(1);
  EXPECT_EQ(Played("bite"), 1);
  Frames(5);
  EXPECT_EQ(Played("bite"), 1);  // a bar that stays put is quiet

  gm_->playerLife->set_fill_amount(gm_->playerLife->fill_amount() - 0.1f);
  Frames(1);
  EXPECT_EQ(Played("hurt"), 1);

  // Only the lasting flag is raised, not the `success` request, and it stays up for three frames,
  // yet the jingle must start once.
  gm_->success_canvas = true;
  Frames(3);
  EXPECT_EQ(Played("win"), 1);
  EXPECT_EQ(Played("lose"), 0);
}

}  // namespace
