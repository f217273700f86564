// Finding the targets in the level scene: the HUD's count of open targets under the minimap,
// the markers the map shows within its range and the rim arrow towards the nearest open target
// out of range, kept in step with the kill record.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/minimap.h"
#include "game/level/game_manager.h"
#include "game/level/target_finder.h"
#include "game/player/player_state.h"
#include "level_scene_rig.h"

namespace {

using engine::SceneObject;

class TargetFinderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig_.loaded());
    ASSERT_TRUE(rig_.StartPlaying());
    gm_ = &rig_.game();
    finder_ = gm_->Minimap->Get<game::TargetFinder>();
    overlay_ = gm_->Minimap->Get<engine::MinimapOverlay>();
    ASSERT_NE(finder_, nullptr);
    ASSERT_NE(overlay_, nullptr);
  }
  void Frames(int n) { rig_.Frames(n); }
  std::string Count() const { return finder_->count_text->text; }
  SceneObject& Target(int k) {
    return *rig_.scene().FindWithTag(std::string(game::kKillRecord[size_t(k)].tag));
  }
  SceneObject& Character() { return *gm_->Player[0]; }
  // The arrow's way against the way to `target` from the character (1 when they agree).
  float ArrowAgreement(SceneObject& target) {
    const glm::vec3 d = target.position() - Character().position();
    return glm::dot(*finder_->arrow(), glm::normalize(glm::vec2(d.x, d.z)));
  }

  testing_support::LevelSceneRig rig_{1, 1};  // level 1: three Comps in three corners
  game::GameManager* gm_ = nullptr;
  game::TargetFinder* finder_ = nullptr;
  engine::MinimapOverlay* overlay_ = nullptr;
};

TEST_F(TargetFinderTest, AtTheStartNothingIsOnTheMapAndTheArrowPointsToTheNearestTarget) {
  EXPECT_EQ(Count(), "3 / 3");
  EXPECT_TRUE(finder_->on_map().empty());
  ASSERT_TRUE(finder_->arrow().has_value());
  // The nearest of the three is the one the overlay points at, and the arrow shows its way.
  SceneObject* nearest = nullptr;
  float best = 1e9f;
  for (int k = 0; k < 3; ++k) {
    const float d = glm::length(Target(k).position() - Character().position());
    if (d < best) {
      best = d;
      nearest = &Target(k);
    }
  }
  EXPECT_GT(best, overlay_->range());
  EXPECT_EQ(overlay_->pointer.get(), nearest);
  EXPECT_GT(ArrowAgreement(*nearest), 0.999f);
  EXPECT_TRUE(gm_->Minimap->FindChild("TargetCountGroup")->active_in_hierarchy());
}

TEST_F(TargetFinderTest, ATargetInRangeShowsOnTheMapAndTheArrowTurnsToTheNextOutOfRange) {
  SceneObject& near = Target(0);
  Character().set_position(near.position() + glm::vec3(20.0f, 0.5f, 0.0f));
  Frames(1);
  ASSERT_EQ(finder_->on_map().size(), 1u);
  EXPECT_EQ(finder_->on_map()[0].get(), &near);
  ASSERT_TRUE(finder_->arrow().has_value());
  EXPECT_NE(overlay_->pointer.get(), &near);
}

TEST_F(TargetFinderTest, TheCountFollowsTheKillRecordAndTheLastKillTakesTheArrowAway) {
  game::CloseTarget(*gm_->PlayButton, 1);
  Frames(1);
  EXPECT_EQ(Count(), "2 / 3");
  EXPECT_NE(overlay_->pointer.get(), &Target(1));  // a closed target is never pointed to
  game::CloseTarget(*gm_->PlayButton, 0);
  game::CloseTarget(*gm_->PlayButton, 2);
  Frames(1);
  EXPECT_EQ(Count(), "0 / 3");
  EXPECT_FALSE(finder_->arrow().has_value());
  EXPECT_EQ(overlay_->pointer.get(), nullptr);
}

}  // namespace
