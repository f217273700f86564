/*
 * Keeps one MREC view and its backdrop in step for a screen. Create stores the screen, unit and
 * panel the other calls work from; until then they return at once.
 */
#include "game/ads/mrec_placement.h"

#include "engine/core/engine.h"
#include "game/ads/ad_placement.h"

namespace game {

void MrecPlacement::Create(engine::Behaviour& screen, const std::string& unit,
                           engine::SceneObject* panel) {
  screen_ = &screen;
  unit_ = unit;
  panel_ = panel;
  engine::AdSdk& ads = screen.engine().ads();
  ads.CreateMrec(unit_, engine::AdPosition::kCentred);
  ConnectViewEvents(ads.events().mrec, screen);
}

void MrecPlacement::Show() {
  if (screen_ == nullptr) return;
  if (engine::SceneObject* panel = panel_.get()) panel->SetActive(true);
  screen_->engine().ads().ShowMrec(unit_);
  shown_ = true;
}

void MrecPlacement::Hide() {
  if (screen_ == nullptr) return;
  if (engine::SceneObject* panel = panel_.get()) panel->SetActive(false);
  screen_->engine().ads().HideMrec(unit_);
  shown_ = false;
}

void MrecPlacement::Leave() {
  // Unlike Hide, this leaves the panel alone and makes no SDK call unless Show came last.
  if (screen_ == nullptr || !shown_) return;
  screen_->engine().ads().HideMrec(unit_);
  shown_ = false;
}

}  // namespace game
