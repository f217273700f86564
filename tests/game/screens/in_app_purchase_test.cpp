// The character shop on a scene built by hand: start state and ad set-up, the browsing table
// row by row, buying with coins, coins for a rewarded video, the dialogs' closers and leaving
// for the level selection with and without an interstitial.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/level/click_sound.h"
#include "game/screens/in_app_purchase.h"
#include "screen_rig.h"

namespace {

using game::InAppurchase;
using screens_test::kBanner;
using screens_test::kMrec;
using screens_test::kRewarded;
using screens_test::kUnitB;
using screens_test::ScreenRig;

// Tests write the stored coins and ownership flags before calling Open, because the shop reads the
// store when it starts; a later write would not reach the running shop. Ad events do not come by
// themselves: a test fires them through ads_ to play the part of the ad service.
class ShopTest : public ScreenRig {
 protected:
  void SetUp() override { ScreenRig::SetUp(); }

  // Builds and starts the shop (one frame).
  void Open() {
    // May be called again within a test to visit the shop anew. The store keeps its values, while
    // shop_ then points at the new component, so keep no pointer to the old one.
    Load([this](engine::Scene& s) {
      engine::SceneObject& o = s.Create("InAppurchase");
      // Must be set before the first ButtonOn call, which copies shop_ into the button's handler.
      shop_ = &o.Add<InAppurchase>();
      o.Add<engine::AudioSource>();
      InAppurchase& shop = *shop_;
      shop.Clicksound = game::ClickSound();
      // The index in Player is the character's number: 0 is the free one, 1 costs 1800 and 2 costs
      // 3000.
      for (int i = 0; i < 3; ++i) shop.Player.push_back(&s.Create("Model" + std::to_string(i)));
      shop.MainCanvas = &s.Create("MainCanvas");
      shop.TotalscoreText = &shop.MainCanvas->AddChild("TotalscoreText").Add<engine::Text>();
      shop.Playbutton = &ButtonOn(*shop.MainCanvas, "Playbutton", "Play");
      shop.Unlockbutton = &ButtonOn(*shop.MainCanvas, "Unlockbutton", "UnLock");
      shop.Pricebutton = &shop.MainCanvas->AddChild("Pricebutton");
      shop.PlayerpriceText = &shop.Pricebutton->AddChild("PlayerpriceText").Add<engine::Text>();
      // The scene hides the tag before the shop starts, so the last digit of Controls() is 0 until
      // browsing brings the tag up.
      shop.Pricebutton->SetActive(false);
      // Next and Back have a parent of their own, so hiding MainCanvas does not take them along.
      // That is why the dialog tests check them separately.
      engine::SceneObject& controls = s.Create("Controls");
      shop.Nextbutton = &ButtonOn(controls, "Nextbutton", "NextPlayer");
      shop.Backbutton = &ButtonOn(controls, "Backbutton", "BackPlayer");
      // This dialog and the next two are created shown; the start test finds them hidden because
      // the shop hides them.
      shop.Unlock = &s.Create("Unlock");
      ButtonOn(*shop.Unlock, "UnlockBuy", "UnLockCars");
      ButtonOn(*shop.Unlock, "UnlockNo", "No");
      shop.Watchvideo = &s.Create("Watchvideo");
      ButtonOn(*shop.Watchvideo, "Watch", "WatchVideo");
      ButtonOn(*shop.Watchvideo, "NoWatch", "NoWatchVideo");
      shop.Notenoughcoins = &s.Create("Notenoughcoins");
      ButtonOn(*shop.Notenoughcoins, "Ok", "Ok");
      shop.MrecPanel = &s.Create("MrecPanel");
      shop.MrecPanel->SetActive(false);
    });
    // The shop's start code has to run before a test looks at it or presses anything.
    Frames(1);
  }

