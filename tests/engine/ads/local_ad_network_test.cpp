// The local ad network: load timing by mode, showing and closing full-screen ads, banner and
// MREC views, delivery only at the start of a frame, and the trace it writes.
#include "engine/ads/local_ad_network.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "support/temp_dir.h"

namespace {

using engine::AdColour;
using engine::AdError;
using engine::AdFormat;
using engine::AdPosition;
using engine::LifeToken;
using engine::LocalAdNetwork;
using Mode = engine::LocalAdNetwork::Mode;

// At this step a latency of 1.0 s takes 60 frames, which is where the frame counts in the tests
// come from.
constexpr double kStep = 1.0 / 60.0;

// Notes every event of the network as "<format>.<event>:<unit>", plus the error code of a
// failure.
struct EventLog {
  // The handlers capture this object, so it must not move while the network can still fire. The
  // fixture keeps it behind a unique_ptr.
  explicit EventLog(engine::AdSdk& ads) {
    auto& ev = ads.events();
    // This event has no unit, so its line ends in the colon: "sdk.initialised:".
    ev.sdk_initialised.Add(
        owner, [this](const engine::SdkInitialisedEvent&) { Note("sdk.initialised", ""); });
    AddFullscreen("interstitial", ev.interstitial);
    AddFullscreen("rewarded", ev.rewarded);
    ev.rewarded.received_reward.Add(
        owner, [this](const engine::AdRewardEvent& e) { Note("rewarded.reward", e.unit); });
    ev.rewarded.revenue_paid.Add(
        owner, [this](const engine::AdInfoEvent& e) { Note("rewarded.revenue", e.unit); });
    AddView("banner", ev.banner);
    AddView("mrec", ev.mrec);
  }

  // A template, so that one body serves both the interstitial and the rewarded event sets. The
  // handlers copy the prefix because they outlive this call.
  template <class Events>
  void AddFullscreen(const std::string& f, Events& e) {
    e.loaded.Add(owner, [this, f](const engine::AdInfoEvent& a) { Note(f + ".loaded", a.unit); });
    e.load_failed.Add(owner, [this, f](const engine::AdLoadFailedEvent& a) {
      Note(f + ".load_failed", a.unit, a.error.code);
    });
    e.displayed.Add(owner,
                    [this, f](const engine::AdInfoEvent& a) { Note(f + ".displayed", a.unit); });
    e.display_failed.Add(owner, [this, f](const engine::AdDisplayFailedEvent& a) {
      Note(f + ".display_failed", a.unit, a.error.code);
    });
    e.hidden.Add(owner, [this, f](const engine::AdInfoEvent& a) { Note(f + ".hidden", a.unit); });
  }
  void AddView(const std::string& f, engine::AdViewEvents& e) {
    e.loaded.Add(owner, [this, f](const engine::AdInfoEvent& a) { Note(f + ".loaded", a.unit); });
    e.load_failed.Add(owner, [this, f](const engine::AdLoadFailedEvent& a) {
      Note(f + ".load_failed", a.unit, a.error.code);
    });
  }

  // Code 0 means no error and is left out. A failure of unit "i" with code 5 would read
  // "interstitial.load_failed:i 5".
  void Note(const std::string& what, const std::string& unit, int code = 0) {
    std::string line = what + ":" + unit;
    if (code != 0) line += " " + std::to_string(code);
    lines.push_back(line);
  }
  // Empties the log as it returns it, so each expectation sees just the events since the previous
  // Take.
  std::vector<std::string> Take() { return std::exchange(lines, {}); }

