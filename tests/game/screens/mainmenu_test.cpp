// The main menu on a scene built by hand: the buttons coming up in sequence, every interstitial
// placement with and without a ready ad, the exit path with its dialogs and the MREC, the back
// key, Share, Reset and the sound switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_settings.h"
#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/ads/share_and_rate.h"
#include "game/level/click_sound.h"
#include "game/level/saved_progress.h"
#include "game/screens/level_selection.h"
#include "game/screens/mainmenu.h"
#include "screen_rig.h"

namespace {

using game::Mainmenu;
using screens_test::kMrec;
using screens_test::kUnitB;
using screens_test::ScreenRig;

// Ties a scene object's name and the operation its button is bound under to the Mainmenu member
// that refers to it. The pointer to member lets one loop fill the fields in Build and read them in
// the tests, as in menu_->*nb.field.
struct NamedButton {
  const char* object;
  const char* op;
  engine::Ref<engine::SceneObject> Mainmenu::*field;
};
// The nine menu buttons in the order the menu makes them clickable.
const NamedButton kNine[] = {
    {"FbButton", "Facebook", &Mainmenu::FbButton},
    {"RateusButton", "Rateus", &Mainmenu::RateusButton},
    {"ShareButton", "Share", &Mainmenu::ShareButton},
    {"MoreButton", "Moregames", &Mainmenu::MoreButton},
    {"TwitterButton", "Twitter", &Mainmenu::TwitterButton},
    {"ResetButton", "Reset", &Mainmenu::ResetButton},
    {"YoutubeButton", "Youtube", &Mainmenu::YoutubeButton},
    {"ExitButton", "RateusExit", &Mainmenu::ExitButton},
    {"PlayButton", "Play", &Mainmenu::PlayButton},
};

class MenuTest : public ScreenRig {
 protected:
  // Builds the scene but runs no frame, so a test can still alter the scene before the menu's
  // first frame.
  void SetUp() override {
    ScreenRig::SetUp();
    Build(false);
  }

  // Makes a fresh scene and points menu_ at its menu. With with_level_selection the scene also
  // holds a LevelSelection of four levels, which the menu is expected to find by itself: nothing
  // here hands it over.
  void Build(bool with_level_selection) {
    Load([this, with_level_selection](engine::Scene& s) {
      engine::SceneObject& o = s.Create("Mainmenu");
      // Must come before the Dialog calls below, because Dialog reads menu_ for the reference its
      // callbacks keep.
      menu_ = &o.Add<Mainmenu>();
      menu_->Clicksound = game::ClickSound();
      o.Add<engine::AudioSource>().volume = 0.3f;
      Mainmenu& m = *menu_;
      for (const NamedButton& nb : kNine) {
        engine::SceneObject& b = s.Create(nb.object);
        auto& button = b.Add<engine::Button>();
        const std::string op = nb.op;
        // op is captured by value because the loop's string ends with each pass, while m refers to
        // the component itself, which lives as long as the scene.
        button.Bind(op, [&m, op] { Dispatch(m, op); });
        // The nine start unclickable here and inactive below, so a button that is later up and
        // clickable can only have been made so by the menu.
        button.interactable = false;
        // Only the play button has an animator. It starts switched off so that a test can see the
        // menu switch it on.
        if (op == "Play") b.Add<engine::Animator>().set_enabled(false);
        b.SetActive(false);
        m.*nb.field = &b;
      }
      m.RateUs = &Dialog(s, "RateUs", {"Rateus", "RateusNo"});
      m.Exit = &Dialog(s, "Exit", {"Yes", "No"});
      m.MrecPanel = &s.Create("MrecPanel");
      m.MrecPanel->SetActive(false);
      for (const char* op : {"SoundPlay", "SoundStop"}) {
        const std::string name = op;
        s.Create(name).Add<engine::Button>().Bind(name, [&m, name] { Dispatch(m, name); });
      }
      if (with_level_selection) {
        engine::SceneObject& ls = s.Create("LevelSelection");
        auto& selection = ls.Add<game::LevelSelection>();
        engine::SceneObject& container = s.Create("Container");
        for (int i = 0; i < 4; ++i) {
          engine::SceneObject& child = container.AddChild("Level" + std::to_string(i));
          child.Add<engine::Image>().sprite = {"level_" + std::to_string(i)};
          child.Add<engine::Button>();
        }
        selection.Container = &container;
        selection.totallevel = 4;
        selection.levellock = {"lock"};
        // Icon and scene face share a name for each level, such as level_0, so an open button
        // reads the same with either; a locked one shows lock instead.
        for (int i = 0; i < 4; ++i) selection.LevelIcon.push_back({"level_" + std::to_string(i)});
      }
    });
  }

