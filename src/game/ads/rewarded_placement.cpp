#include "game/ads/rewarded_placement.h"

#include <utility>

#include "engine/core/engine.h"

namespace game {

void RewardedPlacement::Bind(engine::Behaviour& screen, const std::string& unit, int& retry_attempt,
                             Reward reward) {
  screen_ = &screen;
  unit_ = &unit;
  retry_attempt_ = &retry_attempt;
  reward_ = std::move(reward);
}

void RewardedPlacement::Load() {
  screen_->engine().ads().LoadRewardedAd(*unit_);
}

void RewardedPlacement::Offer() {
  engine::AdSdk& ads = screen_->engine().ads();
  if (ads.IsRewardedAdReady(*unit_)) {
    ads.ShowRewardedAd(*unit_);
    if (reward_.pending_code != nullptr) *reward_.pending_code = reward_.showing_code;
    video_ = {.pending = true, .displayed = false, .due = false};
    screen_->StartRoutine(PayAfterDelay());
    return;
  }
  if (reward_.not_shown) reward_.not_shown();
  Load();
}

engine::Routine RewardedPlacement::PayAfterDelay() {
  co_await engine::Wait(kRewardDelay);
  if (!video_.pending) co_return;
  if (!Shown()) {
    video_.due = true;  // paid at the displayed event
    co_return;
  }
  Pay();
}

void RewardedPlacement::Pay() {
  video_ = {};
  if (reward_.pay) reward_.pay();
}

// Only the store may be touched by `keep_on_leave`: the screen's texts may already be gone.
void RewardedPlacement::Leave() {
  if (!video_.pending || !video_.displayed) return;
  video_ = {};
  if (reward_.keep_on_leave) reward_.keep_on_leave();
}

void RewardedPlacement::ClearPendingCode() {
  if (reward_.pending_code != nullptr) *reward_.pending_code = 0;
}

void RewardedPlacement::OnLoaded() {
  *retry_attempt_ = 0;
}

void RewardedPlacement::OnLoadFailed() {
  RetryLoadAfterBackoff(*screen_, *retry_attempt_, [this] { Load(); });
}

// The displayed event matters only where the reward waits for it.
void RewardedPlacement::OnDisplayed() {
  if (!video_.pending || !reward_.waits_for_display) return;
  video_.displayed = true;
  if (video_.due) Pay();
}

// A video that was displayed and then reported failing has been seen: it keeps its reward.
void RewardedPlacement::OnDisplayFailed() {
  if (video_.pending && !video_.displayed) {
    video_ = {};
    ClearPendingCode();
    if (reward_.not_shown) reward_.not_shown();
  }
  Load();
}

void RewardedPlacement::OnHidden() {
  ClearPendingCode();
}

}  // namespace game
