/*
 * Simulates an ad network inside the game. A load request becomes an entry in loads_ with a due
 * time and an outcome that is already decided. BeginFrame takes out the due entries, CompleteLoad
 * updates the unit or view behind each and queues an event, and the queue is then delivered as one
 * batch. Requests change state at once, but handlers run only from BeginFrame, so a request never
 * calls back into its caller. Interstitials and rewarded ads share units_ and the single
 * fullscreen_ slot, while the banner and the medium rectangle have one ViewState each.
 */
#include "engine/ads/local_ad_network.h"

#include <algorithm>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/trace.h"

namespace engine {

namespace {
// Mixed into the seed so that the network's draws differ from the engine's random source even
// when both start from the same --seed.
constexpr uint64_t kSeedSalt = 0xad5eed00c0ffee11ull;

const AdReward kHouseReward{"reward", 1};
}  // namespace

// The match is exact and case-sensitive, so "Online" or an empty text gives nullopt.
std::optional<LocalAdNetwork::Mode> LocalAdNetwork::ParseMode(std::string_view text) {
  if (text == "online") return Mode::kOnline;
  if (text == "offline") return Mode::kOffline;
  if (text == "flaky") return Mode::kFlaky;
  if (text == "nofill") return Mode::kNoFill;
  return std::nullopt;
}

std::string_view LocalAdNetwork::ModeName(Mode mode) {
  switch (mode) {
    case Mode::kOnline:
      return "online";
    case Mode::kOffline:
      return "offline";
    case Mode::kFlaky:
      return "flaky";
    case Mode::kNoFill:
      return "nofill";
  }
  // Reached only when mode holds a value outside the enum. The switch has no default case, so
  // compilers can warn when a new Mode is not handled above.
  return "online";
}

// The test latency > 0.0 also turns a NaN into 0, which would otherwise make every due time
// incomparable.
LocalAdNetwork::LocalAdNetwork(Trace& trace, const Clock& clock, Mode mode, double latency,
                               uint64_t seed)
    : trace_(trace),
      clock_(clock),
      mode_(mode),
      latency_(latency > 0.0 ? latency : 0.0),
      random_(seed ^ kSeedSalt) {}

// --- SDK start

void LocalAdNetwork::SetSdkKey(std::string_view key) {
  sdk_key_.assign(key);
}

void LocalAdNetwork::Initialise() {
  // Set at the request and not at delivery, because DecideLoad reads it: a load asked for right
  // after this call, in the same frame, already counts as initialised.
  initialise_requested_ = true;
  // Every screen asks again; each request is answered, but one answer per frame is enough.
  if (initialised_event_queued_) return;
  initialised_event_queued_ = true;
  // Both flags change before the event fires. A handler therefore sees initialised() as true, and
  // if it calls Initialise again, a new answer is queued for the next frame instead of being
  // swallowed.
  Queue([this] {
    initialised_event_queued_ = false;
    initialised_ = true;
    events().sdk_initialised.Fire({SdkConfiguration{std::string(kNetworkName), !sdk_key_.empty()}});
  });
}

// --- Full-screen formats

void LocalAdNetwork::LoadInterstitial(std::string_view unit) {
  LoadFullscreen(AdFormat::kInterstitial, unit);
}
bool LocalAdNetwork::IsInterstitialReady(std::string_view unit) const {
  return IsFullscreenReady(AdFormat::kInterstitial, unit);
}
void LocalAdNetwork::ShowInterstitial(std::string_view unit) {
  ShowFullscreen(AdFormat::kInterstitial, unit);
}
void LocalAdNetwork::LoadRewardedAd(std::string_view unit) {
  LoadFullscreen(AdFormat::kRewarded, unit);
}
bool LocalAdNetwork::IsRewardedAdReady(std::string_view unit) const {
  return IsFullscreenReady(AdFormat::kRewarded, unit);
}
void LocalAdNetwork::ShowRewardedAd(std::string_view unit) {
  ShowFullscreen(AdFormat::kRewarded, unit);
}

// A unit is in one of three situations: loading (nothing more to do), ready (a loaded event is
// queued without a new load or a random draw), or neither, which starts a load. The unit's entry
// is made on its first request and then stays in units_.
void LocalAdNetwork::LoadFullscreen(AdFormat format, std::string_view unit) {
  TraceAd(format, "load", unit);
  FullscreenUnit* u = FindUnit(format, unit);
  if (u == nullptr) {
    units_.push_back({format, std::string(unit), false, false});
    // Taken after push_back, since growing the vector may move its elements.
    u = &units_.back();
  }
  // A load already in flight answers this request too.
  if (u->loading) return;
  // The lambda owns a copy of the unit name, because the caller's string_view may no longer be
  // valid when the event is delivered in a later BeginFrame.
  if (u->ready) {
    // The ad on hand is still good: it is reported loaded again at once.
    Queue([this, format, unit = std::string(unit)] {
      TraceAd(format, "loaded", unit);
      InterstitialEvents& ie = events().interstitial;
      RewardedEvents& re = events().rewarded;
      AdEvent<AdInfoEvent>& loaded = format == AdFormat::kRewarded ? re.loaded : ie.loaded;
      loaded.Fire({unit, Info(format, unit)});
    });
    return;
  }
  u->loading = true;
  // The outcome is drawn now, not when the load falls due, so the flaky results follow the order
  // of the requests. With a latency of 1.0, a load asked for at 3.0 is due at 4.0.
  loads_.push_back({format, std::string(unit), clock_.unscaled_time() + latency_, DecideLoad()});
}

bool LocalAdNetwork::IsFullscreenReady(AdFormat format, std::string_view unit) const {
  const FullscreenUnit* u = FindUnit(format, unit);
  return u != nullptr && u->ready;
}

// Either fullscreen_ is taken at once and a displayed event is queued, or nothing goes on screen
// and a display_failed event is queued. Asking while another ad is on screen leaves this unit's
// ready ad untouched.
void LocalAdNetwork::ShowFullscreen(AdFormat format, std::string_view unit) {
  TraceAd(format, "show", unit);
  FullscreenUnit* u = FindUnit(format, unit);
  AdError error;
  if (fullscreen_) {
    error = {AdError::kAlreadyShowing, "another full-screen ad is on screen"};
  } else if (u == nullptr || !u->ready) {
    error = {AdError::kNotReady, "no ad is ready for this unit"};
  } else {
    // The ad is used up before the flaky draw, so a failed display also costs the ad and the unit
    // has to be loaded again.
    u->ready = false;
    if (mode_ == Mode::kFlaky && random_.Value() < kFlakyDisplayFailure) {
      error = {AdError::kDisplayFailed, "the ad could not be shown"};
    }
  }

  // A code of 0 means that no branch above has set an error.
  if (error.code != 0) {
    Queue([this, format, unit = std::string(unit), error] {
      TraceAd(format, "display_failed", unit);
      AdDisplayFailedEvent args{unit, error, Info(format, unit)};
      if (format == AdFormat::kRewarded) {
        events().rewarded.display_failed.Fire(args);
      } else {
        events().interstitial.display_failed.Fire(args);
      }
    });
    return;
  }

  // Set before the displayed event is delivered, so a second show in the same frame already fails
  // with kAlreadyShowing.
  fullscreen_ = FullscreenAd{format, std::string(unit)};
  Queue([this, format, unit = std::string(unit)] {
    TraceAd(format, "displayed", unit);
    if (format == AdFormat::kRewarded) {
      events().rewarded.displayed.Fire({unit, Info(format, unit)});
      events().rewarded.revenue_paid.Fire({unit, Info(format, unit)});
    } else {
      events().interstitial.displayed.Fire({unit, Info(format, unit)});
    }
  });
}

// Frees the screen at once and leaves the events for BeginFrame. If the ad is closed before its
// displayed event went out, the queue still delivers displayed first and hidden after it.
bool LocalAdNetwork::CloseFullscreen() {
  if (!fullscreen_) return false;
  if (input_log_ != nullptr) input_log_->AdClosed();
  const FullscreenAd closed = std::move(*fullscreen_);
  // Moving the ad out leaves the optional engaged, so it has to be reset explicitly. It is empty
  // by the time the hidden handlers run, which lets them show another ad.
  fullscreen_.reset();
  Queue([this, closed] {
    if (closed.format == AdFormat::kRewarded) {
      // The reward comes before hidden, so a handler that resumes the game on hidden can already
      // know whether it was earned. How long the ad was on screen plays no part.
      events().rewarded.received_reward.Fire(
          {closed.unit, kHouseReward, Info(closed.format, closed.unit)});
    }
    TraceAd(closed.format, "hidden", closed.unit);
    if (closed.format == AdFormat::kRewarded) {
      events().rewarded.hidden.Fire({closed.unit, Info(closed.format, closed.unit)});
    } else {
      events().interstitial.hidden.Fire({closed.unit, Info(closed.format, closed.unit)});
    }
  });
  return true;
}

// --- Banner and MREC views

void LocalAdNetwork::CreateBanner(std::string_view unit, AdPosition position) {
  CreateView(AdFormat::kBanner, unit, position);
}
void LocalAdNetwork::SetBannerBackgroundColour(std::string_view unit, AdColour colour) {
  // A colour for any unit but the current banner is ignored. Creating a banner for another unit
  // resets the colour, so it has to be set after CreateBanner.
  if (banner_.created && banner_.unit == unit) banner_.background = colour;
}
void LocalAdNetwork::ShowBanner(std::string_view unit) {
  SetViewShown(AdFormat::kBanner, unit, true);
}
void LocalAdNetwork::HideBanner(std::string_view unit) {
  SetViewShown(AdFormat::kBanner, unit, false);
}
void LocalAdNetwork::CreateMrec(std::string_view unit, AdPosition position) {
  CreateView(AdFormat::kMrec, unit, position);
}
void LocalAdNetwork::ShowMrec(std::string_view unit) {
  SetViewShown(AdFormat::kMrec, unit, true);
}
void LocalAdNetwork::HideMrec(std::string_view unit) {
  SetViewShown(AdFormat::kMrec, unit, false);
}

// There is one view per format, so creating one with another unit name discards the old state,
// including its loaded ad. A new view starts hidden for both formats.
void LocalAdNetwork::CreateView(AdFormat format, std::string_view unit, AdPosition position) {
  TraceAd(format, "load", unit);
  ViewState& view = View(format);
  if (!view.created || view.unit != unit) {
    // A new view replaces the old one, and a load still in flight for the old one is dropped.
    std::erase_if(loads_, [format](const PendingLoad& l) { return l.format == format; });
    view = ViewState{};
    view.created = true;
    view.unit.assign(unit);
  }
  // Creating the same banner again (every screen with a banner does) keeps what it shows and
  // whether it is shown, and fetches a fresh ad, unless one is already on its way. A medium
  // rectangle is created hidden: the screen that creates it shows it when it wants it.
  view.position = position;
  if (format == AdFormat::kMrec) view.shown = false;
  // Comparing the format is enough: loads for a previous unit were removed above, so one that is
  // left belongs to this unit.
  const bool in_flight = std::any_of(loads_.begin(), loads_.end(),
                                     [format](const PendingLoad& l) { return l.format == format; });
  if (in_flight) return;
  loads_.push_back({format, std::string(unit), clock_.unscaled_time() + latency_, DecideLoad()});
}

void LocalAdNetwork::SetViewShown(AdFormat format, std::string_view unit, bool shown) {
  TraceAd(format, shown ? "show" : "hide", unit);
  ViewState& view = View(format);
  // A call for a unit that is not the current view changes nothing, though it has been traced.
  if (!view.created || view.unit != unit) return;
  const bool was_visible = view.visible();
  view.shown = shown;
  // Only a change from hidden to visible counts as an impression. Showing a view that has no ad
  // yet leaves it invisible, and CompleteLoad then queues the impression when the ad arrives.
  // Repeated shows add none.
  if (!was_visible && view.visible()) QueueViewImpression(format);
}

void LocalAdNetwork::QueueViewImpression(AdFormat format) {
  Queue([this, format] {
    const ViewState& view = View(format);
    ViewEvents(format).revenue_paid.Fire({view.unit, Info(format, view.unit)});
  });
}

// --- The interface's view of the ads

namespace {

// A position as a share of the free room on each axis (AdViews).
glm::vec2 Place(AdPosition position) {
  // x runs from 0 at the left to 1 at the right and y from 0 at the bottom to 1 at the top, so
  // kTopRight is {1, 1} and kBottomCentre is {0.5, 0}.
  switch (position) {
    case AdPosition::kTopLeft:
      return {0.0f, 1.0f};
    case AdPosition::kTopCentre:
      return {0.5f, 1.0f};
    case AdPosition::kTopRight:
      return {1.0f, 1.0f};
    case AdPosition::kCentreLeft:
      return {0.0f, 0.5f};
    case AdPosition::kCentred:
      return {0.5f, 0.5f};
    case AdPosition::kCentreRight:
      return {1.0f, 0.5f};
    case AdPosition::kBottomLeft:
      return {0.0f, 0.0f};
    case AdPosition::kBottomCentre:
      return {0.5f, 0.0f};
    case AdPosition::kBottomRight:
      return {1.0f, 0.0f};
  }
  // A value outside the enum is placed in the centre.
  return {0.5f, 0.5f};
}

}  // namespace

AdViews LocalAdNetwork::ad_views() const {
  AdViews v;
  if (fullscreen_) {
    v.fullscreen = fullscreen_->format == AdFormat::kRewarded ? AdViews::Fullscreen::kRewardedVideo
                                                              : AdViews::Fullscreen::kInterstitial;
  }
  v.banner = banner_.visible();
  // The places and the background are filled in even when a view is invisible, so the banner and
  // mrec flags decide whether they matter.
  v.banner_place = Place(banner_.position);
  const AdColour& c = banner_.background;
  v.banner_background = {c.r, c.g, c.b, c.a};
  v.mrec = mrec_.visible();
  v.mrec_place = Place(mrec_.position);
  return v;
}

// --- Frame

void LocalAdNetwork::BeginFrame(Engine& /*engine*/) {
  const double now = clock_.unscaled_time();
  // Loads that are due, in the order they were asked for. CompleteLoad only queues events, so
  // the list does not change under the loop.
  std::vector<PendingLoad> due;
  // Entries are copied out before erase_if closes the gaps. The slack accepts a clock that falls
  // just short: a load due at 4.0 completes at 3.9999999, as 4.0 is not above 3.9999999 +
  // 0.000001.
  std::erase_if(loads_, [&](const PendingLoad& l) {
    if (l.due > now + kTimeSlack) return false;
    due.push_back(l);
    return true;
  });
  // Runs before the swap below, so the events of loads that complete in this frame are delivered
  // in this frame, after those already waiting.
  for (const PendingLoad& l : due) CompleteLoad(l);

  // Events that arise while these run wait for the next frame.
  std::vector<std::function<void()>> batch;
  // Handlers may queue more events while the loop runs. These go into the emptied queue_, so batch
  // is not resized under the loop, and a handler that reloads a ready ad on every loaded event
  // cannot keep the loop going forever. Loads that handlers start are looked at in the next frame
  // at the earliest, even with a latency of 0.
  batch.swap(queue_);
  for (std::function<void()>& deliver : batch) deliver();
}

// State changes here, before the event is delivered, so a loaded handler can show the ad straight
// away.
void LocalAdNetwork::CompleteLoad(const PendingLoad& load) {
  const AdFormat format = load.format;
  const std::string& unit = load.unit;
  if (format == AdFormat::kInterstitial || format == AdFormat::kRewarded) {
    FullscreenUnit* u = FindUnit(format, unit);
    if (u == nullptr) return;
    u->loading = false;
    u->ready = load.outcome.succeeds;
  } else {
    // No check of the unit is needed: CreateView removes the loads of a view it replaces, so this
    // one belongs to the current view.
    ViewState& view = View(format);
    const bool was_visible = view.visible();
    // A failed refresh keeps the ad the view already shows.
    if (load.outcome.succeeds) view.loaded = true;
    // Covers a view that was shown before its ad arrived. A refresh of a visible view passes
    // through without another impression.
    if (!was_visible && view.visible()) QueueViewImpression(format);
  }

  if (load.outcome.succeeds) {
    Queue([this, format, unit] {
      TraceAd(format, "loaded", unit);
      AdInfoEvent args{unit, Info(format, unit)};
      switch (format) {
        case AdFormat::kInterstitial:
          events().interstitial.loaded.Fire(args);
          break;
        case AdFormat::kRewarded:
          events().rewarded.loaded.Fire(args);
          break;
        case AdFormat::kBanner:
        case AdFormat::kMrec:
          ViewEvents(format).loaded.Fire(args);
          break;
      }
    });
  } else {
    Queue([this, format, unit, error = load.outcome.error] {
      TraceAd(format, "load_failed", unit);
      AdLoadFailedEvent args{unit, error};
      switch (format) {
        case AdFormat::kInterstitial:
          events().interstitial.load_failed.Fire(args);
          break;
        case AdFormat::kRewarded:
          events().rewarded.load_failed.Fire(args);
          break;
        case AdFormat::kBanner:
        case AdFormat::kMrec:
          ViewEvents(format).load_failed.Fire(args);
          break;
      }
    });
  }
}

// --- Helpers

LocalAdNetwork::FullscreenUnit* LocalAdNetwork::FindUnit(AdFormat format, std::string_view unit) {
  // A unit is identified by format and name together, so one name can serve as an interstitial and
  // as a rewarded unit. The pointer is good only until units_ grows, which happens in
  // LoadFullscreen.
  for (FullscreenUnit& u : units_) {
    if (u.format == format && u.unit == unit) return &u;
  }
  return nullptr;
}

const LocalAdNetwork::FullscreenUnit* LocalAdNetwork::FindUnit(AdFormat format,
                                                               std::string_view unit) const {
  for (const FullscreenUnit& u : units_) {
    if (u.format == format && u.unit == unit) return &u;
  }
  return nullptr;
}

AdViewEvents& LocalAdNetwork::ViewEvents(AdFormat format) {
  // Anything but kBanner gets the medium rectangle's events, so callers must pass a view format.
  return format == AdFormat::kBanner ? events().banner : events().mrec;
}

// Called once for each load that enters loads_. A load asked for before Initialise fails in every
// mode, after the usual latency, and takes no random draw.
LocalAdNetwork::Outcome LocalAdNetwork::DecideLoad() {
  if (!initialise_requested_) {
    return {false, {AdError::kNotInitialised, "the SDK has not been initialised"}};
  }
  switch (mode_) {
    case Mode::kOnline:
      return {};
    case Mode::kOffline:
      return {false, {AdError::kNoConnection, "no connection to the ad network"}};
    case Mode::kNoFill:
      return {false, {AdError::kNoFill, "no fill"}};
    case Mode::kFlaky:
      // Loads and shows draw from the same random_, so their combined order decides the results
      // for a given seed. A draw of 0.30 fails a load (below 0.35) but lets a show succeed (not
      // below 0.25).
      if (random_.Value() < kFlakyLoadFailure) {
        return {false, {AdError::kNoConnection, "no connection to the ad network"}};
      }
      return {};
  }
  return {};
}

AdInfo LocalAdNetwork::Info(AdFormat format, std::string_view unit) const {
  return AdInfo{std::string(unit), format, std::string(kNetworkName), 0.0};
}

// Requests are traced when they are made and events from inside their queued lambdas, so the trace
// gives the frame in which the handlers ran.
void LocalAdNetwork::TraceAd(AdFormat format, std::string_view op, std::string_view unit) {
  if (!trace_.enabled()) return;
  JsonWriter w = trace_.Begin("ad");
  w.Key("format").String(AdFormatName(format));
  w.Key("op").String(op);
  w.Key("unit").String(unit);
  trace_.Write(w);
}

}  // namespace engine
