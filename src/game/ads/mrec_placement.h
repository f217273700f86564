// A screen's medium-rectangle ad: created hidden when the screen sets up its ads, shown with its
// backdrop (`MrecPanel`) when a dialog or panel asks for it, hidden with it by the close
// control, and gone when the screen that showed it goes, so it never lingers over the next
// screen. The screen controller keeps its handler names (InitializeMRec_Ads, HideMrecAds) as
// thin forwards to this object.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

class MrecPlacement {
 public:
  // Creates the MREC view of `unit`, centred and not shown, and registers its six do-nothing
  // handlers for as long as `screen` lives. `panel` is the backdrop shown with it.
  void Create(engine::Behaviour& screen, const std::string& unit, engine::SceneObject* panel);
  // Shows the backdrop, then the ad.
  void Show();
  // Hides the backdrop and the ad (the close control).
  void Hide();
  // The screen is going: an MREC it showed goes with it. Call from the screen's OnDestroyed.
  void Leave();
  bool shown() const { return shown_; }

 private:
  engine::Behaviour* screen_ = nullptr;
  std::string unit_;
  engine::Ref<engine::SceneObject> panel_;
  bool shown_ = false;
};

}  // namespace game