  // The op does two jobs: it is the name Click looks for and the key that picks the handler. An op
  // missing from the list below gives a button that does nothing.
  engine::SceneObject& ButtonOn(engine::SceneObject& parent, const std::string& name,
                                const std::string& op) {
    engine::SceneObject& o = parent.AddChild(name);
    // A local copy, because the handler outlives this call. Capturing the member would capture the
    // fixture instead, and an old button would follow shop_ to a newer shop.
    InAppurchase* shop = shop_;
    o.Add<engine::Button>().Bind(op, [shop, op] {
      if (op == "Play") shop->Play();
      if (op == "UnLock") shop->UnLock();
      if (op == "NextPlayer") shop->NextPlayer();
      if (op == "BackPlayer") shop->BackPlayer();
      if (op == "UnLockCars") shop->UnLockCars();
      if (op == "No") shop->No();
      if (op == "WatchVideo") shop->WatchVideo();
      if (op == "NoWatchVideo") shop->NoWatchVideo();
      if (op == "Ok") shop->Ok();
    });
    return o;
  }

  // Dereferences the Ref directly, so ask only about fields that Open has filled.
  bool On(const engine::Ref<engine::SceneObject>& o) const { return o->active_self(); }
  // Unlock, Play, Next, Back, price tag: 1 shown, 0 hidden.
  std::string Controls() const {
    // Example: "01100" is the free character at the start, with Play and Next shown and Unlock,
    // Back and the tag hidden. The string says nothing about MainCanvas or the dialogs.
    std::string r;
    for (const engine::Ref<engine::SceneObject>& o :
         {shop_->Unlockbutton, shop_->Playbutton, shop_->Nextbutton, shop_->Backbutton,
          shop_->Pricebutton}) {
      r += On(o) ? '1' : '0';
    }
    return r;
  }
  // Gives -1 when no model is shown. With two shown it records a failure and carries on, returning
  // the higher index.
  int ActiveModel() const {
    int found = -1;
    for (size_t i = 0; i < shop_->Player.size(); ++i) {
      if (On(shop_->Player[i])) {
        EXPECT_EQ(found, -1) << "two models on display";
        found = static_cast<int>(i);
      }
    }
    return found;
  }
  // n / b: the player presses Next / Back; N / B: the handler runs with its button hidden.
  void Browse(const std::string& ops) {
    for (char c : ops) {
      if (c == 'N') {
        shop_->NextPlayer();
      } else if (c == 'B') {
        shop_->BackPlayer();
      } else {
        // A press fails when the button cannot be clicked, so a lower-case letter also checks that
        // the button is available. ASSERT leaves Browse only; the calling test runs on with the
        // failure recorded.
        ASSERT_TRUE(Click(c == 'n' ? "NextPlayer" : "BackPlayer")) << ops;
      }
    }
  }

