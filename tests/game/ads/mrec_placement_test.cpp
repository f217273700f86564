// A screen's medium rectangle and its backdrop: the ad comes when a dialog asks for it, the
// backdrop (with the close control) only behind an ad the view really has, and an ad that
// arrives while it is asked for brings its backdrop with it. The view keeps its ad from screen
// to screen, so a later screen whose own refresh fails still shows the backdrop behind it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/ads/mrec_placement.h"
#include "support/fake_ad_sdk.h"

namespace {

const std::string kUnit = "e5f60718293a4b5c";

class Screen : public engine::Behaviour {
 public:
  game::MrecPlacement mrec;
};

class MrecPlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::MrecPlacement::ForgetFilledViews();
    e_.services().ads = &ads_;
    e_.registry().Register("T", [this](engine::Scene& s) {
      panel_ = &s.Create("MrecPanel");
      panel_->SetActive(false);
      screen_ = &s.Create("Screen").Add<Screen>();
    });
  }
  void TearDown() override {
    e_.UnloadScene();
    game::MrecPlacement::ForgetFilledViews();
  }
  // A screen starts and sets up its MREC.
  game::MrecPlacement& Open() {
    EXPECT_TRUE(e_.LoadNow("T"));
    screen_->mrec.Create(*screen_, kUnit, panel_);
    return screen_->mrec;
  }

  engine::FakeAdSdk ads_;
  engine::Engine e_;
  engine::SceneObject* panel_ = nullptr;
  Screen* screen_ = nullptr;
};

TEST_F(MrecPlacementTest, WithNoAdToShowTheBackdropStaysDownAndComesWithTheFirstAd) {
  game::MrecPlacement& mrec = Open();
  EXPECT_EQ(ads_.Count("CreateMrec", kUnit), 1);
  EXPECT_FALSE(ads_.mrec_shown());

  ads_.FireMrecLoadFailed(kUnit);
  mrec.Show();
  EXPECT_TRUE(ads_.mrec_shown()) << "asked for: it shows as soon as an ad fills it";
  EXPECT_TRUE(mrec.shown());
  EXPECT_FALSE(panel_->active_self()) << "no empty box over the dialog";

  ads_.FireMrecLoaded(kUnit);
  EXPECT_TRUE(panel_->active_self());

  mrec.Hide();
  EXPECT_FALSE(panel_->active_self());
  EXPECT_FALSE(ads_.mrec_shown());
  // A refresh while nothing asks for the ad brings no backdrop up.
  ads_.FireMrecLoaded(kUnit);
  EXPECT_FALSE(panel_->active_self());
  mrec.Show();
  EXPECT_TRUE(panel_->active_self());
}

TEST_F(MrecPlacementTest, ALaterScreenKnowsTheViewHasAnAdEvenWhenItsOwnRefreshFails) {
  Open();
  ads_.FireMrecLoaded(kUnit);
  EXPECT_TRUE(game::MrecPlacement::Filled(kUnit));

  game::MrecPlacement& next = Open();
  ads_.FireMrecLoadFailed(kUnit);
  next.Show();
  EXPECT_TRUE(panel_->active_self());
  EXPECT_FALSE(game::MrecPlacement::Filled("0000000000000000")) << "another unit has no ad";
}

TEST_F(MrecPlacementTest, AScreenThatGoesTakesAwayOnlyAnAdItShowed) {
  game::MrecPlacement& mrec = Open();
  ads_.FireMrecLoaded(kUnit);
  mrec.Leave();
  EXPECT_EQ(ads_.Count("HideMrec"), 0) << "never shown: nothing to take away";
  mrec.Show();
  ads_.ClearCalls();
  mrec.Leave();
  EXPECT_EQ(ads_.Count("HideMrec", kUnit), 1);
  EXPECT_FALSE(mrec.shown());
}

}  // namespace
