/*
 * Places the ad views on the screen and decides which pointer and key input they take from the
 * game. LayOut stores a layout that HitTest and Press use, so it must run again before they notice
 * a changed ad or screen size. TakesAllInput and KeyDown ask the source directly instead.
 */
#include "engine/ui/ad_overlay_layer.h"

#include <algorithm>

namespace engine {

float AdUnit(glm::ivec2 screen) {
  return std::max(0.25f, 2.0f * CanvasScale({1280.0f, 720.0f}, screen));
}

// The place is a share of the space left over: a view 640 wide on a 1280 screen with no margin and
// place 0.5 has 640 of room and starts at 320.
ScreenRect PlaceAdView(glm::vec2 place, glm::vec2 size, glm::ivec2 screen, float margin) {
  const glm::vec2 room = glm::vec2(screen) - size - 2.0f * margin;
  const glm::vec2 at = margin + room * glm::clamp(place, glm::vec2(0.0f), glm::vec2(1.0f));
  return {at, at + size};
}

AdOverlayLayout LayOutAdViews(const AdViews& views, glm::ivec2 screen) {
  AdOverlayLayout l;
  l.screen = screen;
  const glm::vec2 s(screen);
  l.unit = AdUnit(screen);
  const float u = l.unit;
  if (views.banner) {
    l.banner = true;
    const glm::vec2 size = glm::min(glm::vec2(320.0f, 50.0f) * u, s);
    l.banner_rect = PlaceAdView(views.banner_place, size, screen, 0.0f);
    l.banner_background = views.banner_background;
  }
  if (views.mrec) {
    l.mrec = true;
    const glm::vec2 size = glm::min(glm::vec2(300.0f, 250.0f) * u, s);
    l.mrec_rect = PlaceAdView(views.mrec_place, size, screen, 4.0f * u);
  }
  if (views.fullscreen != AdViews::Fullscreen::kNone) {
    l.fullscreen = true;
    l.rewarded = views.fullscreen == AdViews::Fullscreen::kRewardedVideo;
    // With a unit of 2 on 1280 x 720, the limits are 1200 x 540 and 1568 x 896, so the card is
    // 1200 x 540.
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

InterfaceLayer::Hit AdOverlayLayer::HitTest(glm::vec2 point) const {
  Hit hit;
  hit.taken = layout_.Covers(point);
  return hit;
}

void AdOverlayLayer::Press(glm::vec2 point) {
  // Presses elsewhere on a full-screen ad do nothing.
  if (layout_.fullscreen && layout_.close.Contains(point)) source_.CloseFullscreen();
}

bool AdOverlayLayer::TakesAllInput() const {
  return source_.ad_views().fullscreen != AdViews::Fullscreen::kNone;
}

bool AdOverlayLayer::KeyDown(const std::vector<std::string>& names) {
  if (!TakesAllInput()) return false;
  // The back key closes the ad, as on a phone; every other key stops here.
  if (std::find(names.begin(), names.end(), "Escape") != names.end()) source_.CloseFullscreen();
  return true;
}

}  // namespace engine
