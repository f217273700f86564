// Where the local ad network's house ads sit on the screen, for the renderer that draws them
// and the pointer input that reaches the close control. Sizes follow the phone formats in
// density-independent units (a banner is 320 x 50, a medium rectangle 300 x 250). One unit is
// two pixels of the interface's 1280 x 720 reference canvas, scaled with it: the ads cover the
// same part of the interface at every window shape, so a layout that leaves room for the
// banner in landscape keeps it when the window is upright.
#pragma once

#include <glm/glm.hpp>

#include "engine/ads/ad_sdk.h"
#include "engine/render/ui_layout.h"

namespace engine {

class LocalAdNetwork;

struct AdOverlayLayout {
  float unit = 1.0f;  // screen pixels per density-independent unit

  bool fullscreen = false;  // an interstitial or rewarded video covers the screen
  AdFormat fullscreen_format = AdFormat::kInterstitial;
  ScreenRect card;   // the ad itself, centred
  ScreenRect close;  // the close control, top right of the screen

  bool banner = false;
  ScreenRect banner_rect;
  bool mrec = false;
  ScreenRect mrec_rect;

  // The pointer lands on an ad view (which takes it from the game).
  bool Covers(glm::vec2 point) const {
    return fullscreen || (banner && banner_rect.Contains(point)) ||
           (mrec && mrec_rect.Contains(point));
  }
};

AdOverlayLayout LayOutAds(const LocalAdNetwork& ads, glm::ivec2 screen);

// A view of `size` pixels placed at `position` on the screen, inside a margin of `margin`.
ScreenRect PlaceAdView(AdPosition position, glm::vec2 size, glm::ivec2 screen, float margin);

}  // namespace engine