  // One token owns every handler of the log. Tests borrow it for handlers of their own that should
  // live as long as the log.
  std::shared_ptr<LifeToken> owner = std::make_shared<LifeToken>();
  std::vector<std::string> lines;
};

class AdNetworkTest : public ::testing::Test {
 protected:
  // A network on its own engine, tracing to a file of the test's folder.
  void Make(Mode mode, double latency = 1.0, uint64_t seed = 7) {
    // Make can run several times in one test. Each call builds a new engine, network and log, so
    // the frame count and the ad state start over.
    engine_ = std::make_unique<engine::Engine>();
    std::string error;
    // The path is the same for each Make. The flaky test compares whole traces, so it depends on
    // Open starting the file afresh.
    trace_path_ = (dir_.path() / "trace.jsonl").string();
    // A failed ASSERT here leaves Make, not the test that called it.
    ASSERT_TRUE(engine_->trace().Open(trace_path_, &error)) << error;
    net_ =
        std::make_unique<LocalAdNetwork>(engine_->trace(), engine_->clock(), mode, latency, seed);
    // The engine gets a plain pointer. The fixture owns the network and has to keep it for as long
    // as frames are run.
    engine_->AddModule(net_.get());
    // Comes before any handler that a test adds, so the log notes an event before the test's
    // handler reacts to it.
    log_ = std::make_unique<EventLog>(*net_);
  }
  void Frames(int n, double dt = kStep) {
    for (int i = 0; i < n; ++i) engine_->RunFrame(dt);
  }
  // Reads the file while the engine still has the trace open, so it sees what has been written out
  // by then.
  std::vector<std::string> TraceLines() const {
    std::ifstream in(trace_path_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::string TraceText() const {
    std::ifstream in(trace_path_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Declared first and so destroyed last, after the engine that writes its trace into this folder.
  testing_support::TempDir dir_;
  std::string trace_path_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<LocalAdNetwork> net_;
  std::unique_ptr<EventLog> log_;
};

using Lines = std::vector<std::string>;

// Each mode must survive the trip to its name and back, so a mode added to one function and not to
// the other is caught when it is listed here.
TEST(AdNetworkMode, ParsesTheCommandLineNames) {
  for (Mode m : {Mode::kOnline, Mode::kOffline, Mode::kFlaky, Mode::kNoFill}) {
    EXPECT_EQ(LocalAdNetwork::ParseMode(LocalAdNetwork::ModeName(m)), m);
  }
  EXPECT_EQ(LocalAdNetwork::ParseMode("nofill"), Mode::kNoFill);
  // Names match exactly: a capital, a hyphen, a trailing space or an empty text gives no mode
  // instead of a default one.
  for (const char* bad : {"", "Online", "no-fill", "offline "}) {
    EXPECT_FALSE(LocalAdNetwork::ParseMode(bad).has_value()) << bad;
  }
}

// Follows one unit through its whole life: load, show, close, a show without a load, then a fresh
// load.
TEST_F(AdNetworkTest, OnlineInterstitialLoadsShowsCoversTheScreenAndCloses) {
  Make(Mode::kOnline, 1.0);
  net_->Initialise();
  net_->LoadInterstitial("int-a");
  EXPECT_FALSE(net_->IsInterstitialReady("int-a"));
  // 59 frames of 1/60 s are just short of the 1.0 s latency, so only the SDK's own start may have
  // been reported.
  Frames(59);
  EXPECT_EQ(log_->Take(), Lines{"sdk.initialised:"});
  EXPECT_FALSE(net_->IsInterstitialReady("int-a"));
  Frames(1);
  EXPECT_EQ(log_->Take(), Lines{"interstitial.loaded:int-a"});
  EXPECT_TRUE(net_->IsInterstitialReady("int-a"));
  // Readiness belongs to one unit in one format, so neither another unit nor the rewarded format
  // shares it.
  EXPECT_FALSE(net_->IsInterstitialReady("int-b"));
  EXPECT_FALSE(net_->IsRewardedAdReady("int-a"));

  net_->ShowInterstitial("int-a");
  // The state changes inside the call, so the game can stop its input at once. The matching event
  // waits for the next frame.
  EXPECT_TRUE(net_->covers_screen());
  ASSERT_TRUE(net_->fullscreen().has_value());
  EXPECT_EQ(net_->fullscreen()->format, AdFormat::kInterstitial);
  EXPECT_EQ(net_->fullscreen()->unit, "int-a");
  // The ad is used up when it is shown, not when it is closed.
  EXPECT_FALSE(net_->IsInterstitialReady("int-a"));
  Frames(1);
  EXPECT_EQ(log_->Take(), Lines{"interstitial.displayed:int-a"});

  // The ad stays until the player closes it, however long that takes.
  Frames(600);
  EXPECT_TRUE(net_->covers_screen());
  EXPECT_TRUE(log_->Take().empty());

  EXPECT_TRUE(net_->CloseFullscreen());
  EXPECT_FALSE(net_->covers_screen());
  // With nothing on screen there is nothing to close, and the result says so.
  EXPECT_FALSE(net_->CloseFullscreen());
  Frames(1);
  EXPECT_EQ(log_->Take(), Lines{"interstitial.hidden:int-a"});
  EXPECT_FALSE(net_->IsInterstitialReady("int-a"));

  // A second show without a new load fails to display and covers nothing.
  net_->ShowInterstitial("int-a");
  // The failure is reported through an event a frame later. The call itself leaves the screen
  // uncovered.
  EXPECT_FALSE(net_->covers_screen());
  Frames(1);
  EXPECT_EQ(log_->Take(),
            Lines{"interstitial.display_failed:int-a " + std::to_string(AdError::kNotReady)});

  // A new load makes it ready again.
  net_->LoadInterstitial("int-a");
  Frames(60);
  EXPECT_EQ(log_->Take(), Lines{"interstitial.loaded:int-a"});
  EXPECT_TRUE(net_->IsInterstitialReady("int-a"));
}

TEST_F(AdNetworkTest, RewardedPaysItsRewardJustBeforeHidden) {
  Make(Mode::kOnline, 0.5);
  net_->Initialise();
  net_->LoadRewardedAd("rew");
  // 0.5 s at 60 frames a second.
  Frames(30);
  ASSERT_TRUE(net_->IsRewardedAdReady("rew"));
  EXPECT_FALSE(net_->IsInterstitialReady("rew"));
  // Drops the start and load events, so the next check sees the show alone.
  log_->Take();
  net_->ShowRewardedAd("rew");
  EXPECT_EQ(net_->fullscreen()->format, AdFormat::kRewarded);
  Frames(1);
  // Revenue is reported when the ad goes up, before the player has earned anything.
  EXPECT_EQ(log_->Take(), (Lines{"rewarded.displayed:rew", "rewarded.revenue:rew"}));
  net_->CloseFullscreen();
  Frames(1);
  // Code that waits for hidden to go on with the game can rely on the reward having arrived by
  // then.
  EXPECT_EQ(log_->Take(), (Lines{"rewarded.reward:rew", "rewarded.hidden:rew"}));
  EXPECT_FALSE(net_->IsRewardedAdReady("rew"));
}

TEST_F(AdNetworkTest, ASecondFullscreenAdCannotCoverTheFirst) {
  // With no latency both units are ready after a single frame.
  Make(Mode::kOnline, 0.0);
  net_->Initialise();
  net_->LoadInterstitial("i");
  net_->LoadRewardedAd("r");
  Frames(1);
  ASSERT_TRUE(net_->IsInterstitialReady("i"));
  ASSERT_TRUE(net_->IsRewardedAdReady("r"));
  log_->Take();
  net_->ShowInterstitial("i");
  // No frame runs between the two shows, so the refusal has to come from the state set by the
  // first show and not from its displayed event.
  net_->ShowRewardedAd("r");
  Frames(1);
  // Both answers arrive in the same frame, in the order of the calls.
  EXPECT_EQ(log_->Take(),
            (Lines{"interstitial.displayed:i",
                   "rewarded.display_failed:r " + std::to_string(AdError::kAlreadyShowing)}));
  EXPECT_EQ(net_->fullscreen()->unit, "i");
  // The refused ad was never shown, so it is still there to show.
  EXPECT_TRUE(net_->IsRewardedAdReady("r"));
}

// Every load fails (or succeeds) after the latency by mode, for every format, while the SDK
// itself starts in every mode.
TEST_F(AdNetworkTest, LoadOutcomeByMode) {
  struct Case {
    Mode mode;
    int code;  // 0: loaded
  };
  for (const Case& c : {Case{Mode::kOnline, 0}, Case{Mode::kOffline, AdError::kNoConnection},
                        Case{Mode::kNoFill, AdError::kNoFill}}) {
    // Adds the mode's name to any failure, which the shared checks below would not reveal.
    SCOPED_TRACE(std::string(LocalAdNetwork::ModeName(c.mode)));
    Make(c.mode, 1.0);
    net_->Initialise();
    net_->LoadInterstitial("i");
    net_->LoadRewardedAd("r");
    net_->CreateBanner("b", AdPosition::kTopCentre);
    net_->CreateMrec("m", AdPosition::kCentred);
    Frames(59);
    // The SDK reports its start in offline mode too, so a game that waits for this event is not
    // held up by a missing connection.
    EXPECT_EQ(log_->Take(), Lines{"sdk.initialised:"});
    EXPECT_TRUE(net_->initialised());
    Frames(1);
    // Builds the ending that Note gives a failure: a space and the code, or nothing for a load
    // that worked.
    const std::string tail = c.code == 0 ? "" : " " + std::to_string(c.code);
    const std::string ev = c.code == 0 ? ".loaded:" : ".load_failed:";
    // All four requests fall due in the same frame, and their answers keep the order in which they
    // were made.
    EXPECT_EQ(log_->Take(), (Lines{"interstitial" + ev + "i" + tail, "rewarded" + ev + "r" + tail,
                                   "banner" + ev + "b" + tail, "mrec" + ev + "m" + tail}));
    EXPECT_EQ(net_->IsInterstitialReady("i"), c.code == 0);
    EXPECT_EQ(net_->IsRewardedAdReady("r"), c.code == 0);
    EXPECT_EQ(net_->banner().loaded, c.code == 0);
    EXPECT_EQ(net_->mrec().loaded, c.code == 0);
    // Retrying changes nothing offline: it fails again, a latency later.
    net_->LoadInterstitial("i");
    // Online the unit is still ready, so the answer comes in the next frame and not after a
    // latency. Running 60 frames covers both outcomes.
    Frames(60);
    EXPECT_EQ(log_->Take(), Lines{"interstitial" + ev + "i" + tail});
  }
}

// The frame in which a load completes, for several frame durations and latencies, measured
// from a request made before the first frame. Time scale 0 (a paused game) changes nothing.
TEST_F(AdNetworkTest, LatencyCountsUnscaledFrames) {
  struct Case {
    double dt;
    double latency;
    uint64_t frame;
  };
  // A load completes in the first frame whose summed time reaches the latency. With dt 0.25 and
  // latency 0.3, frame 1 has 0.25 and frame 2 has 0.5, so it is frame 2. A latency of 0 still
  // waits for frame 1.
  for (const Case& c : {Case{1.0 / 60, 1.0, 60}, Case{1.0 / 20, 1.0, 20}, Case{0.1, 0.5, 5},
                        Case{1.0 / 30, 2.0, 60}, Case{1.0 / 60, 0.0, 1}, Case{0.25, 0.3, 2}}) {
    for (float scale : {1.0f, 0.0f}) {
      SCOPED_TRACE("dt " + std::to_string(c.dt) + " latency " + std::to_string(c.latency) +
                   " scale " + std::to_string(scale));
      Make(Mode::kOnline, c.latency);
      engine_->clock().set_time_scale(scale);
      // Zero stands for "not loaded yet". That works because the earliest delivery is in frame 1.
      uint64_t loaded_frame = 0;
      net_->events().interstitial.loaded.Add(log_->owner, [&](const engine::AdInfoEvent&) {
        loaded_frame = engine_->clock().frame();
      });
      net_->Initialise();
      net_->LoadInterstitial("i");
      // The limit turns a load that never completes into a failed check instead of an endless
      // loop. The longest case needs 60 frames.
      for (int i = 0; i < 200 && loaded_frame == 0; ++i) engine_->RunFrame(c.dt);
      EXPECT_EQ(loaded_frame, c.frame);
    }
  }
}

TEST_F(AdNetworkTest, LatencyRunsFromTheRequestNotFromTheStart) {
  Make(Mode::kOnline, 1.0);
  net_->Initialise();
  // The clock is already at 0.75 s when the load is asked for. A latency counted from the start
  // would end 15 frames later, not 60.
  Frames(45);
  log_->Take();
  uint64_t requested = engine_->clock().frame();
  uint64_t loaded = 0;
  net_->events().rewarded.loaded.Add(log_->owner,
                                     [&](const auto&) { loaded = engine_->clock().frame(); });
  net_->LoadRewardedAd("r");
  Frames(100);
  // Asked for in frame 45 and loaded in frame 105.
  EXPECT_EQ(loaded - requested, 60u);
}

TEST_F(AdNetworkTest, AskingAgainWhileALoadIsInFlightGivesOneAnswer) {
  Make(Mode::kOnline, 1.0);
  net_->Initialise();
  net_->LoadInterstitial("i");
  Frames(30);
  // This repeat comes halfway through the wait. If it restarted the wait, the load would arrive in
  // frame 90 and the check after frame 60 would fail.
  net_->LoadInterstitial("i");
  Frames(30);
  EXPECT_EQ(log_->Take(), (Lines{"sdk.initialised:", "interstitial.loaded:i"}));
  // Long enough for a second answer to turn up, had the repeated request queued one.
  Frames(60);
  EXPECT_TRUE(log_->Take().empty());
  // Asking while one is ready reports it loaded again, without waiting.
  net_->LoadInterstitial("i");
  Frames(1);
  EXPECT_EQ(log_->Take(), Lines{"interstitial.loaded:i"});
  EXPECT_TRUE(net_->IsInterstitialReady("i"));
}

TEST_F(AdNetworkTest, LoadsBeforeInitialiseFail) {
  Make(Mode::kOnline, 0.0);
  net_->LoadInterstitial("i");
  Frames(1);
  // The mode is online and there is no latency, so the missing Initialise is the one reason for
  // the failure.
  EXPECT_EQ(log_->Take(),
            Lines{"interstitial.load_failed:i " + std::to_string(AdError::kNotInitialised)});
  net_->Initialise();
  net_->Initialise();  // a later screen starting the SDK again is harmless
  net_->LoadInterstitial("i");
  Frames(1);
  // Two starts before the same frame are reported once.
  EXPECT_EQ(log_->Take(), (Lines{"sdk.initialised:", "interstitial.loaded:i"}));
  net_->Initialise();
  Frames(1);
  // A start after the first has been reported is answered again, so a later screen that waits for
  // the event still gets it. Ads that were ready stay ready.
  EXPECT_EQ(log_->Take(), Lines{"sdk.initialised:"});
  EXPECT_TRUE(net_->IsInterstitialReady("i"));
}

TEST_F(AdNetworkTest, EventsArriveOnlyAtTheStartOfAFrame) {
  Make(Mode::kOnline, 0.0);
  net_->Initialise();
  net_->LoadInterstitial("i");
  net_->CreateBanner("b", AdPosition::kTopCentre);
  // Even with no latency, nothing is delivered or becomes ready inside the calls themselves.
  EXPECT_TRUE(log_->Take().empty());
  EXPECT_FALSE(net_->IsInterstitialReady("i"));

  // A handler that shows the ad as soon as it has loaded: its displayed event comes a frame
  // later, not from inside the show.
  bool in_handler = false;
  // Registered after the log's own handler, so "loaded" is noted before this one shows the ad.
  net_->events().interstitial.loaded.Add(log_->owner, [&](const engine::AdInfoEvent& e) {
    in_handler = true;
    net_->ShowInterstitial(e.unit);
    in_handler = false;
  });
  net_->events().interstitial.displayed.Add(log_->owner, [&](const engine::AdInfoEvent&) {
    EXPECT_FALSE(in_handler) << "displayed was delivered from inside ShowInterstitial";
  });
  Frames(1);
  EXPECT_EQ(log_->Take(), (Lines{"sdk.initialised:", "interstitial.loaded:i", "banner.loaded:b"}));
  EXPECT_TRUE(net_->covers_screen());
  // The displayed event was raised while events were being delivered, and it waits in the queue
  // for the next frame.
  EXPECT_EQ(net_->pending_events(), 1u);
  Frames(1);
  EXPECT_EQ(log_->Take(), Lines{"interstitial.displayed:i"});

  net_->CloseFullscreen();
  // Closing queues the hidden event too, instead of calling handlers from inside CloseFullscreen.
  EXPECT_TRUE(log_->Take().empty());

  // Delivery is the network's BeginFrame, before any scene step of that frame.
  engine::Engine& e = *engine_;
  struct Probe : engine::Behaviour {
    std::vector<std::string>* log;
    void OnFrame() override { log->push_back("scene.frame"); }
  };
  // The probe writes into the log's own list, so network events and scene steps end up in one
  // sequence whose order can be compared.
  e.registry().Register(
      "Probe", [this](engine::Scene& s) { s.Create("probe").Add<Probe>().log = &log_->lines; });
  e.LoadNow("Probe");
  Frames(1);
  EXPECT_EQ(log_->Take(), (Lines{"interstitial.hidden:i", "scene.frame"}));
}

TEST_F(AdNetworkTest, HandlersOfAGoneOwnerNeverRun) {
  Make(Mode::kOnline, 0.0);
  net_->Initialise();
  std::vector<std::string> ran;
  auto screen_a = std::make_unique<engine::Trackable>();
  auto screen_b = std::make_unique<engine::Trackable>();
  auto& loaded = net_->events().interstitial.loaded;
  // The log has a handler here already, so the counts below are taken relative to this number.
  const size_t before = loaded.entries();
  loaded.Add(screen_a->life_token(), [&](const auto&) { ran.push_back("a"); });
  loaded.Add(screen_b->life_token(), [&](const auto&) { ran.push_back("b"); });
  loaded.Add(nullptr, [&](const auto&) { ran.push_back("nobody"); });
  // Two more and not three: a handler with no owner is not stored at all.
  EXPECT_EQ(loaded.entries(), before + 2);

  // A reference still holding the token does not keep the handler alive.
  engine::Ref<engine::Trackable> kept(screen_a.get());
  screen_a.reset();
  EXPECT_FALSE(kept);
  net_->LoadInterstitial("i");
  Frames(1);
  EXPECT_EQ(ran, Lines{"b"});
  EXPECT_EQ(loaded.entries(), before + 1);  // pruned

  screen_b.reset();
  net_->LoadInterstitial("i");
  Frames(1);
  EXPECT_EQ(ran, Lines{"b"});
  // With both screens gone the list is back to the log's handler alone, so screens that come and
  // go do not pile up entries.
  EXPECT_EQ(loaded.entries(), before);
}

TEST_F(AdNetworkTest, AnOwnerGoneDuringDeliveryMissesTheRest) {
  Make(Mode::kOnline, 0.0);
  net_->Initialise();
  auto screen = std::make_unique<engine::Trackable>();
  int runs = 0;
  auto& loaded = net_->events().interstitial.loaded;
  // Added before the screen's handler, so it destroys the owner while the same event is still on
  // its way there.
  loaded.Add(log_->owner, [&](const auto&) { screen.reset(); });
  loaded.Add(screen->life_token(), [&](const auto&) { ++runs; });
  // A handler added while the event runs hears from the next delivery on.
  loaded.Add(log_->owner,
             [&](const auto&) { loaded.Add(log_->owner, [&](const auto&) { runs += 100; }); });
  net_->LoadInterstitial("i");
  Frames(1);
  // Neither handler ran: the owner of one was gone, and the other was added too late for this
  // delivery.
  EXPECT_EQ(runs, 0);
  net_->LoadInterstitial("i");
  Frames(1);
  // Exactly one added handler ran. The second delivery adds another one, and if that ran at once
  // the sum would be 200.
  EXPECT_EQ(runs, 100);
}

TEST_F(AdNetworkTest, BannerAndMrecViews) {
  Make(Mode::kOnline, 1.0);
  net_->Initialise();
  net_->CreateBanner("ban", AdPosition::kTopCentre);
  net_->SetBannerBackgroundColour("ban", AdColour{0.1f, 0.2f, 0.3f, 0.4f});
  // Showing before the load is done is allowed: the wish is kept and takes effect once the banner
  // has loaded.
  net_->ShowBanner("ban");
  net_->CreateMrec("mr", AdPosition::kCentred);
  EXPECT_TRUE(net_->banner().shown);
  EXPECT_FALSE(net_->banner_visible());  // nothing to draw until it has loaded
  Frames(60);
  EXPECT_TRUE(net_->banner_visible());
  EXPECT_EQ(net_->banner().position, AdPosition::kTopCentre);
  EXPECT_EQ(net_->banner().background, (AdColour{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_TRUE(net_->mrec().loaded);
  EXPECT_FALSE(net_->mrec_visible());  // created, not shown
  EXPECT_EQ(net_->mrec().position, AdPosition::kCentred);

  net_->ShowMrec("mr");
  EXPECT_TRUE(net_->mrec_visible());
  net_->HideMrec("mr");
  EXPECT_FALSE(net_->mrec_visible());
  net_->ShowMrec("other-unit");  // not the view that was created
  EXPECT_FALSE(net_->mrec_visible());

  // Creating the banner again (the next screen does) keeps it shown and reloads it.
  net_->CreateBanner("ban", AdPosition::kTopCentre);
  // Checked without running a frame, so the old picture has to stay up while the new load is on
  // its way.
  EXPECT_TRUE(net_->banner_visible());
  net_->HideBanner("ban");
  EXPECT_FALSE(net_->banner_visible());
  // Hiding keeps the loaded ad, so a later show need not wait for a new one.
  EXPECT_TRUE(net_->banner().loaded);

  // Creating the MREC again (the next screen does) leaves it hidden, also when it was shown.
  net_->ShowMrec("mr");
  ASSERT_TRUE(net_->mrec_visible());
  net_->CreateMrec("mr", AdPosition::kCentred);
  // Here the two views differ: a banner made again stays shown, while an MREC has to be shown
  // again by the new screen.
  EXPECT_FALSE(net_->mrec_visible());
  EXPECT_TRUE(net_->mrec().loaded);
  // What the interface's ad layer is told.
  EXPECT_FALSE(net_->ad_views().mrec);
  net_->ShowMrec("mr");
  EXPECT_TRUE(net_->ad_views().mrec);
  // Places are fractions of the screen with y growing upwards, so the centre is (0.5, 0.5) and the
  // top centre is (0.5, 1).
  EXPECT_EQ(net_->ad_views().mrec_place, glm::vec2(0.5f, 0.5f));
  EXPECT_EQ(net_->ad_views().banner_place, glm::vec2(0.5f, 1.0f));
}

TEST_F(AdNetworkTest, BannerStaysAsSetAcrossSceneChanges) {
  Make(Mode::kOnline, 0.2);
  // Empty scenes are enough, since the test needs nothing but the change from one to the other.
  engine_->registry().Register("A", [](engine::Scene&) {});
  engine_->registry().Register("B", [](engine::Scene&) {});
  engine_->LoadNow("A");
  net_->Initialise();
  net_->CreateBanner("ban", AdPosition::kTopCentre);
  net_->ShowBanner("ban");
  // The 0.2 s latency takes 12 frames, so 20 leave some to spare.
  Frames(20);
  ASSERT_TRUE(net_->banner_visible());
  engine_->RequestLoad("B");
  Frames(20);
  // Confirms that the change took place. Without it the last check could pass on the old scene.
  EXPECT_EQ(engine_->scene()->name(), "B");
  EXPECT_TRUE(net_->banner_visible());
}

TEST_F(AdNetworkTest, OfflineBannerNeverShowsAnything) {
  Make(Mode::kOffline, 0.5);
  net_->Initialise();
  net_->CreateBanner("ban", AdPosition::kTopCentre);
  net_->ShowBanner("ban");
  // Two seconds, four times the latency, so the failed load is well past.
  Frames(120);
  // "shown" records what the game asked for. Being visible also needs a loaded ad, which offline
  // mode never gives.
  EXPECT_TRUE(net_->banner().shown);
  EXPECT_FALSE(net_->banner_visible());
}

// Flaky: the same seed and the same calls give the same run, with some loads and some shows
// failing; another seed gives another run.
TEST_F(AdNetworkTest, FlakyIsDeterministicForASeed) {
  auto run = [this](uint64_t seed) {
    // Everything is rebuilt for each run, so the seed is the one thing that can differ between two
    // runs.
    Make(Mode::kFlaky, 0.1, seed);
    net_->Initialise();
    for (int round = 0; round < 40; ++round) {
      net_->LoadInterstitial("i");
      net_->CreateBanner("b", AdPosition::kTopCentre);
      // A latency of 0.1 s takes 6 frames, so 7 let both loads finish before the show.
      Frames(7);
      // Shows happen only when the unit is ready, so a display failure counted below comes from
      // the mode's own chance and not from a missing load.
      if (net_->IsInterstitialReady("i")) net_->ShowInterstitial("i");
      Frames(1);
      // Does nothing in the rounds where the show failed or there was no ad.
      net_->CloseFullscreen();
      Frames(1);
    }
    return std::make_pair(log_->Take(), TraceText());
  };
  const auto [events1, trace1] = run(11);
  const auto [events1_again, trace1_again] = run(11);
  const auto [events2, trace2] = run(12);
  EXPECT_EQ(events1, events1_again);
  EXPECT_EQ(trace1, trace1_again);
  EXPECT_NE(events1, events2);

  // The list gets a name of its own in the capture because a lambda cannot capture a structured
  // binding directly before C++20.
  auto count = [&events = events1](const std::string& prefix) {
    int n = 0;
    // rfind from position 0 finds the prefix only at the very start of the line, so this is a
    // "starts with" test.
    for (const std::string& e : events) n += e.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  };
  // The limits are loose, well below the 40 rounds: they ask that each outcome really occurs, not
  // that it has an exact rate.
  EXPECT_GT(count("interstitial.loaded"), 5);
  EXPECT_GT(count("interstitial.load_failed"), 5);
  EXPECT_GT(count("interstitial.displayed"), 3);
  EXPECT_GT(count("interstitial.display_failed"), 1);
  // Each ad that went up was closed in its own round, and the extra frame there delivers the last
  // hidden event.
  EXPECT_EQ(count("interstitial.displayed"), count("interstitial.hidden"));
  EXPECT_GT(count("banner.load_failed"), 3);
}

// The exact trace lines of a short session: every operation and event, stamped with the
// unscaled time and frame in which it happened.
TEST_F(AdNetworkTest, TraceLines) {
  Make(Mode::kOnline, 1.0);
  // Neither this call, nor Initialise, nor the background colour leaves a line in the expected
  // trace.
  net_->SetSdkKey("key");
  net_->Initialise();
  net_->LoadInterstitial("i1");
  net_->CreateBanner("b1", AdPosition::kTopCentre);
  net_->SetBannerBackgroundColour("b1", AdColour{});
  net_->ShowBanner("b1");
  net_->CreateMrec("m1", AdPosition::kCentred);
  // Two steps of 0.5 s reach the 1.0 s latency, so the loads complete at t 1 in frame 2.
  Frames(2, 0.5);
  net_->ShowInterstitial("i1");
  net_->ShowRewardedAd("r1");  // never loaded
  Frames(1, 0.5);
  // Called during frame 3, and its hidden line carries frame 4, when the event is delivered.
  net_->CloseFullscreen();
  net_->ShowMrec("m1");
  net_->HideMrec("m1");
  net_->HideBanner("b1");
  Frames(1, 0.5);
  net_->LoadRewardedAd("r1");
  // Asked for at t 2 and complete 1.0 s later, which is t 3 in frame 6.
  Frames(2, 0.5);

  // The time is passed as text because the trace writes whole seconds without a decimal point:
  // "1", then "1.5".
  auto line = [](const char* t, int frame, const char* format, const char* op, const char* unit) {
    return std::string("{\"t\":") + t + ",\"frame\":" + std::to_string(frame) +
           ",\"ev\":\"ad\",\"format\":\"" + format + "\",\"op\":\"" + op + "\",\"unit\":\"" + unit +
           "\"}";
  };
  // A show is traced even when it cannot succeed: "r1" gets its show line in frame 2 and
  // display_failed in frame 3.
  EXPECT_EQ(TraceLines(), (Lines{
                              line("0", 0, "interstitial", "load", "i1"),
                              line("0", 0, "banner", "load", "b1"),
                              line("0", 0, "banner", "show", "b1"),
                              line("0", 0, "mrec", "load", "m1"),
                              line("1", 2, "interstitial", "loaded", "i1"),
                              line("1", 2, "banner", "loaded", "b1"),
                              line("1", 2, "mrec", "loaded", "m1"),
                              line("1", 2, "interstitial", "show", "i1"),
                              line("1", 2, "rewarded", "show", "r1"),
                              line("1.5", 3, "interstitial", "displayed", "i1"),
                              line("1.5", 3, "rewarded", "display_failed", "r1"),
                              line("1.5", 3, "mrec", "show", "m1"),
                              line("1.5", 3, "mrec", "hide", "m1"),
                              line("1.5", 3, "banner", "hide", "b1"),
                              line("2", 4, "interstitial", "hidden", "i1"),
                              line("2", 4, "rewarded", "load", "r1"),
                              line("3", 6, "rewarded", "loaded", "r1"),
                          }));
}

TEST_F(AdNetworkTest, TheSdkKeyNeverAppearsInTheTrace) {
  const std::string key =
      "Zq3-k_8vXw2LmN9pQrStUvWxYz0123456789abcdefGHIJKLmnopqrstuvwxyzABCDEF-_0123456789abcdef";
  // Guards the literal above, so an edit that shortens it does not go unnoticed.
  ASSERT_EQ(key.size(), 86u);
  // The modes take different paths through success and failure, and each has to keep the key out
  // of what it writes.
  for (Mode mode : {Mode::kOnline, Mode::kOffline, Mode::kFlaky, Mode::kNoFill}) {
    Make(mode, 0.1);
    EXPECT_FALSE(net_->sdk_key_set());
    std::string seen_network;
    net_->events().sdk_initialised.Add(log_->owner, [&](const engine::SdkInitialisedEvent& e) {
      seen_network = e.configuration.network;
      // Handlers are told that a key was set, not what it is.
      EXPECT_TRUE(e.configuration.sdk_key_set);
    });
    net_->SetSdkKey(key);
    net_->Initialise();
    net_->LoadInterstitial("i");
    net_->LoadRewardedAd("r");
    net_->CreateBanner("b", AdPosition::kTopCentre);
    net_->ShowBanner("b");
    net_->CreateMrec("m", AdPosition::kCentred);
    // More than the 6 frames that a latency of 0.1 s needs, so every load has its answer before
    // the shows.
    Frames(10);
    // Where the load failed, this show is refused, so the trace of a failed display is searched as
    // well.
    net_->ShowInterstitial("i");
    Frames(1);
    net_->CloseFullscreen();
    net_->ShowRewardedAd("r");
    Frames(1);
    net_->CloseFullscreen();
    Frames(1);
    EXPECT_TRUE(net_->sdk_key_set());
    EXPECT_EQ(seen_network, LocalAdNetwork::kNetworkName);
    const std::string trace = TraceText();
    // Without this an empty trace would pass both searches below.
    EXPECT_FALSE(trace.empty());
    EXPECT_EQ(trace.find(key), std::string::npos);
    // Looks for the first 16 characters too, in case a shortened key was written.
    EXPECT_EQ(trace.find(key.substr(0, 16)), std::string::npos);
  }
}

}  // namespace