  // Makes a dialog with one child button for each operation. A child's name joins both parts, as
  // in ExitYes, but its button is bound under the operation alone, which is what the tests click.
  // Rateus is therefore bound twice, on the menu's own button and in the rate-us dialog.
  engine::SceneObject& Dialog(engine::Scene& s, const std::string& name,
                              std::vector<std::string> ops) {
    engine::SceneObject& d = s.Create(name);
    Mainmenu& m = *menu_;
    for (const std::string& op : ops) {
      d.AddChild(name + op).Add<engine::Button>().Bind(op, [&m, op] { Dispatch(m, op); });
    }
    return d;
  }

  // Turns a bound operation name into the method call. An unknown name does nothing, so a new
  // button needs its line here or its click goes unnoticed.
  static void Dispatch(Mainmenu& m, const std::string& op) {
    if (op == "Play") m.Play();
    if (op == "Rateus") m.Rateus();
    if (op == "Moregames") m.Moregames();
    if (op == "Facebook") m.Facebook();
    if (op == "Youtube") m.Youtube();
    if (op == "Twitter") m.Twitter();
    if (op == "Share") m.Share();
    if (op == "RateusExit") m.RateusExit();
    if (op == "RateusNo") m.RateusNo();
    if (op == "Yes") m.Yes();
    if (op == "No") m.No();
    if (op == "Reset") m.Reset();
    if (op == "SoundPlay") m.SoundPlay();
    if (op == "SoundStop") m.SoundStop();
  }

  // Runs the menu until its buttons are up and clickable.
  void ButtonsUp() { RunUntil(2.2); }
  // Goes through kNine only, so the buttons of the dialogs and the sound switch never count; the
  // result runs from 0 to 9.
  int ClickableMenuButtons() const {
    int n = 0;
    for (const NamedButton& nb : kNine) {
      n += (menu_->*nb.field)->Get<engine::Button>()->CanClick() ? 1 : 0;
    }
    return n;
  }
  bool Active(const engine::Ref<engine::SceneObject>& o) const { return o->active_self(); }

