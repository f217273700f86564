// The local ad network: house ads served by the game itself, with the timing and failures of a
// real network. The renderer draws what it shows (a full-screen interstitial or rewarded video
// with a close control, a banner strip, a medium rectangle) above every scene.
//
// It lives for the whole run, so a banner shown on one screen stays shown on the next. Creating
// the medium rectangle leaves it hidden, also when a view of the same unit was showing. All
// events are delivered in BeginFrame, first in the frame, in the order they arose; an event
// that arises while handlers run (a show from a loaded handler) waits for the next frame.
//
// Timing is in unscaled game time: a load completes `latency` seconds after it was asked for,
// in the first frame whose start is at least that late, even while the game is paused.
//
// Every operation and event with a trace name is written as
//   {"t":..,"frame":..,"ev":"ad","format":F,"op":O,"unit":U}
// with F interstitial, rewarded, banner or mrec and O load, loaded, load_failed, show,
// displayed, display_failed, hidden or hide. Creating a banner or MREC is its `load`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ads/ad_sdk.h"
#include "engine/core/engine_module.h"
#include "engine/core/input_log.h"
#include "engine/core/random.h"
#include "engine/ui/ad_overlay_layer.h"

namespace engine {

class Clock;
class Trace;

class LocalAdNetwork : public AdSdk, public AdViewSource, public EngineModule {
 public:
  enum class Mode {
    kOnline,   // every load succeeds after the latency
    kOffline,  // every load fails after the latency (initialising still succeeds)
    kFlaky,    // some loads fail and some shows fail to display, decided by the seed
    kNoFill,   // every load fails with a no-fill error after the latency
  };
  // "online", "offline", "flaky", "nofill"; nullopt for anything else.
  static std::optional<Mode> ParseMode(std::string_view text);
  static std::string_view ModeName(Mode mode);

  // Flaky odds: a load fails with this chance, and so does a show of a loaded ad.
  static constexpr double kFlakyLoadFailure = 0.35;
  static constexpr double kFlakyDisplayFailure = 0.25;
  // Slack when comparing the clock with a load's due time, so that sixty frames of 1/60 s
  // count as one second.
  static constexpr double kTimeSlack = 1e-6;
  // The name in AdInfo::network and SdkConfiguration::network.
  static constexpr std::string_view kNetworkName = "local";

  // `trace` and `clock` are the engine's; `latency` (seconds, negative reads as 0) is the time
  // every load takes; `seed` drives the flaky mode only, from a source of the network's own.
  LocalAdNetwork(Trace& trace, const Clock& clock, Mode mode = Mode::kOnline, double latency = 1.0,
                 uint64_t seed = 1);

  // --- AdSdk
  void SetSdkKey(std::string_view key) override;
  void Initialise() override;
  void LoadInterstitial(std::string_view unit) override;
  bool IsInterstitialReady(std::string_view unit) const override;
  void ShowInterstitial(std::string_view unit) override;
  void LoadRewardedAd(std::string_view unit) override;
  bool IsRewardedAdReady(std::string_view unit) const override;
  void ShowRewardedAd(std::string_view unit) override;
  void CreateBanner(std::string_view unit, AdPosition position) override;
  void SetBannerBackgroundColour(std::string_view unit, AdColour colour) override;
  void ShowBanner(std::string_view unit) override;
  void HideBanner(std::string_view unit) override;
  void CreateMrec(std::string_view unit, AdPosition position) override;
  void ShowMrec(std::string_view unit) override;
  void HideMrec(std::string_view unit) override;

  // --- EngineModule: completes due loads, then delivers the waiting events.
  void BeginFrame(Engine& engine) override;

  // --- AdViewSource: what the interface's ad layer draws and where.
  AdViews ad_views() const override;
  // The player closes the full-screen ad (the script's `ad close`, the close control, the back
  // key). Received-reward (rewarded only) and hidden follow in the next BeginFrame. Returns
  // false when no ad covers the screen.
  bool CloseFullscreen() override;
  // Told when the player closes a full-screen ad (may be null).
  void set_input_log(InputLog* log) { input_log_ = log; }

  // --- Read access for the renderer, the automation and tests.

  // From a successful show until the player closes the ad.
  bool covers_screen() const { return fullscreen_.has_value(); }
  struct FullscreenAd {
    AdFormat format = AdFormat::kInterstitial;
    std::string unit;
  };
  // The full-screen ad on screen, if any.
  const std::optional<FullscreenAd>& fullscreen() const { return fullscreen_; }

  // A banner or MREC view.
  struct ViewState {
    bool created = false;
    std::string unit;
    AdPosition position = AdPosition::kTopCentre;
    AdColour background;  // banner only
    bool loaded = false;  // an ad has loaded into the view
    bool shown = false;   // as the last show or hide left it
    // What the renderer draws: a created, loaded and shown view.
    bool visible() const { return created && loaded && shown; }
  };
  const ViewState& banner() const { return banner_; }
  const ViewState& mrec() const { return mrec_; }
  bool banner_visible() const { return banner_.visible(); }
  bool mrec_visible() const { return mrec_.visible(); }

  // Whether a key was set; the key itself is not readable.
  bool sdk_key_set() const { return !sdk_key_.empty(); }
  // True once the SDK-initialised event has been delivered.
  bool initialised() const { return initialised_; }
  Mode mode() const { return mode_; }
  double latency() const { return latency_; }
  // Loads in flight and events waiting for the next BeginFrame.
  size_t pending_loads() const { return loads_.size(); }
  size_t pending_events() const { return queue_.size(); }

 private:
  struct Outcome {
    bool succeeds = true;
    AdError error;
  };
  struct FullscreenUnit {
    AdFormat format = AdFormat::kInterstitial;
    std::string unit;
    bool loading = false;
    bool ready = false;
  };
  struct PendingLoad {
    AdFormat format = AdFormat::kInterstitial;
    std::string unit;
    double due = 0.0;
    Outcome outcome;
  };

  void LoadFullscreen(AdFormat format, std::string_view unit);
  bool IsFullscreenReady(AdFormat format, std::string_view unit) const;
  void ShowFullscreen(AdFormat format, std::string_view unit);
  void CreateView(AdFormat format, std::string_view unit, AdPosition position);
  void SetViewShown(AdFormat format, std::string_view unit, bool shown);
  void CompleteLoad(const PendingLoad& load);

  FullscreenUnit* FindUnit(AdFormat format, std::string_view unit);
  const FullscreenUnit* FindUnit(AdFormat format, std::string_view unit) const;
  ViewState& View(AdFormat format) { return format == AdFormat::kBanner ? banner_ : mrec_; }
  AdViewEvents& ViewEvents(AdFormat format);
  Outcome DecideLoad();
  AdInfo Info(AdFormat format, std::string_view unit) const;

  void TraceAd(AdFormat format, std::string_view op, std::string_view unit);
  // Queues an event for the next delivery.
  void Queue(std::function<void()> deliver) { queue_.push_back(std::move(deliver)); }
  // Queues revenue-paid for a view that has just become visible.
  void QueueViewImpression(AdFormat format);

  Trace& trace_;
  const Clock& clock_;
  Mode mode_;
  double latency_;
  Random random_;

  std::string sdk_key_;
  bool initialise_requested_ = false;
  bool initialised_ = false;
  bool initialised_event_queued_ = false;

  std::vector<FullscreenUnit> units_;
  std::vector<PendingLoad> loads_;
  std::optional<FullscreenAd> fullscreen_;
  ViewState banner_;
  ViewState mrec_;
  std::vector<std::function<void()>> queue_;
  InputLog* input_log_ = nullptr;
};

}  // namespace engine
