/*
 * Requests and shows one interstitial unit, keeping an action code from a successful show until
 * the ad closes or fails to display. Bind must run first, because the other methods follow its
 * pointers unchecked. A failed load retries on a timer, a failed display reloads at once.
 */
#include "game/ads/interstitial_placement.h"

#include <utility>

#include "engine/core/engine.h"

namespace game {

void InterstitialPlacement::Bind(engine::Behaviour& screen, const std::string& unit,
                                 int& retry_attempt, int& pending_code, CloseAction on_closed) {
  screen_ = &screen;
  // Addresses are kept, not copies, so these fields must outlive the placement's use.
  unit_ = &unit;
  retry_attempt_ = &retry_attempt;
  pending_code_ = &pending_code;
  on_closed_ = std::move(on_closed);
}

void InterstitialPlacement::Load() {
  screen_->engine().ads().LoadInterstitial(*unit_);
}

bool InterstitialPlacement::ShowIfReady() {
  engine::AdSdk& ads = screen_->engine().ads();
  if (!ads.IsInterstitialReady(*unit_)) return false;
  ads.ShowInterstitial(*unit_);
  return true;
}

// The code is set once the ad is asked to show; its hidden event comes later, on the main loop.
bool InterstitialPlacement::ShowFor(int code) {
  if (!ShowIfReady()) return false;
  *pending_code_ = code;
  return true;
}

void InterstitialPlacement::OnLoaded() {
  *retry_attempt_ = 0;
}

void InterstitialPlacement::OnLoadFailed() {
  RetryLoadAfterBackoff(*screen_, *retry_attempt_, [this] { Load(); });
}

void InterstitialPlacement::OnDisplayFailed() {
  Load();
  if (*pending_code_ == 0) return;
  // Copied and cleared before the callback, so a callback that starts another ShowFor keeps its
  // new code.
  const int code = *pending_code_;
  *pending_code_ = 0;
  if (on_closed_) on_closed_(code);
}

void InterstitialPlacement::OnHidden() {
  const int code = *pending_code_;
  if (code != 0 && on_closed_) on_closed_(code);
  *pending_code_ = 0;
}

}  // namespace game