  // Owned by the scene and set anew by each Build. It must not be used once another scene has
  // replaced this one.
  Mainmenu* menu_ = nullptr;
};

TEST_F(MenuTest, StartHidesTheDialogsSetsTheVolumeAndStartsInterstitialAndMrec) {
  // Both dialogs are forced on before the first frame, so finding them off afterwards shows that
  // the start hid them.
  menu_->RateUs->SetActive(true);
  menu_->Exit->SetActive(true);
  Frames(1);
  EXPECT_FALSE(Active(menu_->RateUs));
  EXPECT_FALSE(Active(menu_->Exit));
  EXPECT_EQ(menu_->audio->volume, 1.0f);
  const std::vector<std::string> expected = {"SetSdkKey", "Initialise", "LoadInterstitial",
                                             "CreateMrec"};
  EXPECT_EQ(ads_.Ops(), expected);
  EXPECT_EQ(ads_.Count("LoadInterstitial", kUnitB), 1);
  // The last recorded call is CreateMrec, as the list compared above ends with it.
  EXPECT_EQ(ads_.calls().back().position, engine::AdPosition::kCentred);
  EXPECT_EQ(ads_.calls().back().unit, kMrec);
  EXPECT_FALSE(ads_.mrec_shown());
  EXPECT_EQ(ads_.Count("CreateBanner"), 0);
  EXPECT_EQ(ads_.Count("LoadRewardedAd"), 0);
  // This scene was built without a level selection, so the menu has none to find.
  EXPECT_EQ(menu_->levelselection, nullptr);
}

// The steps fall at about 1.0, 1.5 and 2.0 seconds, and each is probed 0.05 past its time. Up and
// clickable are counted apart, since all nine are up at 1.55 while none can be clicked until the
// last step.
TEST_F(MenuTest, ButtonsComeUpEightThenPlayThenAllClickable) {
  auto active_count = [&] {
    int n = 0;
    for (const NamedButton& nb : kNine) n += Active(menu_->*nb.field) ? 1 : 0;
    return n;
  };
  RunUntil(0.95);
  EXPECT_EQ(active_count(), 0);
  RunUntil(1.05);
  EXPECT_EQ(active_count(), 8);
  EXPECT_FALSE(Active(menu_->PlayButton));
  EXPECT_EQ(ClickableMenuButtons(), 0);
  RunUntil(1.55);
  EXPECT_EQ(active_count(), 9);
  EXPECT_TRUE(menu_->PlayButton->Get<engine::Animator>()->enabled());
  EXPECT_EQ(ClickableMenuButtons(), 0);
  RunUntil(2.05);
  EXPECT_EQ(ClickableMenuButtons(), 9);
}

// Every interstitial placement: with an ad ready it shows it and waits for the close; without
// one it acts at once and asks for the next ad.
struct PlacementCase {
  const char* op;
  // What Mainmenu::a holds from the click until the ad closes, telling the close which action is
  // due; 0 means none is waiting. The tests also use 7 to pick out the one placement that opens
  // the rate-us dialog.
  int code;
  const char* url;    // the link it opens, or nullptr
  const char* scene;  // the scene it loads, or nullptr
  // Whether the close itself asks for the next ad. The link placements do; Play and RateusExit do
  // not.
  bool loads_after_close;
};
// Code 8, the Yes of the exit dialog, is not in the table: it is reached only through the dialogs
// and ends in a quit, so it has tests of its own.
const PlacementCase kPlacements[] = {
    {"Play", 1, nullptr, "InAppurchase", false},
    {"Facebook", 2, build_settings::kFacebookUrl, nullptr, true},
    {"Youtube", 3, build_settings::kYoutubeUrl, nullptr, true},
    {"Twitter", 4, build_settings::kTwitterUrl, nullptr, true},
    {"Moregames", 5, build_settings::kMoreGamesUrl, nullptr, true},
    {"Rateus", 6, build_settings::kStoreUrl, nullptr, true},
    {"RateusExit", 7, nullptr, nullptr, false},
};

// Both tests below run for each of the seven rows, which makes 14 runs.
class PlacementTest : public MenuTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, WithNoAdItActsAtOnceAndAsksForTheNext) {
  const PlacementCase& c = GetParam();
  ButtonsUp();
  // Drops the load made at the start, so the single LoadInterstitial counted below belongs to the
  // click.
  ads_.ClearCalls();
  ASSERT_TRUE(Click(c.op));
  EXPECT_EQ(ads_.Count("ShowInterstitial"), 0);
  EXPECT_EQ(ads_.Count("LoadInterstitial", kUnitB), 1);
  EXPECT_EQ(Mainmenu::a, 0);
  const std::vector<std::string> no_urls;
  EXPECT_EQ(Urls(), c.url != nullptr ? std::vector<std::string>{c.url} : no_urls);
  EXPECT_EQ(Active(menu_->RateUs), c.code == 7);
  // No MREC load has been reported in this test, so the panel is left unchecked; the next test
  // fires the load and checks both.
  EXPECT_EQ(ads_.mrec_shown(), c.code == 7);
  EXPECT_EQ(audio_->played().size(), 1u);  // the click
  // A scene change needs a frame before SceneName tells of it. T is the name of the scene built by
  // hand, so it stands for no change.
  Frames(1);
  EXPECT_EQ(SceneName(), c.scene != nullptr ? c.scene : "T");
}

