// The front end through the real binary: the splash and its closing interstitial, the loading
// bar, the main menu's buttons, links, share, exit path, reset and sound switch, the character
// shop's browsing, buying and video coins, the level selection's locks, PlayLevel and reset,
// and the whole way from the splash into a level, offline and with ads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_settings.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

using testing_support::GameRun;
using testing_support::JsonValue;

// One frame of game time at 60 frames a second. The tests use it as their unit of tolerance: an
// event may land a frame or two beside its nominal time, so 2 * kStep allows about 0.033 s.
constexpr double kStep = 1.0 / 60;

// Arguments come first and the script second. With no arguments, as in the online tests below, the
// run starts at the splash and has ads to show; "--ads offline" and "--scene" change those two
// things.
GameRun Play(const std::vector<std::string>& args, const std::string& script) {
  return testing_support::RunHeadless(args, script);
}

using testing_support::HasActive;
std::string Text(const JsonValue& dump, const std::string& name) {
  return dump["texts"][name].str();
}

// The scenes in the order they loaded.
std::vector<std::string> Scenes(const GameRun& run) {
  // The scene a run starts in is listed too: a run begun with "--scene Mainmenu" that moves on to
  // the shop gives {"Mainmenu", "InAppurchase"}. Comparing the whole list therefore also catches
  // an extra or repeated load.
  std::vector<std::string> names;
  for (const JsonValue& e : run.Events("scene")) names.push_back(e["name"].str());
  return names;
}

// Ad events of a format and operation.
std::vector<JsonValue> Ads(const GameRun& run, const std::string& format, const std::string& op) {
  std::vector<JsonValue> out;
  for (const JsonValue& e : run.Events("ad")) {
    // Both fields must match exactly. No match gives an empty vector, which is how the tests state
    // that an ad was not shown or a banner not hidden.
    if (e["format"].str() == format && e["op"].str() == op) out.push_back(e);
  }
  return out;
}

// The pref writes of `key`, in order.
std::vector<int> Writes(const GameRun& run, const std::string& key) {
  // A value given with --pref is traced as a write as well and comes first. With "--pref
  // SavedLevel=5" and then a reset the result is {5, 0}, not {0}.
  std::vector<int> values;
  for (const JsonValue& e : run.Events("pref")) {
    if (e["key"].str() == key) values.push_back(e["value"].integer());
  }
  return values;
}

double SceneTime(const GameRun& run, const std::string& name) {
  const JsonValue* e = run.First("scene", "name", name);
  // A scene that did not load gives -1, a time no event has, so the comparisons below fail with a
  // readable number instead of following a null pointer.
  return e != nullptr ? e->operator[]("t").number : -1.0;
}

// --- Splash and loading -------------------------------------------------------------------------

TEST(FrontEnd, OfflineTheSplashOpensTheMenuFiveSecondsAfterItStarts) {
  const GameRun run = Play({"--ads", "offline"}, "until-scene Mainmenu 10\nquit\n");
  // The exit status is checked with ASSERT before anything else is read: after a refused script
  // line the trace stops short, and the later checks would only repeat that failure in less clear
  // terms.
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  EXPECT_EQ(Scenes(run), (std::vector<std::string>{"Splash", "Mainmenu"}));
  // The request comes in the frame that passes 5 s; the menu loads after it.
  EXPECT_NEAR(SceneTime(run, "Mainmenu"), 5.0 + kStep, 1e-4);
  EXPECT_TRUE(Ads(run, "interstitial", "show").empty());
  // The splash's first load and its first retry 2 s after the failure.
  const auto loads = Ads(run, "interstitial", "load");
  // This has to be an ASSERT because loads[1] is read below. More than two loads are accepted,
  // since further retries may fit in before the menu opens.
  ASSERT_GE(loads.size(), 2u);
  EXPECT_EQ(loads[0]["unit"].str(), build_settings::kInterstitialUnitA);
  const auto failed = Ads(run, "interstitial", "load_failed");
  ASSERT_FALSE(failed.empty());
  // Measured from the failure and not from the first load, so the time the failed request itself
  // took does not count towards the 2 s.
  EXPECT_NEAR(loads[1]["t"].number - failed[0]["t"].number, 2.0, 2 * kStep);
}

