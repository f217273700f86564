// The ad views as a layer of the interface: the banner strip, the medium rectangle and a
// full-screen ad (interstitial or rewarded video) with its close control, above every scene.
//
// The layer knows nothing of the ad network behind it: the network tells what it shows through
// AdViewSource. Sizes follow the phone formats in density-independent units (a banner is
// 320 x 50, a medium rectangle 300 x 250). One unit is two pixels of the interface's 1280 x 720
// reference canvas, scaled with it, so the ads cover the same part of the interface at every
// window shape.
//
// Input: a banner or medium rectangle takes the pointer only inside its own rectangle and only
// while it is shown. A full-screen ad takes every pointer and key until it is closed, by its
// close control or by the back key (Escape, gamepad B and Back count as it).
#pragma once

#include <glm/glm.hpp>

#include "engine/ui/interface_layer.h"
#include "engine/ui/ui_layout.h"

namespace engine {

// What an ad network shows over the game right now.
struct AdViews {
  enum class Fullscreen { kNone, kInterstitial, kRewardedVideo };
  Fullscreen fullscreen = Fullscreen::kNone;
  // A view's place on the screen as a share of the free room on each axis: 0 the left or
  // bottom edge, 0.5 the middle, 1 the right or top edge.
  bool banner = false;
  glm::vec2 banner_place{0.5f, 1.0f};
  glm::vec4 banner_background{0.0f};  // alpha 0: the house colour
  bool mrec = false;
  glm::vec2 mrec_place{0.5f, 0.5f};
};

// The ad network's side of the layer.
class AdViewSource {
 public:
  virtual ~AdViewSource() = default;
  virtual AdViews ad_views() const = 0;
  // The player closes the full-screen ad; false when none is up.
  virtual bool CloseFullscreen() = 0;
};

struct AdOverlayLayout {
  float unit = 1.0f;  // screen pixels per density-independent unit
  glm::ivec2 screen{0};

  bool fullscreen = false;
  bool rewarded = false;  // the full-screen ad is a rewarded video
  ScreenRect card;        // the ad itself, centred
  ScreenRect close;       // its close control, top right of the screen

  bool banner = false;
  ScreenRect banner_rect;
  glm::vec4 banner_background{0.0f};
  bool mrec = false;
  ScreenRect mrec_rect;

  // The pointer lands on an ad (which takes it from the game).
  bool Covers(glm::vec2 point) const {
    return fullscreen || (banner && banner_rect.Contains(point)) ||
           (mrec && mrec_rect.Contains(point));
  }
};

// Screen pixels per density-independent unit of the ads on a screen of `screen` pixels.
float AdUnit(glm::ivec2 screen);
AdOverlayLayout LayOutAdViews(const AdViews& views, glm::ivec2 screen);
// A view of `size` pixels at `place` (see AdViews) on the screen, inside a margin of `margin`.
ScreenRect PlaceAdView(glm::vec2 place, glm::vec2 size, glm::ivec2 screen, float margin);

class AdOverlayLayer : public InterfaceLayer {
 public:
  explicit AdOverlayLayer(AdViewSource& source) : source_(source) {}

  void LayOut(glm::ivec2 screen) override { layout_ = LayOutAdViews(source_.ad_views(), screen); }
  Hit HitTest(glm::vec2 point) const override;
  void Press(glm::vec2 point) override;
  bool TakesAllInput() const override;
  bool KeyDown(const std::vector<std::string>& names) override;

  const AdOverlayLayout& layout() const { return layout_; }

 private:
  AdViewSource& source_;
  AdOverlayLayout layout_;
};

}  // namespace engine