  // Null until Open runs. The scene owns the component, so do not use this after the game has
  // moved on to another scene.
  InAppurchase* shop_ = nullptr;
};

TEST_F(ShopTest, StartResetsTheSelectionReadsTheStoreAndSetsUpFourFormats) {
  // Left over from an earlier choice on purpose: with 0 here the reset could not be seen.
  InAppurchase::count = 2;
  prefs_->SetInt("TotalScore", 2500);
  prefs_->SetInt("car2", 1);
  prefs_->SetInt("car4", 1);
  Open();
  EXPECT_EQ(InAppurchase::count, 0);
  EXPECT_EQ(shop_->totalscore, 2500);
  EXPECT_EQ(shop_->TotalscoreText->text, "2500");
  EXPECT_EQ(shop_->purchase2, 1);
  EXPECT_EQ(shop_->purchase4, 0);  // read only after a purchase of character 3
  EXPECT_EQ(shop_->audio->volume, 1.0f);
  // The balance is written back as it was read.
  const auto writes = Trace("pref");
  // Stops the test here if nothing was written, since back() on an empty list is undefined.
  ASSERT_FALSE(writes.empty());
  EXPECT_EQ(writes.back()["key"].str(), "TotalScore");
  EXPECT_EQ(writes.back()["value"].integer(), 2500);
  for (const engine::Ref<engine::SceneObject>& o :
       {shop_->Unlock, shop_->Notenoughcoins, shop_->Watchvideo, shop_->Backbutton,
        shop_->Unlockbutton}) {
    EXPECT_FALSE(On(o)) << o->name();
  }
  EXPECT_EQ(ActiveModel(), 0);
  EXPECT_EQ(Controls(), "01100");

  const std::vector<std::string> expected = {
      "SetSdkKey",  "Initialise",       "CreateBanner",   "SetBannerBackgroundColour",
      "ShowBanner", "LoadInterstitial", "LoadRewardedAd", "CreateMrec"};
  // Compares the full list, so order, repeats and extra calls count as well as presence.
  EXPECT_EQ(ads_.Ops(), expected);
  EXPECT_EQ(ads_.Count("CreateBanner", kBanner), 1);
  EXPECT_EQ(ads_.Count("LoadInterstitial", kUnitB), 1);
  EXPECT_EQ(ads_.Count("LoadRewardedAd", kRewarded), 1);
  EXPECT_EQ(ads_.Count("CreateMrec", kMrec), 1);
  // Index 2 is CreateBanner in the order checked above; a change to that order moves this index
  // too.
  EXPECT_EQ(ads_.calls()[2].position, engine::AdPosition::kTopCentre);
  EXPECT_EQ(ads_.banner_colour(), engine::AdColour({0, 0, 0, 0}));
  EXPECT_TRUE(ads_.banner_shown());
  EXPECT_FALSE(ads_.mrec_shown());
  // Exactly one handler: a second registration would make one event count twice.
  EXPECT_EQ(ads_.events().rewarded.revenue_paid.size(), 1u);
  EXPECT_EQ(ads_.events().banner.collapsed.size(), 1u);
}

// Each row: the ownership of characters 1 and 2, the presses (n next, b back), and then the
// model on display, Unlock/Play/Next/Back/tag, the price tag's text and Playerprice.
struct BrowseCase {
  const char* name;
  int car2;
  int car3;
  const char* presses;
  int model;
  const char* controls;
  // This text and the price below are what the last write left, not always the price of the model
  // on display. "nb" ends on character 0 with the tag hidden, yet both still hold 1800 from
  // passing character 1.
  const char* price_text;
  int price;
};
// The capital letters stand where the button is hidden: Next on the last character and Back on
// character 0. They show that the handlers stop at the ends by themselves, without relying on the
// hidden button.
const BrowseCase kBrowse[] = {
    {"NextOntoOneNotOwned", 0, 0, "n", 1, "10111", "1800", 1800},
    {"NextOntoTwoNotOwned", 0, 0, "nn", 2, "10011", "3000", 3000},
    {"NextOnTheLastKeepsItAndItsRow", 0, 0, "nnN", 2, "10011", "3000", 3000},
    {"BackOntoOneNotOwned", 0, 0, "nnb", 1, "10111", "1800", 1800},
    {"BackOntoZero", 0, 0, "nb", 0, "01100", "1800", 1800},
    {"BackOnZeroKeepsItAndItsRow", 0, 0, "B", 0, "01100", "", 0},
    {"NextOntoOneOwned", 1, 0, "n", 1, "01110", "", 0},
    {"NextOntoTwoOwned", 1, 1, "nn", 2, "01010", "", 0},
    {"BackOntoOneOwned", 1, 1, "nnb", 1, "01110", "", 0},
    // From 2 owned back to 1 not owned the tag stays hidden while Unlock and the price change.
    {"BackFromTwoOwnedOntoOneNotOwned", 0, 1, "nnb", 1, "10110", "1800", 1800},
    // Only a flag of 1 is owned: any other stored value is a character still to buy, never
    // one that plays without being bought.
    {"FlagSevenIsNotOwned", 7, 0, "n", 1, "10111", "1800", 1800},
    {"FlagTwoIsNotOwned", 2, 0, "n", 1, "10111", "1800", 1800},
    {"FlagMinusOneIsNotOwned", -1, 0, "n", 1, "10111", "1800", 1800},
    {"FlagTwoOnTheLastIsNotOwned", 1, 2, "nn", 2, "10011", "3000", 3000},
};

// ShopTest already derives from the gtest Test class, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class BrowseTest : public ShopTest, public ::testing::WithParamInterface<BrowseCase> {};

TEST_P(BrowseTest, FollowsTheBrowsingTable) {
  const BrowseCase& c = GetParam();
  // Both flags are written before Open, even when 0, so the row fully decides the ownership.
  prefs_->SetInt("car2", c.car2);
  prefs_->SetInt("car3", c.car3);
  Open();
  Browse(c.presses);
  EXPECT_EQ(ActiveModel(), c.model);
  // The static selection must follow the model on display, because it is what the next scene
  // receives.
  EXPECT_EQ(InAppurchase::count, c.model);
  EXPECT_EQ(shop_->q, c.model);
  EXPECT_EQ(Controls(), c.controls);
  EXPECT_EQ(shop_->PlayerpriceText->text, c.price_text);
  EXPECT_EQ(shop_->Playerprice, c.price);
}

INSTANTIATE_TEST_SUITE_P(Shop, BrowseTest, ::testing::ValuesIn(kBrowse),
                         [](const ::testing::TestParamInfo<BrowseCase>& param) {
                           return std::string(param.param.name);
                         });

// The lower edge of "can afford": 1800 coins for a price of 1800. The next test takes the other
// side of the edge with 1799.
TEST_F(ShopTest, ABalanceOfExactlyThePriceBuysTheCharacter) {
  prefs_->SetInt("TotalScore", 1800);
  Open();
  ads_.FireMrecLoaded(kMrec);  // the medium rectangle has an ad to show
  Browse("n");
  // Opening the shop already asked for an interstitial, so the log is emptied to count just what
  // the press causes.
  ads_.ClearCalls();
  ASSERT_TRUE(Click("UnLock"));
  EXPECT_TRUE(On(shop_->Unlock));
  EXPECT_FALSE(On(shop_->Watchvideo));
  EXPECT_FALSE(On(shop_->MainCanvas));
  EXPECT_FALSE(On(shop_->Nextbutton));
  EXPECT_FALSE(On(shop_->Backbutton));
  EXPECT_TRUE(On(shop_->MrecPanel));
  EXPECT_TRUE(ads_.mrec_shown());
  EXPECT_EQ(ads_.Count("LoadInterstitial", kUnitB), 1);  // no ad was ready

  ASSERT_TRUE(Click("UnLockCars"));
  EXPECT_EQ(prefs_->GetInt("car2"), 1);
  // The default of -1 tells a stored 0 (1800 - 1800) from a key that is missing.
  EXPECT_EQ(prefs_->GetInt("TotalScore", -1), 0);
  EXPECT_EQ(shop_->purchase2, 1);
  EXPECT_EQ(shop_->totalscore, 0);
  EXPECT_EQ(shop_->TotalscoreText->text, "0");
  EXPECT_FALSE(On(shop_->Unlock));
  EXPECT_TRUE(On(shop_->MainCanvas));
  // Play instead of Unlock and no price tag any more; Next and Back are back.
  EXPECT_EQ(Controls(), "01110");
  // The MREC went with the dialog: left up, it stands over the character and by Play.
  EXPECT_FALSE(ads_.mrec_shown());
  EXPECT_FALSE(On(shop_->MrecPanel));
}

// With 1799 coins the same press leads to the video offer, and the buy dialog stays closed.
TEST_F(ShopTest, OneCoinShortOffersAVideoInstead) {
  prefs_->SetInt("TotalScore", 1799);
  Open();
  Browse("n");
  ASSERT_TRUE(Click("UnLock"));
  EXPECT_TRUE(On(shop_->Watchvideo));
  EXPECT_FALSE(On(shop_->Unlock));
  EXPECT_FALSE(On(shop_->MainCanvas));
  EXPECT_TRUE(ads_.mrec_shown());
}

// Character 2 can be reached and bought without owning character 1. The balance goes from 3200 to
// 200.
TEST_F(ShopTest, TheSecondCharacterCostsThreeThousand) {
  prefs_->SetInt("TotalScore", 3200);
  Open();
  Browse("nn");
  ASSERT_TRUE(Click("UnLock"));
  ASSERT_TRUE(Click("UnLockCars"));
  EXPECT_EQ(prefs_->GetInt("car3"), 1);
  EXPECT_EQ(prefs_->GetInt("TotalScore"), 200);
  EXPECT_FALSE(On(shop_->Nextbutton));  // the last character
  EXPECT_TRUE(On(shop_->Backbutton));
}

TEST_F(ShopTest, ABoughtCharacterIsPlayableOnTheNextVisit) {
  prefs_->SetInt("TotalScore", 1800);
  Open();
  Browse("n");
  ASSERT_TRUE(Click("UnLock"));
  ASSERT_TRUE(Click("UnLockCars"));
  Open();  // the shop is built afresh; the store keeps the purchase
  // Buying does not carry the selection over: a new visit starts on character 0, and the player
  // browses to the bought one.
  EXPECT_EQ(InAppurchase::count, 0);
  EXPECT_EQ(ActiveModel(), 0);
  Browse("n");
  EXPECT_EQ(Controls(), "01110");
}

// The press shows the ad and leaves the screen as it was; the interstitial's hidden event is what
// opens the buy dialog. A close that never came would leave the dialog unopened.
TEST_F(ShopTest, WithAnAdReadyTheBuyDialogWaitsForItsClose) {
  prefs_->SetInt("TotalScore", 5000);
  Open();
  Browse("n");
  ads_.SetInterstitialReady(kUnitB, true);
  ads_.ClearCalls();
  ASSERT_TRUE(Click("UnLock"));
  EXPECT_EQ(ads_.Count("ShowInterstitial", kUnitB), 1);
  EXPECT_EQ(InAppurchase::b, 2);
  EXPECT_FALSE(On(shop_->Unlock));
  EXPECT_TRUE(On(shop_->MainCanvas));
  ads_.FireInterstitialHidden(kUnitB);
  EXPECT_EQ(InAppurchase::b, 0);
  EXPECT_TRUE(On(shop_->Unlock));
  EXPECT_FALSE(On(shop_->MainCanvas));
  EXPECT_EQ(ads_.Count("LoadInterstitial"), 0);  // the close asks for no new ad
}

// On character 0 the handler writes the text and stops there: no dialog, no medium rectangle, and
// the main canvas stays up.
TEST_F(ShopTest, UnlockOnTheFreeCharacterSaysFreeAndKeepsTheControls) {
  Open();
  shop_->UnLock();  // the button is hidden on character 0; the handler itself is safe
  EXPECT_EQ(shop_->PlayerpriceText->text, "Free");
  EXPECT_FALSE(On(shop_->Unlock));
  EXPECT_FALSE(On(shop_->Watchvideo));
  EXPECT_TRUE(On(shop_->MainCanvas));
  EXPECT_TRUE(On(shop_->Nextbutton));
  EXPECT_FALSE(ads_.mrec_shown());
}

TEST_F(ShopTest, AVideoAddsFifteenHundredCoinsTwoSecondsAfterItStarts) {
  prefs_->SetInt("TotalScore", 300);
  Open();
  Browse("n");
  ASSERT_TRUE(Click("UnLock"));
  ASSERT_TRUE(On(shop_->Watchvideo));
  // Readiness has to be set before the press, because WatchVideo decides there between showing a
  // video and the no-video dialog.
  ads_.SetRewardedReady(kRewarded, true);
  ads_.ClearCalls();
  ASSERT_TRUE(Click("WatchVideo"));
  // Taken right after the press and before the displayed event, with no frame between, so the
  // delay is measured from the start of the video.
  const double shown_at = e_.clock().unscaled_time();
  EXPECT_EQ(ads_.Count("ShowRewardedAd", kRewarded), 1);
  EXPECT_EQ(InAppurchase::b, 3);
  ads_.FireRewardedDisplayed(kRewarded);
  // Runs frames until the balance changes, for 10 seconds at most; the result is empty if it does
  // not, which the next line checks before the value is read.
  const auto paid_at = TimeWhen([&] { return shop_->totalscore != 300; }, 10.0);
  ASSERT_TRUE(paid_at.has_value());
  // The payment happens on a frame, so it can miss the two-second mark by a step; two steps are
  // allowed.
  EXPECT_NEAR(*paid_at - shown_at, 2.0, 2 * kStep);
  EXPECT_EQ(prefs_->GetInt("TotalScore"), 1800);
  EXPECT_EQ(shop_->TotalscoreText->text, "1800");
  EXPECT_FALSE(On(shop_->Watchvideo));
  EXPECT_TRUE(On(shop_->MainCanvas));
  EXPECT_TRUE(On(shop_->Backbutton));
  EXPECT_TRUE(On(shop_->Nextbutton));  // character 1 lies between the ends
  // Fired after the coins have arrived: the payment does not wait for the video to be closed.
  ads_.FireRewardedHidden(kRewarded);
  EXPECT_EQ(InAppurchase::b, 0);
  EXPECT_EQ(ads_.Count("LoadRewardedAd"), 0);  // no new video after showing one
  // Now affordable.
  ASSERT_TRUE(Click("UnLock"));
  // 300 + 1500 is exactly the price of 1800, so the same button that offered a video before now
  // opens the buy dialog.
  EXPECT_TRUE(On(shop_->Unlock));
}

TEST_F(ShopTest, NoVideoReadyOpensTheNoVideoDialogAndAsksForOne) {
  prefs_->SetInt("TotalScore", 100);
  Open();
  ads_.FireMrecLoaded(kMrec);  // the medium rectangle has an ad to show
  Browse("n");
  ASSERT_TRUE(Click("UnLock"));
  // Drops the rewarded load made when the shop opened, so the count of 1 below belongs to this
  // press.
  ads_.ClearCalls();
  ASSERT_TRUE(Click("WatchVideo"));
  EXPECT_EQ(ads_.Count("ShowRewardedAd"), 0);
  EXPECT_EQ(ads_.Count("LoadRewardedAd", kRewarded), 1);
  EXPECT_FALSE(On(shop_->Watchvideo));
  EXPECT_TRUE(On(shop_->Notenoughcoins));
  EXPECT_FALSE(On(shop_->MainCanvas));  // behind the dialog nothing stays live
  EXPECT_TRUE(On(shop_->MrecPanel));
  EXPECT_TRUE(ads_.mrec_shown());
  EXPECT_EQ(prefs_->GetInt("TotalScore"), 100);
  ASSERT_TRUE(Click("Ok"));
  EXPECT_FALSE(On(shop_->Notenoughcoins));
  EXPECT_TRUE(On(shop_->MainCanvas));
  EXPECT_TRUE(On(shop_->Nextbutton));
  EXPECT_TRUE(On(shop_->Backbutton));
}

// 1500 more coins would pass INT_MAX, and signed overflow is undefined in C++. The balance has to
// stop at the limit instead of wrapping to a negative number.
TEST_F(ShopTest, CoinsStopAtTheLargestBalance) {
  prefs_->SetInt("TotalScore", INT_MAX - 100);
  Open();
  Browse("n");
  ads_.SetRewardedReady(kRewarded, true);
  // Called directly, because this balance covers the price and Unlock would therefore not open the
  // dialog that holds the video button.
  shop_->WatchVideo();
  ads_.FireRewardedDisplayed(kRewarded);
  RunUntil(3.0);
  EXPECT_EQ(prefs_->GetInt("TotalScore"), INT_MAX);
}

TEST_F(ShopTest, AVideoThatFailsToShowPaysNothingAndSaysNoVideoIsReady) {
  prefs_->SetInt("TotalScore", 300);
  Open();
  Browse("n");
  ASSERT_TRUE(Click("UnLock"));
  ads_.SetRewardedReady(kRewarded, true);
  ASSERT_TRUE(Click("WatchVideo"));
  ads_.FireRewardedDisplayFailed(kRewarded);
  EXPECT_TRUE(On(shop_->Notenoughcoins));
  EXPECT_FALSE(On(shop_->Watchvideo));
  // Well past the two-second delay, so a payment still waiting after the failed show would have
  // turned up by now.
  RunUntil(5.0);
  EXPECT_EQ(prefs_->GetInt("TotalScore"), 300);
  EXPECT_EQ(InAppurchase::b, 0);
}

// Payment needs two things in either order: the two-second delay has passed and the displayed
// event has come. Here the delay ends first, so the event itself has to pay.
TEST_F(ShopTest, AVideoPaysWhenItsDisplayedEventComesLateAndOnceOnly) {
  prefs_->SetInt("TotalScore", 300);
  Open();
  Browse("n");
  ASSERT_TRUE(Click("UnLock"));
  ads_.SetRewardedReady(kRewarded, true);
  ASSERT_TRUE(Click("WatchVideo"));
  // RunUntil takes a point in time, not a length, so the current time is added.
  RunUntil(e_.clock().unscaled_time() + 3.0);
  EXPECT_EQ(prefs_->GetInt("TotalScore"), 300);  // not shown yet
  ads_.FireRewardedDisplayed(kRewarded);
  // No frame runs between the event and this check, so the coins are added inside the event's
  // handler.
  EXPECT_EQ(prefs_->GetInt("TotalScore"), 1800);
  ads_.FireRewardedDisplayed(kRewarded);
  RunUntil(e_.clock().unscaled_time() + 3.0);
  // A second event for the same video must add nothing; paying again would give 3300.
  EXPECT_EQ(prefs_->GetInt("TotalScore"), 1800);
}

TEST_F(ShopTest, DialogClosersRestoreTheControls) {
  prefs_->SetInt("TotalScore", 5000);
  Open();
  Browse("n");
  ASSERT_TRUE(Click("UnLock"));
  ASSERT_TRUE(Click("No"));
  EXPECT_FALSE(On(shop_->Unlock));
  EXPECT_TRUE(On(shop_->MainCanvas));
  EXPECT_TRUE(On(shop_->Nextbutton));
  EXPECT_TRUE(On(shop_->Backbutton));

  // The shop reads the balance when it starts, so the new value needs a fresh Open. With 0 coins,
  // Unlock leads to the video offer, whose closer is the one under test.
  prefs_->SetInt("TotalScore", 0);
  Open();
  Browse("nn");  // the last character: Next stays hidden
  ASSERT_TRUE(Click("UnLock"));
  ASSERT_TRUE(On(shop_->Watchvideo));
  ASSERT_TRUE(Click("NoWatchVideo"));
  EXPECT_FALSE(On(shop_->Watchvideo));
  EXPECT_TRUE(On(shop_->MainCanvas));
  EXPECT_TRUE(On(shop_->Backbutton));
  EXPECT_FALSE(On(shop_->Nextbutton));
}

// With no interstitial ready, one frame is enough to leave. With one ready, the shop stays until
// the ad is closed, and closing it is also what hides the banner.
TEST_F(ShopTest, PlayLeavesAtOnceKeepingTheBannerOrAfterTheAdHidingIt) {
  prefs_->SetInt("car3", 1);
  Open();
  Browse("nn");
  ASSERT_TRUE(Click("Play"));
  Frames(1);
  EXPECT_EQ(SceneName(), "LevelSelection");
  EXPECT_EQ(InAppurchase::count, 2);  // the selection goes on to the level scene
  EXPECT_TRUE(ads_.banner_shown());
  EXPECT_EQ(ads_.Count("HideBanner"), 0);

  Open();
  ads_.SetInterstitialReady(kUnitB, true);
  ASSERT_TRUE(Click("Play"));
  EXPECT_EQ(InAppurchase::b, 1);
  // Ten frames without the hidden event: the shop must stay in its scene however long the ad is
  // up.
  Frames(10);
  EXPECT_EQ(SceneName(), "T");
  ads_.FireInterstitialHidden(kUnitB);
  EXPECT_EQ(InAppurchase::b, 0);
  // Checked before the next frame, so the banner goes when the ad closes and not with the change
  // of scene.
  EXPECT_FALSE(ads_.banner_shown());
  Frames(1);
  EXPECT_EQ(SceneName(), "LevelSelection");
}

// The two formats count their failures apart: one interstitial failure and two rewarded ones give
// 1 and 2.
TEST_F(ShopTest, FailedLoadsRetryPerFormat) {
  Open();
  ads_.FireInterstitialLoadFailed(kUnitB);
  ads_.FireRewardedLoadFailed(kRewarded);
  ads_.FireRewardedLoadFailed(kRewarded);
  EXPECT_EQ(shop_->retryAttemptInterstitial, 1);
  EXPECT_EQ(shop_->retryAttemptReward, 2);
  // Drops the loads made at the start, so the counts after the wait are retries alone.
  ads_.ClearCalls();
  RunUntil(2.1);
  EXPECT_EQ(ads_.Count("LoadInterstitial"), 1);
  EXPECT_EQ(ads_.Count("LoadRewardedAd"), 1);  // the first retry of the two
  ads_.FireRewardedLoaded(kRewarded);
  // A successful load sets the counter back to 0, so the next failure starts counting afresh.
  EXPECT_EQ(shop_->retryAttemptReward, 0);
  ads_.FireRewardedDisplayFailed(kRewarded);
  // Goes from 1 to 2 with no time run: a failed show asks for another video at once. It is not
  // counted as a failed load, so the counter stays at 0.
  EXPECT_EQ(ads_.Count("LoadRewardedAd"), 2);
  EXPECT_EQ(shop_->retryAttemptReward, 0);
}

}  // namespace
