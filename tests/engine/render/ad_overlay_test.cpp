// Where the house ads sit, at any screen shape.
#include "engine/render/ad_overlay.h"

#include <gtest/gtest.h>

#include "engine/ads/local_ad_network.h"
#include "engine/core/engine.h"

namespace {

// Sets up a local ad network with a banner, a mid-screen ad and a full-screen rewarded ad, then
// checks the rectangles that LayOutAds gives for four screen sizes. The ad state is built once and
// only the size changes; closing the full-screen ad on the same network then shows the layout
// without it. Coordinates are pixels with y growing upwards, so the top edge is y = s.y.
bool Inside(const engine::ScreenRect& r, glm::ivec2 s) {
  return r.min.x >= -1e-3f && r.min.y >= -1e-3f && r.max.x <= s.x + 1e-3f && r.max.y <= s.y + 1e-3f;
}

TEST(AdOverlay, ViewsStayOnScreenAtTheirPlacesAtEveryShape) {
  engine::Engine e;
  engine::LocalAdNetwork ads(e.trace(), e.clock(), engine::LocalAdNetwork::Mode::kOnline, 0.0);
  e.AddModule(&ads);
  ads.Initialise();
  ads.CreateBanner("b", engine::AdPosition::kTopCentre);
  ads.ShowBanner("b");
  ads.CreateMrec("m", engine::AdPosition::kCentred);
  ads.ShowMrec("m");
  ads.LoadRewardedAd("r");
  // Frames run between the load and the show so the network module can advance; the assertion
  // below stops the test if no ad came up.
  e.RunFrame(1.0 / 60);
  e.RunFrame(1.0 / 60);
  ads.ShowRewardedAd("r");
  ASSERT_TRUE(ads.covers_screen());
  for (glm::ivec2 s : {glm::ivec2(1280, 720), glm::ivec2(720, 1280), glm::ivec2(2560, 720),
                       glm::ivec2(320, 240)}) {
    SCOPED_TRACE(std::to_string(s.x) + "x" + std::to_string(s.y));
    const engine::AdOverlayLayout l = engine::LayOutAds(ads, s);
    ASSERT_TRUE(l.banner && l.mrec && l.fullscreen);
    EXPECT_EQ(l.fullscreen_format, engine::AdFormat::kRewarded);
    for (const auto* r : {&l.banner_rect, &l.mrec_rect, &l.card, &l.close})
      EXPECT_TRUE(Inside(*r, s));
    EXPECT_NEAR(l.banner_rect.max.y, s.y, 1e-3f);  // top
    EXPECT_NEAR(l.banner_rect.centre().x, s.x * 0.5f, 1e-3f);
    EXPECT_NEAR(l.mrec_rect.centre().y, s.y * 0.5f, 1e-3f);
    EXPECT_GT(l.close.min.x, s.x * 0.5f);  // top right
    EXPECT_GT(l.close.min.y, s.y * 0.5f);
    EXPECT_GE(l.close.size().x, 40.0f * l.unit - 1e-3f);
    EXPECT_TRUE(l.Covers({1, 1}));  // the full-screen ad takes everything
  }
  ads.CloseFullscreen();
  const engine::AdOverlayLayout l = engine::LayOutAds(ads, {1280, 720});
  EXPECT_FALSE(l.fullscreen);
  EXPECT_TRUE(l.Covers(l.banner_rect.centre()));
  // The same corner point was covered while the full-screen ad was up.
  EXPECT_FALSE(l.Covers({1, 1}));
}

}  // namespace