TEST(FrontEnd, OnlineTheSplashShowsItsInterstitialAndTheMenuFollowsTheClose) {
  // The ad comes up at about 5 s and is left open until 8 s. The two dumps stand on either side of
  // the close, so the first shows the splash still waiting and the second the menu that followed.
  const GameRun run = Play({},
                           "wait 8\n"
                           "dump\n"
                           "ad close\n"
                           "until-scene Mainmenu 2\n"
                           "dump\n"
                           "quit\n");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto shows = Ads(run, "interstitial", "show");
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0]["unit"].str(), build_settings::kInterstitialUnitA);
  EXPECT_NEAR(shows[0]["t"].number, 5.0, 2 * kStep);
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(dumps[0]["scene"].str(), "Splash");  // the player has not closed the ad yet
  EXPECT_EQ(dumps[0]["statics"]["SplashScreen.a"].integer(), 1);
  EXPECT_EQ(dumps[1]["scene"].str(), "Mainmenu");
  EXPECT_EQ(dumps[1]["statics"]["SplashScreen.a"].integer(), 0);
  const auto hidden = Ads(run, "interstitial", "hidden");
  ASSERT_EQ(hidden.size(), 1u);
  // The close is not sent before 8 s. A menu that ignored the open ad would have loaded at about
  // 5.02 s, as in the offline test, and would fail here.
  EXPECT_GE(SceneTime(run, "Mainmenu"), 8.0);
}

TEST(FrontEnd, TheLoadingBarFillsInAHundredTicksThenTheLevelLoads) {
  // Dumps after the first tick, just before and at the last, and when the level is in.
  const GameRun run = Play({"--scene", "Loading"},
                           "wait 0.5\n"
                           "dump\n"
                           "wait 0.55\n"
                           "dump\n"
                           "wait 1.95\n"
                           "dump\n"
                           "wait 0.0166666667\n"
                           "dump\n"
                           "until-scene MainScene 5\n"
                           "quit\n");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 4u);
  EXPECT_EQ(Text(dumps[0], "text"), "");  // never 0%
  // The empty and the full bar are compared exactly, because 0 and 1 have exact floating-point
  // values. The 1% fill needs a tolerance, as 0.01 has none.
  EXPECT_EQ(dumps[0]["fills"]["Fill"].number, 0.0);
  EXPECT_EQ(Text(dumps[1], "text"), "1%");
  EXPECT_NEAR(dumps[1]["fills"]["Fill"].number, 0.01, 1e-4);
  EXPECT_EQ(Text(dumps[2], "text"), "99%");
  EXPECT_EQ(Text(dumps[3], "text"), "100%");
  EXPECT_EQ(dumps[3]["fills"]["Fill"].number, 1.0);
  // The full bar stays up for one second before the level loads: 100% at about 3.02 s, the level
  // at about 4.02 s, which is within the two frames allowed around 4.0 below.
  EXPECT_NEAR(SceneTime(run, "MainScene") - dumps[3]["t"].number, 1.0, 2 * kStep);
  // About 4 s in all at 60 frames a second: the ticks keep to the clock.
  EXPECT_NEAR(SceneTime(run, "MainScene"), 4.0, 2 * kStep);
  EXPECT_TRUE(run.Events("ad").empty());  // the loading screen shows no ads
}

// --- Main menu ----------------------------------------------------------------------------------