TEST_P(PlacementTest, WithAReadyAdItActsOnlyWhenTheAdCloses) {
  const PlacementCase& c = GetParam();
  ButtonsUp();
  ads_.FireMrecLoaded(kMrec);  // the medium rectangle has an ad to show
  ads_.SetInterstitialReady(kUnitB, true);
  // Clears only the record of calls. The readiness set above still holds, as the click goes on to
  // show the ad.
  ads_.ClearCalls();
  ASSERT_TRUE(Click(c.op));
  EXPECT_EQ(ads_.Count("ShowInterstitial", kUnitB), 1);
  EXPECT_EQ(ads_.Count("LoadInterstitial"), 0);
  EXPECT_EQ(Mainmenu::a, c.code);
  // The action must wait for the close and not for time to pass, so many frames go by with the ad
  // still up.
  Frames(30);
  EXPECT_EQ(SceneName(), "T");
  EXPECT_TRUE(Urls().empty());
  EXPECT_FALSE(Active(menu_->RateUs));

  // The close is handled within this call: the code is back to 0 and a link is open before another
  // frame runs. Only the scene change has to wait for the frame below.
  ads_.FireInterstitialHidden(kUnitB);
  EXPECT_EQ(Mainmenu::a, 0);
  EXPECT_EQ(ads_.Count("LoadInterstitial", kUnitB), c.loads_after_close ? 1 : 0);
  const std::vector<std::string> no_urls;
  EXPECT_EQ(Urls(), c.url != nullptr ? std::vector<std::string>{c.url} : no_urls);
  EXPECT_EQ(Active(menu_->RateUs), c.code == 7);
  EXPECT_EQ(Active(menu_->MrecPanel), c.code == 7);
  EXPECT_EQ(ads_.mrec_shown(), c.code == 7);
  Frames(1);
  EXPECT_EQ(SceneName(), c.scene != nullptr ? c.scene : "T");
}

INSTANTIATE_TEST_SUITE_P(Menu, PlacementTest, ::testing::ValuesIn(kPlacements),
                         [](const ::testing::TestParamInfo<PlacementCase>& param) {
                           // The operation becomes part of the test's name, so it must be unique
                           // in the table and hold only letters, digits and underscores.
                           return std::string(param.param.op);
                         });

// Facebook takes the path with an ad and leaves code 2 until the close opens its link. Twitter
// then takes the path without one, so the show count stays at 1 and the links come in click order.
TEST_F(MenuTest, TwoPlacementsWithOneAdShowItOnceThenActAtOnce) {
  ButtonsUp();
  ads_.SetInterstitialReady(kUnitB, true);
  ASSERT_TRUE(Click("Facebook"));
  EXPECT_EQ(Mainmenu::a, 2);
  // The player closes the ad; a second link before any new load finds nothing ready.
  ads_.FireInterstitialHidden(kUnitB);
  ASSERT_TRUE(Click("Twitter"));
  EXPECT_EQ(ads_.Count("ShowInterstitial"), 1);
  const std::vector<std::string> expected = {build_settings::kFacebookUrl,
                                             build_settings::kTwitterUrl};
  EXPECT_EQ(Urls(), expected);
}

TEST_F(MenuTest, ExitPathRateUsThenExitDialogThenBackToTheMenu) {
  ButtonsUp();
  ads_.FireMrecLoaded(kMrec);  // the medium rectangle has an ad to show
  ASSERT_TRUE(Click("RateusExit"));
  EXPECT_TRUE(Active(menu_->RateUs));
  EXPECT_TRUE(Active(menu_->MrecPanel));
  EXPECT_TRUE(ads_.mrec_shown());
  EXPECT_EQ(ClickableMenuButtons(), 0);
  // Reads the flag of each button as well, so a failure names the button that was left on.
  for (const NamedButton& nb : kNine) {
    EXPECT_FALSE((menu_->*nb.field)->Get<engine::Button>()->interactable) << nb.object;
  }

  ASSERT_TRUE(Click("RateusNo"));
  EXPECT_FALSE(Active(menu_->RateUs));
  EXPECT_TRUE(Active(menu_->Exit));
  // Going from one dialog to the other must not free the menu behind them; only the No below does
  // that.
  EXPECT_EQ(ClickableMenuButtons(), 0);

  ASSERT_TRUE(Click("No"));
  EXPECT_FALSE(Active(menu_->Exit));
  EXPECT_EQ(ClickableMenuButtons(), 9);
  // Back on the menu, the MREC of the exit path went with its dialogs.
  EXPECT_FALSE(ads_.mrec_shown());
  EXPECT_FALSE(Active(menu_->MrecPanel));
}

