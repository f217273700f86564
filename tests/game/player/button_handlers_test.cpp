// The held-button flags of PlayerButton follow the press and the release of the on-screen
// hold buttons, once those are bound to its handlers by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/controls.h"
#include "game/player/player_actions.h"
#include "game/player/player_button.h"

namespace {

using game::PlayerButton;

struct HeldButton {
  const char* press;
  const char* release;
  bool PlayerButton::*flag;
};

const HeldButton kHeldButtons[] = {
    {"Start_Attack", "Stop_Attack", &PlayerButton::isAttack},
    {"Start_SwimWalk", "Stop_SwimWalk", &PlayerButton::isSwimWalk},
    {"Start_Creeping", "Stop_Creeping", &PlayerButton::isCreeping},
    {"Start_Walk", "Stop_Walk", &PlayerButton::isWalk},
    {"Start_Eating", "Stop_Eating", &PlayerButton::isEating},
};

// A scene with the PlayerButton and one hold button per handler pair, bound as a scene
// builder binds them; `other` is a button bound to a name that is not a handler.
class Buttons : public ::testing::Test {
 protected:
  void SetUp() override {
    e_.registry().Register("T", [this](engine::Scene& s) {
      button_ = &s.Create("PlayerButton").Add<PlayerButton>();
      engine::SceneObject& canvas = s.Create("Canvas");
      for (const HeldButton& h : kHeldButtons) {
        auto& hold = canvas.AddChild(h.press).Add<engine::HoldButton>();
        hold.press = {h.press, std::nullopt, {}};
        hold.release = {h.release, std::nullopt, {}};
      }
      auto& other = canvas.AddChild("Other").Add<engine::HoldButton>();
      other.press = {"Start_Something", std::nullopt, [this] { ++other_presses_; }};
      other.release = {"Stop_Something", std::nullopt, {}};
      // A hidden group is bound too: it is shown later in the level.
      engine::SceneObject& hidden = canvas.AddChild("Hidden");
      auto& eat = hidden.AddChild("EatAction").Add<engine::Button>();
      eat.Bind("Eating", {});
      hidden.SetActive(false);
      bound_ = game::BindActionButtons(s, *button_);
    });
    ASSERT_TRUE(e_.LoadNow("T"));
    e_.RunFrame(1.0 / 60);
  }

  engine::HoldButton& Hold(const char* press) {
    return *e_.scene()->Find(press)->Get<engine::HoldButton>();
  }
  std::vector<bool> Flags() const {
    std::vector<bool> flags;
    for (const HeldButton& h : kHeldButtons) flags.push_back(button_->*h.flag);
    return flags;
  }

  engine::Engine e_;
  PlayerButton* button_ = nullptr;
  int bound_ = 0;
  int other_presses_ = 0;
};

TEST_F(Buttons, BindsEveryHandlerByNameAndLeavesOtherNamesAlone) {
  EXPECT_EQ(bound_, 11);  // five presses, five releases, the eat action
  Hold("Other").Press();
  EXPECT_EQ(other_presses_, 1);
  EXPECT_EQ(Flags(), std::vector<bool>(5, false));
  engine::Button* eat =
      e_.scene()->Find("Canvas")->FindDescendant("EatAction")->Get<engine::Button>();
  EXPECT_TRUE(static_cast<bool>(eat->operation.action));
  EXPECT_FALSE(game::ActionButtonHandler("Start_Jump", *button_));
}

TEST_F(Buttons, EachFlagIsTrueFromPressToReleaseAndTheOthersStayAsTheyWere) {
  for (size_t i = 0; i < std::size(kHeldButtons); ++i) {
    const HeldButton& h = kHeldButtons[i];
    SCOPED_TRACE(h.press);
    std::vector<bool> expected = Flags();
    // Scripts reach a hold button the way a person does: by the operation it is bound to.
    engine::HoldButton* hold = engine::FindHoldButtonByPress(*e_.scene(), h.press);
    ASSERT_NE(hold, nullptr);
    ASSERT_TRUE(hold->Press());
    expected[i] = true;
    EXPECT_EQ(Flags(), expected);
    e_.RunFrame(1.0 / 60);
    EXPECT_EQ(Flags(), expected) << "a held flag stays while the button is held";
    ASSERT_TRUE(engine::FindHoldButtonByRelease(*e_.scene(), h.release)->Release());
    expected[i] = false;
    EXPECT_EQ(Flags(), expected);
  }
}

TEST_F(Buttons, HeldFlagsAreIndependent) {
  Hold("Start_Attack").Press();
  Hold("Start_Walk").Press();
  EXPECT_EQ(Flags(), (std::vector<bool>{true, false, false, true, false}));
  Hold("Start_Eating").Press();
  Hold("Start_Attack").Release();
  EXPECT_EQ(Flags(), (std::vector<bool>{false, false, false, true, true}));
  // Releasing a button that is not held clears nothing else.
  Hold("Start_Creeping").Release();
  EXPECT_EQ(Flags(), (std::vector<bool>{false, false, false, true, true}));
  // Releasing the eat button clears isEating.
  Hold("Start_Eating").Release();
  EXPECT_EQ(Flags(), (std::vector<bool>{false, false, false, true, false}));
}

}  // namespace