TEST(FrontEnd, TheMenuButtonsComeUpInSequenceAndRespondOnlyOnceClickable) {
  // The dumps fall at 0.9, 1.2, 1.7 and 2.2 s. The eight small buttons must appear between the
  // first two and Play between the second and third; the click comes after the last, once Play
  // responds.
  const GameRun run = Play({"--scene", "Mainmenu", "--ads", "offline"},
                           "wait 0.9\ndump\nwait 0.3\ndump\nwait 0.5\ndump\nwait 0.5\ndump\n"
                           "click Play\nuntil-scene InAppurchase 1\nquit\n");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 4u);
  const char* eight[] = {"ShareButton",   "MoreButton", "TwitterButton", "ResetButton",
                         "YoutubeButton", "ExitButton", "FbButton",      "RateusButton"};
  for (const char* b : eight) {
    EXPECT_FALSE(HasActive(dumps[0], b)) << b;
    EXPECT_TRUE(HasActive(dumps[1], b)) << b;
  }
  EXPECT_FALSE(HasActive(dumps[1], "PlayButton"));
  EXPECT_TRUE(HasActive(dumps[2], "PlayButton"));
  EXPECT_FALSE(HasActive(dumps[0], "RateUs"));
  EXPECT_FALSE(HasActive(dumps[0], "Exit"));
  // Offline, Play goes straight to the shop and asks for the next interstitial.
  EXPECT_EQ(Scenes(run), (std::vector<std::string>{"Mainmenu", "InAppurchase"}));
  EXPECT_TRUE(Ads(run, "interstitial", "show").empty());

  // 1.8 s lies between the moment Play is visible (by 1.7 s, as above) and the moment it accepts
  // clicks at 2 s. This is why the other menu tests wait 2.1 s before their first click.
  const GameRun early =
      Play({"--scene", "Mainmenu", "--ads", "offline"}, "wait 1.8\nclick Play\nquit\n");
  EXPECT_EQ(early.exit_status, 2) << "Play is up but not clickable before 2 s";
  // A bad command-line option also ends with status 2, so the error event in the trace is checked
  // too.
  ASSERT_NE(early.First("error"), nullptr);
}

TEST(FrontEnd, TheMenuLinksOpenTheirBuildSettingsAndShareOpensTheSheet) {
  // Offline there is no interstitial to wait for, so each click can act at once and the clicks may
  // follow one another without an "ad close" between them.
  const GameRun run = Play({"--scene", "Mainmenu", "--ads", "offline"},
                           "wait 2.1\n"
                           "click Rateus\nclick Moregames\nclick Facebook\nclick Youtube\n"
                           "click Twitter\nclick Share\nwait 0.1\nquit\n");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  std::vector<std::string> urls;
  for (const JsonValue& e : run.Events("url")) urls.push_back(e["url"].str());
  // The order is that of the clicks in the script: Rateus, Moregames, Facebook, Youtube, Twitter.
  // The comparison of whole vectors checks order and count together, so a link opened twice fails
  // as well.
  const std::vector<std::string> expected = {
      build_settings::kStoreUrl, build_settings::kMoreGamesUrl, build_settings::kFacebookUrl,
      build_settings::kYoutubeUrl, build_settings::kTwitterUrl};
  EXPECT_EQ(urls, expected);
  const auto shares = run.Events("share");
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0]["text"].str(), std::string("Let me recommend you this application ") +
                                         build_settings::kStoreWebUrl + " Scarnfold.");
  EXPECT_EQ(shares[0]["title"].str(), "Share");
  // The SDK key is never traced.
  EXPECT_EQ(run.trace_text.find(build_settings::kAdSdkKey), std::string::npos);
}

TEST(FrontEnd, WithAnAdReadyALinkOpensOnlyAfterTheAdCloses) {
  const GameRun run = Play({"--scene", "Mainmenu"},
                           "wait 2.1\nclick Rateus\nwait 1\ndump\nad close\nwait 0.1\nquit\n");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto shows = Ads(run, "interstitial", "show");
  ASSERT_EQ(shows.size(), 1u);
  // The menu's interstitial uses unit B, while the splash and PlayLevel use unit A.
  EXPECT_EQ(shows[0]["unit"].str(), build_settings::kInterstitialUnitB);
  EXPECT_EQ(run.Events("dump").at(0)["statics"]["Mainmenu.a"].integer(), 6);
  const auto urls = run.Events("url");
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0]["url"].str(), build_settings::kStoreUrl);
  // The dump is taken a full second after the click, with the ad still open. A link opened
  // straight from the click would carry an earlier time than the dump and fail.
  EXPECT_GT(urls[0]["t"].number, run.Events("dump").at(0)["t"].number);
}