TEST_F(MenuTest, YesQuitsAtOnceOrAfterTheAd) {
  ButtonsUp();
  ASSERT_TRUE(Click("RateusExit"));
  ASSERT_TRUE(Click("RateusNo"));
  // Made ready only now: an ad ready earlier would have been shown by RateusExit, and the dialog
  // would have waited for its close.
  ads_.SetInterstitialReady(kUnitB, true);
  ASSERT_TRUE(Click("Yes"));
  EXPECT_EQ(Mainmenu::a, 8);
  EXPECT_FALSE(e_.quit_requested());
  ads_.FireInterstitialHidden(kUnitB);
  EXPECT_TRUE(e_.quit_requested());
  EXPECT_EQ(Mainmenu::a, 0);
}

TEST_F(MenuTest, YesWithNoAdQuitsAtOnce) {
  ButtonsUp();
  ASSERT_TRUE(Click("RateusExit"));
  ASSERT_TRUE(Click("RateusNo"));
  ASSERT_TRUE(Click("Yes"));
  EXPECT_TRUE(e_.quit_requested());
}

TEST_F(MenuTest, TheBackKeyAsksToExitOncePerPress) {
  ButtonsUp();
  const int clicks_before = static_cast<int>(audio_->played().size());
  // The key goes down here and stays down until it is queued as up further on, so the frames
  // between test a held key.
  input_.QueueKey("Escape", true);
  Frames(1);
  EXPECT_TRUE(Active(menu_->RateUs));
  EXPECT_TRUE(ads_.mrec_shown());
  EXPECT_EQ(ClickableMenuButtons(), 0);
  // Held down for many frames it is still one request: one click, one load.
  Frames(20);
  EXPECT_EQ(static_cast<int>(audio_->played().size()), clicks_before + 1);
  EXPECT_EQ(ads_.Count("LoadInterstitial"), 2);  // the first at start, one for the request
  // The release has to be seen before the next tap can count as a new press.
  input_.QueueKey("Escape", false);
  Frames(1);
  // On the rate-us dialog the back key is its no button: on to the exit dialog, not the
  // rate-us dialog again; on the exit dialog it is that dialog's No.
  input_.QueueTap("Escape");
  Frames(2);
  EXPECT_FALSE(Active(menu_->RateUs));
  EXPECT_TRUE(Active(menu_->Exit));
  // Still 2: moving from the rate-us dialog to the exit dialog asks for no ad.
  EXPECT_EQ(ads_.Count("LoadInterstitial"), 2);
  input_.QueueTap("Escape");
  Frames(2);
  EXPECT_FALSE(Active(menu_->Exit));
  EXPECT_FALSE(Active(menu_->RateUs));
  EXPECT_EQ(ClickableMenuButtons(), 9);
}

TEST_F(MenuTest, TheBackKeyBeforeTheButtonsAreUpKeepsThemUnclickable) {
  // Half a second is before the first buttons come up, and 2.5 is after the last step. The
  // sequence thus runs out under the open dialog, and its final step must not make the buttons
  // clickable.
  RunUntil(0.5);
  input_.QueueTap("Escape");
  RunUntil(2.5);
  EXPECT_TRUE(Active(menu_->RateUs));
  EXPECT_TRUE(Active(menu_->PlayButton));  // up, but not clickable under the dialog
  EXPECT_EQ(ClickableMenuButtons(), 0);
  ASSERT_TRUE(Click("RateusNo"));
  ASSERT_TRUE(Click("No"));
  EXPECT_EQ(ClickableMenuButtons(), 9);
}

TEST_F(MenuTest, ShareOpensTheShareSheetWithTheRecommendationAndNoAd) {
  ButtonsUp();
  ads_.SetInterstitialReady(kUnitB, true);
  ads_.ClearCalls();
  ASSERT_TRUE(Click("Share"));
  EXPECT_EQ(ads_.Count("ShowInterstitial"), 0);
  // Share does not even ask whether an ad is ready, though one is.
  EXPECT_EQ(ads_.Count("IsInterstitialReady"), 0);
  const auto shares = Trace("share");
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0]["text"].str(), game::ShareText());
  EXPECT_EQ(shares[0]["title"].str(), "Share");
  EXPECT_EQ(audio_->played().back(), "click");
}

