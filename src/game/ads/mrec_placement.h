// A screen's medium-rectangle ad: created hidden when the screen sets up its ads, shown with its
// backdrop (`MrecPanel`, which carries the close control) when a dialog or panel asks for it,
// hidden with it by the close control, and gone when the screen that showed it goes, so it
// never lingers over the next screen. The screen controller keeps its handler names
// (InitializeMRec_Ads, HideMrecAds) as thin forwards to this object.
//
// The backdrop stands only behind an ad: while the view has never had an ad to show (ads
// offline, no fill) an empty box with a close control would only hide the dialog behind it, so
// the backdrop waits for the view's first ad and comes up with it. The view keeps its ad from
// screen to screen (a failed refresh keeps the old one), so that it has one is remembered for
// the run.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

class MrecPlacement {
 public:
  // Creates the MREC view of `unit`, centred and not shown, and registers its six handlers for
  // as long as `screen` lives (the loaded one brings the backdrop up behind an ad that arrives
  // while it is asked for). `panel` is the backdrop shown with it.
  void Create(engine::Behaviour& screen, const std::string& unit, engine::SceneObject* panel);
  // Shows the ad, and the backdrop when the view has an ad to show.
  void Show();
  // Hides the backdrop and the ad (the close control).
  void Hide();
  // The screen is going: an MREC it showed goes with it. Call from the screen's OnDestroyed.
  void Leave();
  // Asked for by a dialog or panel, and not yet hidden.
  bool shown() const { return shown_; }
  // Whether the view of `unit` has had an ad loaded in this run.
  static bool Filled(const std::string& unit);
  // Forgets every loaded view (a new run of the ad network; tests).
  static void ForgetFilledViews();

 private:
  void OnLoaded();

  engine::Behaviour* screen_ = nullptr;
  std::string unit_;
  engine::Ref<engine::SceneObject> panel_;
  bool shown_ = false;
};

}  // namespace game