TEST(FrontEnd, TheExitPathAsksForARatingThenConfirmsAndQuits) {
  // Escape brings up the rating dialog, RateusNo leads on to the exit question, and No closes
  // that. RateusExit then starts the same path again, this time answered with Yes. The script has
  // no quit line, because that would log a quit event of its own and blur the count below.
  const GameRun run = Play({"--scene", "Mainmenu", "--ads", "offline"},
                           "wait 2.1\n"
                           "key Escape tap\nwait 0.1\ndump\n"
                           "click RateusNo\ndump\n"
                           "click No\ndump\n"
                           "click RateusExit\nclick RateusNo\nclick Yes\nwait 0.1\n");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto dumps = run.Events("dump");
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_TRUE(HasActive(dumps[0], "RateUs"));
  // The medium rectangle is asked for; offline no ad fills it, so no empty backdrop stands
  // over the dialog.
  EXPECT_FALSE(Ads(run, "mrec", "show").empty());
  EXPECT_FALSE(HasActive(dumps[0], "MrecPanel"));
  EXPECT_FALSE(HasActive(dumps[1], "RateUs"));
  EXPECT_TRUE(HasActive(dumps[1], "Exit"));
  // No returns to the menu and does not quit, otherwise the second pass through the dialogs could
  // not run.
  EXPECT_FALSE(HasActive(dumps[2], "Exit"));
  EXPECT_EQ(run.Events("quit").size(), 1u);

  // While the dialog is up the menu's own buttons do not respond.
  const GameRun blocked = Play({"--scene", "Mainmenu", "--ads", "offline"},
                               "wait 2.1\nkey Escape tap\nwait 0.1\nclick Play\n");
  // At 2.2 s Play would normally accept the click, as other tests show, so the refusal comes from
  // the open dialog and not from the 2 s start delay.
  EXPECT_EQ(blocked.exit_status, 2);
}

TEST(FrontEnd, TheMenuResetAndSoundSwitch) {
  const GameRun run = Play(
      {"--scene", "Mainmenu", "--ads", "offline", "--pref", "SavedLevel=5", "--pref", "Level=3",
       "--pref", "TotalScore=700"},
      "wait 2.1\nclick AskReset\nclick Reset\nclick SoundStop\nclick SoundStop\nclick SoundPlay\n"
      "click Play\nuntil-scene InAppurchase 1\nclick Play\nuntil-scene LevelSelection 1\n"
      "wait 0.1\nclick PlayLevel 1\n");
  // The click on PlayLevel 1 is meant to be refused, and it is the last line of the script. With
  // the stored SavedLevel of 5 that level would have been open; after the reset the value is 0.
  EXPECT_EQ(run.exit_status, 2) << "after the reset only the first level is playable";
  EXPECT_EQ(Writes(run, "Level"), (std::vector<int>{3, 0}));
  EXPECT_EQ(Writes(run, "SavedLevel"), (std::vector<int>{5, 0}));
  // The reset clears the level progress and leaves the coins alone. The list cannot be empty here,
  // as the --pref value is itself a write.
  EXPECT_EQ(Writes(run, "TotalScore").back(), 700);
  std::vector<double> volumes;
  for (const JsonValue& e : run.Events("volume")) volumes.push_back(e["value"].number);
  // SoundStop is clicked twice but gives one volume event: stopping sound that is already off
  // changes nothing and is not traced.
  EXPECT_EQ(volumes, (std::vector<double>{0.0, 1.0}));
}

// --- Character shop -----------------------------------------------------------------------------