TEST_F(MenuTest, ResetStoresZeroesAndKeepsCoinsAndCharacters) {
  prefs_->SetInt("Level", 6);
  prefs_->SetInt("SavedLevel", 7);
  prefs_->SetInt("TotalScore", 2500);
  prefs_->SetInt("car2", 1);
  ButtonsUp();
  ASSERT_TRUE(Click("Reset"));
  // The default of -1 tells a stored 0 from a key that is missing.
  EXPECT_EQ(prefs_->GetInt("Level", -1), 0);
  EXPECT_EQ(prefs_->GetInt("SavedLevel", -1), 0);
  EXPECT_EQ(prefs_->GetInt("TotalScore"), 2500);
  EXPECT_EQ(prefs_->GetInt("car2"), 1);
  EXPECT_EQ(ads_.Count("ShowInterstitial"), 0);
}

TEST_F(MenuTest, ResetRelocksTheLevelButtonsOfALevelSelectionInTheMenu) {
  // Ends the rig that SetUp started, so that the one started next is paired with the TearDown
  // gtest runs after the test.
  TearDown();
  // The rig without the menu's own set-up, so the menu is built with a level selection.
  ScreenRig::SetUp();  // NOLINT(bugprone-parent-virtual-call)
  // Stored before the screen starts, because that is when the level selection reads it. With 3,
  // all four buttons, 0 to 3, open.
  prefs_->SetInt("SavedLevel", 3);
  Build(true);
  ButtonsUp();
  ASSERT_NE(menu_->levelselection, nullptr);
  engine::SceneObject& buttons = *menu_->levelselection->Container;
  // The last button has to be open first, or finding it locked after Reset would prove nothing.
  ASSERT_TRUE(buttons.child(3)->Get<engine::Button>()->interactable);
  ASSERT_TRUE(Click("Reset"));
  engine::SceneObject& container = *menu_->levelselection->Container;
  EXPECT_EQ(container.child(0)->Get<engine::Image>()->sprite.name, "level_0");
  EXPECT_TRUE(container.child(0)->Get<engine::Button>()->interactable);
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(container.child(i)->Get<engine::Image>()->sprite.name, "lock");
    EXPECT_FALSE(container.child(i)->Get<engine::Button>()->interactable);
  }
}

TEST_F(MenuTest, SoundSwitchSetsTheListenerVolume) {
  // One frame is enough here: the sound buttons are not among the nine that wait for the sequence.
  Frames(1);
  ASSERT_TRUE(Click("SoundStop"));
  EXPECT_EQ(audio_->listener_volume(), 0.0f);
  ASSERT_TRUE(Click("SoundStop"));  // already off: nothing changes
  ASSERT_TRUE(Click("SoundPlay"));
  EXPECT_EQ(audio_->listener_volume(), 1.0f);
  const auto volumes = Trace("volume");
  // Three clicks leave two entries, because the second SoundStop finds the volume already at 0 and
  // sets nothing.
  ASSERT_EQ(volumes.size(), 2u);
  EXPECT_EQ(volumes[0]["value"].number, 0.0);
  EXPECT_EQ(volumes[1]["value"].number, 1.0);
}

TEST_F(MenuTest, AnEndedMenuNoLongerActsOnAnAdClosing) {
  ButtonsUp();
  ads_.SetInterstitialReady(kUnitB, true);
  ASSERT_TRUE(Click("Play"));
  ASSERT_EQ(Mainmenu::a, 1);
  // Replaces the scene at once and ends the menu with code 1 still waiting, so menu_ must not be
  // touched from here on.
  e_.LoadNow("LevelSelection");  // the scene goes while the ad is up
  ads_.FireInterstitialHidden(kUnitB);
  Frames(1);
  // Had the ended menu still acted on the close, Play would have led to InAppurchase.
  EXPECT_EQ(SceneName(), "LevelSelection");
  // The menu's handler must be gone from the list, not merely idle, since a handler left there
  // would refer to a menu that has ended.
  EXPECT_EQ(ads_.events().interstitial.hidden.size(), 0u);
}

}  // namespace
