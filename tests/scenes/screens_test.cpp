// The front-end scenes as the game builds them, run in-process with the fake ad SDK: every
// controller finds the objects it lists (named after its fields), every handler is bound to a
// control, and each screen starts in the state its controller expects.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/cameras/car_rotate.h"
#include "game/level/game_manager.h"
#include "game/screens/in_app_purchase.h"
#include "game/screens/level_selection.h"
#include "game/screens/loading.h"
#include "game/screens/mainmenu.h"
#include "game/screens/splash_screen.h"
#include "scenes/scene_catalogue.h"
#include "support/fake_ad_sdk.h"

namespace {

using engine::SceneObject;

class ScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::InAppurchase::count = 0;
    game::InAppurchase::b = 0;
    game::Mainmenu::a = 0;
    game::SplashScreen::a = 0;
    e_.services().prefs = prefs_.get();
    e_.services().ads = &ads_;
    e_.services().audio = &audio_;
    scenes::RegisterScenes(e_);
  }
  void TearDown() override { e_.UnloadScene(); }

  template <class Controller>
  Controller& Load(const std::string& name) {
    EXPECT_TRUE(e_.LoadNow(name));
    Controller* c = e_.scene()->FindFirst<Controller>();
    EXPECT_NE(c, nullptr) << name;
    EXPECT_EQ(e_.scene()->FindAll<Controller>().size(), 1u);
    return *c;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e_.RunFrame(1.0 / 60);
  }
  // The operations bound to buttons in the scene, active or not.
  std::multiset<std::string> BoundOps() const {
    std::multiset<std::string> ops;
    for (engine::Button* b : e_.scene()->FindAll<engine::Button>(true)) {
      ops.insert(b->operation.name);
    }
    return ops;
  }
  static void ExpectNamed(const engine::Ref<SceneObject>& o, const std::string& field) {
    ASSERT_TRUE(o) << field;
    EXPECT_EQ(o->name(), field);
  }

  // Before the engine: the scene, which goes with the engine, still talks to it.
  engine::FakeAdSdk ads_;
  engine::Engine e_;
  std::unique_ptr<engine::PreferenceStore> prefs_ = engine::PreferenceStore::OpenInMemory();
  engine::SilentAudioBackend backend_;
  engine::Audio audio_{backend_, nullptr};
};

TEST_F(ScreensTest, SplashAndLoadingCarryTheirControllers) {
  Load<game::SplashScreen>("Splash");
  EXPECT_TRUE(BoundOps().empty());  // neither screen has buttons
  game::Loading& loading = Load<game::Loading>("Loading");
  ExpectNamed(&loading.Fill->object(), "Fill");
  ExpectNamed(&loading.text->object(), "text");
  EXPECT_TRUE(loading.Fill->filled());
  EXPECT_EQ(loading.Fill->fill_amount(), 0.0f);
  EXPECT_EQ(loading.text->text, "");
  EXPECT_TRUE(BoundOps().empty());
}

TEST_F(ScreensTest, MainMenuWiresItsNineButtonsDialogsAndSoundSwitch) {
  game::Mainmenu& menu = Load<game::Mainmenu>("Mainmenu");
  EXPECT_TRUE(menu.Clicksound);
  ASSERT_NE(menu.object().Get<engine::AudioSource>(), nullptr);
  const std::pair<engine::Ref<SceneObject> game::Mainmenu::*, const char*> nine[] = {
      {&game::Mainmenu::PlayButton, "Play"},       {&game::Mainmenu::ExitButton, "RateusExit"},
      {&game::Mainmenu::ShareButton, "Share"},     {&game::Mainmenu::MoreButton, "Moregames"},
      {&game::Mainmenu::TwitterButton, "Twitter"}, {&game::Mainmenu::YoutubeButton, "Youtube"},
      {&game::Mainmenu::ResetButton, "AskReset"},  {&game::Mainmenu::FbButton, "Facebook"},
      {&game::Mainmenu::RateusButton, "Rateus"},
  };
  for (const auto& [field, op] : nine) {
    SceneObject* b = (menu.*field).get();
    ASSERT_NE(b, nullptr) << op;
    auto* button = b->Get<engine::Button>();
    ASSERT_NE(button, nullptr) << op;
    EXPECT_EQ(button->operation.name, op);
    // Hidden and not clickable until the menu brings them up.
    EXPECT_FALSE(b->active_self()) << op;
    EXPECT_FALSE(button->interactable) << op;
  }
  ASSERT_NE(menu.PlayButton->Get<engine::Animator>(), nullptr);
  EXPECT_FALSE(menu.PlayButton->Get<engine::Animator>()->enabled());
  ExpectNamed(menu.RateUs, "RateUs");
  ExpectNamed(menu.Exit, "Exit");
  ExpectNamed(menu.MrecPanel, "MrecPanel");
  EXPECT_FALSE(menu.MrecPanel->active_self());
  const std::multiset<std::string> ops = BoundOps();
  for (const char* op : {"RateusNo", "Yes", "No", "HideMrecAds", "SoundPlay", "SoundStop"}) {
    EXPECT_EQ(ops.count(op), 1u) << op;
  }
  EXPECT_EQ(ops.count("Rateus"), 2u);  // the menu's and the rate-us dialog's
  EXPECT_EQ(menu.RateUs->FindChild("RateUsRateus")->Get<engine::Button>()->operation.name,
            "Rateus");
  // The menu holds no level selection (it would clear the failure count on every visit).
  EXPECT_EQ(e_.scene()->FindFirst<game::LevelSelection>(), nullptr);
  Frames(130);
  for (const auto& [field, op] : nine)
    EXPECT_TRUE((menu.*field)->Get<engine::Button>()->CanClick());
}

