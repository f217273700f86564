// The quality levels: their names on the command line, their stored numbers, and that each
// step down costs less.
#include "engine/render/render_quality.h"

#include <gtest/gtest.h>

namespace {

using engine::RenderQuality;

TEST(RenderQuality, NamesAndStoredNumbersRoundTrip) {
  for (RenderQuality q : {RenderQuality::kLow, RenderQuality::kMedium, RenderQuality::kHigh}) {
    EXPECT_EQ(engine::ParseQuality(engine::QualityName(q)), q);
    EXPECT_EQ(engine::QualityFromStored(static_cast<int>(q)), q);
  }
  for (const char* bad : {"", "LOW", "ultra", "high "}) {
    EXPECT_FALSE(engine::ParseQuality(bad).has_value()) << bad;
  }
  // Odd saved values never pick a level nobody chose.
  for (long long odd : {-1LL, 3LL, 2147483647LL, -2147483648LL}) {
    EXPECT_EQ(engine::QualityFromStored(odd), engine::kDefaultQuality) << odd;
  }
}

TEST(RenderQuality, EachLevelDownSpendsLess) {
  const auto low = engine::SettingsOf(RenderQuality::kLow);
  const auto medium = engine::SettingsOf(RenderQuality::kMedium);
  const auto high = engine::SettingsOf(RenderQuality::kHigh);
  EXPECT_TRUE(high.shadows);
  EXPECT_FALSE(low.shadows);
  EXPECT_EQ(high.resolution_scale, 1.0f);
  EXPECT_LT(low.resolution_scale, medium.resolution_scale);
  EXPECT_LT(medium.resolution_scale, high.resolution_scale);
  EXPECT_EQ(high.draw_distance, 0.0f);  // the cameras' own far planes
  EXPECT_GT(low.draw_distance, 0.0f);
  EXPECT_LT(low.draw_distance, medium.draw_distance);
  EXPECT_EQ(high.simplify_distance, 0.0f);  // never simplified
  EXPECT_GT(low.simplify_distance, 0.0f);
  EXPECT_LT(low.simplify_distance, medium.simplify_distance);
  EXPECT_LE(medium.shadow_map_size, high.shadow_map_size);
}

}  // namespace