TEST(FrontEnd, TheShopBrowsesBuysWithCoinsAndOffersAVideoWhenShort) {
  // The balance equals the price of character 1, so the run tests the edge where exactly enough
  // coins must do. UnLock opens a dialog chosen by the balance, and UnLockCars inside it makes the
  // purchase. The dumps d[0] to d[7] follow the script one step at a time.
  const GameRun run =
      Play({"--scene", "InAppurchase", "--ads", "offline", "--pref", "TotalScore=1800"},
           "wait 0.1\ndump\n"
           "click NextPlayer\ndump\n"
           "click UnLock\ndump\n"
           "click UnLockCars\ndump\n"  // offline: no ad, so no close control either
           "click NextPlayer\nwait 0.05\ndump\n"
           "click UnLock\ndump\n"
           "click WatchVideo\ndump\n"
           "click Ok\ndump\n"
           "quit\n");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text << run.trace_text;
  const auto d = run.Events("dump");
  ASSERT_EQ(d.size(), 8u);
  // Character 0: free, playable.
  EXPECT_EQ(Text(d[0], "TotalscoreText"), "1800");
  EXPECT_EQ(Text(d[0], "CharacterName"), "Raptor");
  EXPECT_TRUE(HasActive(d[0], "Playbutton"));
  EXPECT_FALSE(HasActive(d[0], "Unlockbutton"));
  EXPECT_FALSE(HasActive(d[0], "Pricebutton"));
  // Character 1: 1800 coins.
  EXPECT_EQ(Text(d[1], "PlayerpriceText"), "1800");
  EXPECT_TRUE(HasActive(d[1], "Unlockbutton"));
  EXPECT_FALSE(HasActive(d[1], "Playbutton"));
  // The count starts at zero: one NextPlayer from the first character gives 1.
  EXPECT_EQ(d[1]["statics"]["InAppurchase.count"].integer(), 1);
  // Exactly enough: the buy dialog, with the MREC asked for (offline it has no ad, so no
  // backdrop either).
  EXPECT_TRUE(HasActive(d[2], "Unlock"));
  EXPECT_FALSE(HasActive(d[2], "MainCanvas"));
  EXPECT_FALSE(HasActive(d[2], "MrecPanel"));
  // Bought: balance 0, Play instead of Unlock.
  EXPECT_EQ(d[3]["prefs"]["car2"].integer(), 1);
  EXPECT_EQ(d[3]["prefs"]["TotalScore"].integer(), 0);
  EXPECT_EQ(Text(d[3], "TotalscoreText"), "0");
  EXPECT_TRUE(HasActive(d[3], "Playbutton"));
  EXPECT_FALSE(HasActive(d[3], "Unlockbutton"));
  EXPECT_FALSE(HasActive(d[3], "MrecPanel"));
  // Character 2 (its name follows a frame later): 3000 coins, too dear: the video offer; offline no
  // video, so the no-video dialog and a new rewarded load.
  EXPECT_EQ(Text(d[4], "PlayerpriceText"), "3000");
  EXPECT_EQ(Text(d[4], "CharacterName"), "Spinosaurus");
  EXPECT_TRUE(HasActive(d[5], "Watchvideo"));
  EXPECT_TRUE(HasActive(d[6], "Notenoughcoins"));
  EXPECT_FALSE(HasActive(d[6], "MainCanvas"));  // behind the dialog nothing stays live
  EXPECT_FALSE(HasActive(d[7], "Notenoughcoins"));
  // Ok brings the browsing controls back. Character 2 is the end of the row, so there is a way
  // back but no Next.
  EXPECT_TRUE(HasActive(d[7], "Backbutton"));
  EXPECT_FALSE(HasActive(d[7], "Nextbutton"));
  EXPECT_TRUE(Ads(run, "rewarded", "show").empty());
  EXPECT_GE(Ads(run, "rewarded", "load").size(), 2u);
}

TEST(FrontEnd, ARewardedVideoPaysFifteenHundredCoinsTwoSecondsAfterItShows) {
  // The first wait gives the ads time to load. After WatchVideo the dumps fall 1.9 s and 2.1 s
  // later, one on each side of the 2 s payment, and the last one follows the close of the video.
  const GameRun run = Play({"--scene", "InAppurchase", "--pref", "TotalScore=100"},
                           "wait 1.5\n"
                           "click NextPlayer\n"
                           "click UnLock\n"  // an interstitial is ready: the dialog follows it
                           "ad close\nwait 0.1\ndump\n"
                           "click WatchVideo\n"
                           "wait 1.9\ndump\nwait 0.2\ndump\n"
                           "ad close\nwait 0.1\ndump\nquit\n");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text << run.trace_text;
  const auto d = run.Events("dump");
  ASSERT_EQ(d.size(), 4u);
  EXPECT_TRUE(HasActive(d[0], "Watchvideo"));
  const auto shows = Ads(run, "rewarded", "show");
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0]["unit"].str(), build_settings::kRewardedUnit);
  EXPECT_EQ(d[1]["prefs"]["TotalScore"].integer(), 100);
  // 100 + 1500 = 1600, with the video still open.
  EXPECT_EQ(d[2]["prefs"]["TotalScore"].integer(), 1600);
  const std::vector<int> writes = Writes(run, "TotalScore");
  ASSERT_FALSE(writes.empty());
  // Closing the video must not pay again; a second payment would leave 3100 as the last write.
  EXPECT_EQ(writes.back(), 1600);
  // The reward comes from the 2 s routine, while the video is still on screen.
  double paid_at = -1;
  // The payment is found by its resulting balance, since the starting 100 is also a TotalScore
  // write. If no such write exists, paid_at stays at -1 and the check below fails.
  for (const JsonValue& e : run.Events("pref")) {
    if (e["key"].str() == "TotalScore" && e["value"].integer() == 1600) paid_at = e["t"].number;
  }
  EXPECT_NEAR(paid_at - shows[0]["t"].number, 2.0, 2 * kStep);
  EXPECT_EQ(d[2]["statics"]["InAppurchase.b"].integer(), 3);
  EXPECT_EQ(d[3]["statics"]["InAppurchase.b"].integer(), 0);
  // The banner was created and shown at the top of the shop.
  EXPECT_FALSE(Ads(run, "banner", "show").empty());
}