TEST_F(ScreensTest, ShopShowsThreeCharactersOnATurntableAndStartsOnTheFirst) {
  game::InAppurchase& shop = Load<game::InAppurchase>("InAppurchase");
  ASSERT_EQ(shop.Player.size(), 3u);
  const char* names[] = {"Raptor", "Rex", "Spino"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(shop.Player[i]->name(), names[i]);
    // A built model: parts with meshes under the model object.
    EXPECT_NE(shop.Player[i]->FindChild("Model")->GetInChildren<engine::MeshRenderer>(true),
              nullptr);
    ASSERT_NE(shop.Player[i]->parent(), nullptr);
    EXPECT_NE(shop.Player[i]->parent()->Get<game::CarRotate>(), nullptr);
  }
  ExpectNamed(shop.MainCanvas, "MainCanvas");
  ExpectNamed(shop.Unlockbutton, "Unlockbutton");
  ExpectNamed(shop.Playbutton, "Playbutton");
  ExpectNamed(shop.Nextbutton, "Nextbutton");
  ExpectNamed(shop.Backbutton, "Backbutton");
  ExpectNamed(shop.Pricebutton, "Pricebutton");
  ExpectNamed(&shop.PlayerpriceText->object(), "PlayerpriceText");
  ExpectNamed(&shop.TotalscoreText->object(), "TotalscoreText");
  ExpectNamed(shop.Unlock, "Unlock");
  ExpectNamed(shop.Watchvideo, "Watchvideo");
  ExpectNamed(shop.Notenoughcoins, "Notenoughcoins");
  ExpectNamed(shop.MrecPanel, "MrecPanel");
  // The Next and Back arrows sit outside the main controls: they are hidden on their own.
  EXPECT_FALSE(shop.Nextbutton->IsDescendantOf(*shop.MainCanvas));
  EXPECT_FALSE(shop.Backbutton->IsDescendantOf(*shop.MainCanvas));
  const std::multiset<std::string> ops = BoundOps();
  for (const char* op : {"NextPlayer", "BackPlayer", "UnLock", "UnLockCars", "No", "WatchVideo",
                         "NoWatchVideo", "Ok", "Play", "HideMrecAds"}) {
    EXPECT_EQ(ops.count(op), 1u) << op;
  }
  // Before and after the start the scene is on the first character's row: Play, Next, no tag.
  for (int frame = 0; frame < 2; ++frame) {
    EXPECT_TRUE(shop.Playbutton->active_self());
    EXPECT_TRUE(shop.Nextbutton->active_self());
    EXPECT_FALSE(shop.Unlockbutton->active_self());
    EXPECT_FALSE(shop.Backbutton->active_self());
    EXPECT_FALSE(shop.Pricebutton->active_self());
    Frames(1);
  }
  EXPECT_TRUE(shop.Player[0]->active_self());
  EXPECT_FALSE(shop.Player[1]->active_self());
  EXPECT_FALSE(shop.Player[2]->active_self());
}

TEST_F(ScreensTest, LevelSelectionHasTenButtonsEachPlayingItsOwnLevel) {
  game::LevelSelection& ls = Load<game::LevelSelection>("LevelSelection");
  ExpectNamed(ls.Container, "Container");
  ASSERT_EQ(ls.totallevel, 10);
  ASSERT_EQ(ls.Container->child_count(), 10u);
  ASSERT_EQ(ls.LevelIcon.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    SceneObject& child = *ls.Container->child(static_cast<size_t>(i));
    ASSERT_NE(child.Get<engine::Image>(), nullptr);
    ASSERT_NE(child.Get<engine::Animator>(), nullptr);
    auto* button = child.Get<engine::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->operation.name, "PlayLevel");
    EXPECT_EQ(button->operation.argument, i);
    EXPECT_EQ(button->interactable, i == 0);
  }
  const std::multiset<std::string> ops = BoundOps();
  for (const char* op : {"SoundPlay", "SoundStop", "Reset"}) EXPECT_EQ(ops.count(op), 1u) << op;
}

}  // namespace
