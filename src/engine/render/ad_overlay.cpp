/*
 * Turns the ad network's current state and the screen size into pixel rectangles. LayOutAds fixes
 * the unit first, because its sizes and margins scale by it, then places banner and medium
 * rectangle through PlaceAdView. Y grows upwards, so top positions get the larger y.
 */
#include "engine/render/ad_overlay.h"

#include <algorithm>

#include "engine/ads/local_ad_network.h"

namespace engine {

ScreenRect PlaceAdView(AdPosition position, glm::vec2 size, glm::ivec2 screen, float margin) {
  const glm::vec2 s(screen);
  float x = (s.x - size.x) * 0.5f;
  float y = (s.y - size.y) * 0.5f;
  // Each switch settles one axis; a position it doesn't list stays centred there, so kTopCentre
  // changes only y.
  switch (position) {
    case AdPosition::kTopLeft:
    case AdPosition::kCentreLeft:
    case AdPosition::kBottomLeft:
      x = margin;
      break;
    case AdPosition::kTopRight:
    case AdPosition::kCentreRight:
    case AdPosition::kBottomRight:
      x = s.x - size.x - margin;
      break;
    default:
      break;
  }
  switch (position) {
    case AdPosition::kTopLeft:
    case AdPosition::kTopCentre:
    case AdPosition::kTopRight:
      y = s.y - size.y - margin;
      break;
    case AdPosition::kBottomLeft:
    case AdPosition::kBottomCentre:
    case AdPosition::kBottomRight:
      y = margin;
      break;
    default:
      break;
  }
  return {{x, y}, {x + size.x, y + size.y}};
}

AdOverlayLayout LayOutAds(const LocalAdNetwork& ads, glm::ivec2 screen) {
  AdOverlayLayout l;
  const glm::vec2 s(screen);
  l.unit = std::max(0.25f, 2.0f * CanvasScale({1280.0f, 720.0f}, screen));
  const float u = l.unit;
  if (ads.banner_visible()) {
    l.banner = true;
    // Capped at the screen size: with a unit of 2 the banner is 640 x 100, but only 500 wide on a
    // 500-pixel screen.
    const glm::vec2 size = glm::min(glm::vec2(320.0f, 50.0f) * u, s);
    l.banner_rect = PlaceAdView(ads.banner().position, size, screen, 0.0f);
  }
  if (ads.mrec_visible()) {
    l.mrec = true;
    const glm::vec2 size = glm::min(glm::vec2(300.0f, 250.0f) * u, s);
    l.mrec_rect = PlaceAdView(ads.mrec().position, size, screen, 4.0f * u);
  }
  if (const auto& fs = ads.fullscreen()) {
    l.fullscreen = true;
    l.fullscreen_format = fs->format;
    // On 1280 x 720 with a unit of 2, the smaller of 1200 x 540 and 1568 x 896 gives 1200 x 540.
    const glm::vec2 card =
        glm::min(glm::vec2(s.x - 40.0f * u, s.y - 90.0f * u), glm::vec2(560.0f, 320.0f) * u * 1.4f);
    const glm::vec2 c = s * 0.5f;
    l.card = {c - card * 0.5f, c + card * 0.5f};
    const float close = 40.0f * u;
    const float margin = 10.0f * u;
    l.close = {{s.x - margin - close, s.y - margin - close}, {s.x - margin, s.y - margin}};
  }
  return l;
}

}  // namespace engine