TEST(FrontEnd, TheCharacterOnDisplayIsTheOneTheLevelPlays) {
  // Both characters are marked as owned beforehand, so Play is available on character 2 without
  // any coins.
  const GameRun run =
      Play({"--scene", "InAppurchase", "--ads", "offline", "--pref", "car2=1", "--pref", "car3=1"},
           "wait 0.1\nclick NextPlayer\nclick NextPlayer\nclick Play\n"
           "until-scene LevelSelection 1\nwait 0.1\ndump\nquit\n");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  // The dump is taken in the level selection, after the shop scene has gone, so it shows that the
  // choice outlives the shop.
  EXPECT_EQ(run.Events("dump").at(0)["statics"]["InAppurchase.count"].integer(), 2);
  // Left with no interstitial: the banner stays shown.
  EXPECT_TRUE(Ads(run, "banner", "hide").empty());
}

// --- Level selection ----------------------------------------------------------------------------

TEST(FrontEnd, LevelButtonsUnlockUpToTheSavedLevel) {
  // Both runs share these arguments and differ in the level clicked. With 3 stored, level 3 opens
  // and level 4 does not: the limit is inclusive.
  const std::vector<std::string> args = {"--scene", "LevelSelection", "--ads",
                                         "offline", "--pref",         "SavedLevel=3"};
  const GameRun locked = Play(args, "wait 0.1\nclick PlayLevel 4\n");
  EXPECT_EQ(locked.exit_status, 2) << "level 4 is locked";
  const GameRun open = Play(args, "wait 0.1\nclick PlayLevel 3\nuntil-scene Loading 1\nquit\n");
  ASSERT_EQ(open.exit_status, 0) << open.stderr_text;
  ASSERT_EQ(Writes(open, "Level"), (std::vector<int>{3}));
  // "Level" is in place before the loading screen: written in the frame before it loads.
  const JsonValue* write = open.First("pref", "key", "Level");
  // The pointer is valid here because the ASSERT on the writes has already found a "Level" event.
  // This comparison means "no later than the Loading frame"; the time check after it fixes the gap
  // at one frame.
  EXPECT_LT((*write)["frame"].integer(),
            open.First("scene", "name", "Loading")->operator[]("frame").integer() + 1);
  EXPECT_NEAR(SceneTime(open, "Loading") - (*write)["t"].number, kStep, 1e-4);
}

TEST(FrontEnd, PlayLevelAfterAnInterstitialOpensLoadingAQuarterSecondLater) {
  // The script waits for Loading before it closes the ad, the reverse of the splash test. Here the
  // next scene is timed from the showing of the ad and does not wait for the player to close it.
  const GameRun run = Play({"--scene", "LevelSelection"},
                           "wait 1.5\nclick PlayLevel 0\nuntil-scene Loading 1\nad close\n"
                           "until-scene MainScene 10\nquit\n");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const auto shows = Ads(run, "interstitial", "show");
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0]["unit"].str(), build_settings::kInterstitialUnitA);
  EXPECT_NEAR(SceneTime(run, "Loading") - shows[0]["t"].number, 0.25, 2 * kStep);
  EXPECT_EQ(Writes(run, "Level"), (std::vector<int>{0}));
}

