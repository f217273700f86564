/*
 * Shows one medium-rectangle ad with a backdrop panel that stays down until the unit has loaded an
 * ad. Create must run first; without it Show, Hide and Leave do nothing. Show and the loaded event
 * can come in either order: the later one raises the panel, using shown_ and the set of filled
 * units.
 */
#include "game/ads/mrec_placement.h"

#include <set>

#include "engine/core/engine.h"
#include "game/ads/ad_placement.h"

namespace game {

namespace {

// The MREC units whose view has had an ad in this run.
std::set<std::string>& FilledUnits() {
  // One set serves every placement, so a second screen using the same unit finds it already
  // filled.
  static std::set<std::string> units;
  return units;
}

}  // namespace

bool MrecPlacement::Filled(const std::string& unit) {
  return FilledUnits().contains(unit);
}

void MrecPlacement::ForgetFilledViews() {
  FilledUnits().clear();
}

void MrecPlacement::Create(engine::Behaviour& screen, const std::string& unit,
                           engine::SceneObject* panel) {
  screen_ = &screen;
  unit_ = unit;
  panel_ = panel;
  engine::AdSdk& ads = screen.engine().ads();
  ads.CreateMrec(unit_, engine::AdPosition::kCentred);
  // This object lives as long as the screen that owns the registration.
  ConnectViewEvents(ads.events().mrec, screen, [this](const engine::AdInfoEvent& e) {
    // Another unit's load must not mark this one as filled.
    if (e.unit == unit_) OnLoaded();
  });
}

void MrecPlacement::OnLoaded() {
  FilledUnits().insert(unit_);
  if (!shown_) return;
  if (engine::SceneObject* panel = panel_.get()) panel->SetActive(true);
}

void MrecPlacement::Show() {
  if (screen_ == nullptr) return;
  if (engine::SceneObject* panel = panel_.get()) panel->SetActive(Filled(unit_));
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
  // Unlike Hide, this leaves the panel untouched, and a repeated call does nothing because shown_
  // is already false.
  if (screen_ == nullptr || !shown_) return;
  screen_->engine().ads().HideMrec(unit_);
  shown_ = false;
}

}  // namespace game