TEST(FrontEnd, TheLevelSelectionResetLocksEverythingButTheFirst) {
  const GameRun run = Play({"--scene", "LevelSelection", "--ads", "offline", "--pref",
                            "SavedLevel=6", "--pref", "Level=6"},
                           "wait 0.1\nclick Reset\nclick PlayLevel 2\n");
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(Writes(run, "SavedLevel"), (std::vector<int>{6, 0}));
  // The refused click on level 2 must leave no write behind; if it stored its number before the
  // lock was checked, the list would end in 2.
  EXPECT_EQ(Writes(run, "Level"), (std::vector<int>{6, 0}));
}

// --- The whole way in ---------------------------------------------------------------------------

const char* kWayIn =
    "until-scene Mainmenu 10\n"
    "wait 2.1\n"
    "click Play\n"
    "until-scene InAppurchase 2\n"
    "wait 0.1\n"
    "click Play\n"
    "until-scene LevelSelection 2\n"
    "wait 0.1\n"
    "click PlayLevel 0\n"
    "until-scene Loading 2\n"
    "until-scene MainScene 10\n"
    "wait 0.1\n"
    "dump\n"
    "quit\n";

TEST(FrontEnd, OfflineFromTheSplashIntoTheFirstLevel) {
  // The shared waits are the shortest that suit offline play: 2.1 s in the menu, whose Play button
  // needs 2 s, and 0.1 s in the shop and the level selection.
  const GameRun run = Play({"--ads", "offline"}, kWayIn);
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text << run.trace_text;
  EXPECT_EQ(Scenes(run), (std::vector<std::string>{"Splash", "Mainmenu", "InAppurchase",
                                                   "LevelSelection", "Loading", "MainScene"}));
  EXPECT_TRUE(Ads(run, "interstitial", "show").empty());  // every placement acted at once
  // at() reports a missing dump as an exception, which fails this test instead of reading past the
  // end.
  const JsonValue dump = run.Events("dump").at(0);
  EXPECT_EQ(dump["scene"].str(), "MainScene");
  EXPECT_EQ(dump["prefs"]["Level"].integer(), 0);
  EXPECT_EQ(dump["statics"]["InAppurchase.count"].integer(), 0);
}

TEST(FrontEnd, WithAdsFromTheSplashIntoTheFirstLevelClosingEachAd) {
  // The first wait ends just after the splash shows its ad at 5 s. The 1.5 s waits in the shop and
  // the level selection leave time for the next interstitial to load. The last ad is closed after
  // Loading has appeared, while the earlier ones must be closed before their next scene can load.
  const GameRun run = Play({},
                           "wait 5.1\nad close\n"
                           "until-scene Mainmenu 2\nwait 2.1\nclick Play\nad close\n"
                           "until-scene InAppurchase 2\nwait 1.5\nclick Play\nad close\n"
                           "until-scene LevelSelection 2\nwait 1.5\nclick PlayLevel 0\n"
                           "until-scene Loading 2\nad close\n"
                           "until-scene MainScene 10\nquit\n");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text << run.trace_text;
  EXPECT_EQ(Scenes(run), (std::vector<std::string>{"Splash", "Mainmenu", "InAppurchase",
                                                   "LevelSelection", "Loading", "MainScene"}));
  const auto shows = Ads(run, "interstitial", "show");
  ASSERT_EQ(shows.size(), 4u);
  // In the order shown: the splash, Play in the menu, Play in the shop, and PlayLevel. The ASSERT
  // on the size above keeps the loop's fixed bound of 4 within both vectors.
  const std::vector<std::string> units = {
      build_settings::kInterstitialUnitA, build_settings::kInterstitialUnitB,
      build_settings::kInterstitialUnitB, build_settings::kInterstitialUnitA};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(shows[i]["unit"].str(), units[i]) << i;
  // The shop hides its banner when it leaves after an interstitial.
  EXPECT_FALSE(Ads(run, "banner", "hide").empty());
}

}  // namespace
