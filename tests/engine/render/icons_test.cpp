// Sprite names, the procedural icons and the font atlas with its text layout.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/icon_shapes.h"
#include "engine/render/icons.h"
#include "engine/render/ui_atlas.h"
#include "support/icon_checks.h"

namespace {

using Shape = engine::SpriteLook::Shape;

// Follows a sprite from its name to its pixels: a name resolves to a shape, colour and icon index,
// the index picks a distance function, and the atlas holds icons and glyphs as distance fields
// that text layout places. An index is a position in IconNames, and a name not in the list gives
// the list's size. The vocabulary a test adds is not taken away again, so in one process the test
// of the built-in names has to run first: ad_emblem is a star before it and a tooth after.
int IconIndex(const std::string& name) {
  const auto& names = engine::IconNames();
  return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
}

TEST(SpriteNames, ResolveShapesIconsWordsAndDecorations) {
  struct Case {
    const char* name;
    Shape shape;
    const char* icon;  // for kIcon
    bool badge;
  };
  // The rows cover letter case and hyphens (Arrow-Left gives arrow_left), icon_ and _icon around a
  // name, trailing numbers (marker_2 gives marker) and words whose icon has another name
  // (button_rate gives star). Unknown names end as a rounded panel and not as an error.
  const Case cases[] = {
      {"", Shape::kRect, "", false},
      {"rect", Shape::kRect, "", false},
      {"Panel", Shape::kRounded, "", false},
      {"circle", Shape::kCircle, "", false},
      {"ring", Shape::kRing, "", false},
      {"bolt", Shape::kIcon, "bolt", false},
      {"Arrow-Left", Shape::kIcon, "arrow_left", false},
      {"icon_coin", Shape::kIcon, "coin", false},
      {"coin_icon", Shape::kIcon, "coin", false},
      {"marker_2", Shape::kIcon, "marker", false},
      {"button_pause", Shape::kIcon, "pause", false},
      {"button_retry_action", Shape::kIcon, "restart", false},
      {"button_rate", Shape::kIcon, "star", false},
      {"ad_emblem", Shape::kIcon, "star", false},
      {"button_panel", Shape::kRounded, "", false},
      {"timer_back", Shape::kRounded, "", false},
      {"bar_life", Shape::kRounded, "", false},
      {"minimap_frame", Shape::kRing, "", false},
      {"no_such_sprite", Shape::kRounded, "", false},
      // The engine knows no game's words.
      {"button_attack", Shape::kRounded, "", false},
      {"dino", Shape::kRounded, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::SpriteLook look = engine::LookOfSpriteName(c.name);
    EXPECT_EQ(look.shape, c.shape);
    EXPECT_EQ(look.badge, c.badge);
    // Other shapes have an empty icon column, so their index is not compared.
    if (c.shape == Shape::kIcon) {
      EXPECT_EQ(look.icon, IconIndex(c.icon));
    }
  }
  // Words bring their own colours; plain icons are white so the element colour shows.
  EXPECT_NE(engine::LookOfSpriteName("button_rate").color, glm::vec4(1.0f));
  EXPECT_EQ(engine::LookOfSpriteName("bolt").color, glm::vec4(1.0f));
  EXPECT_LT(engine::LookOfSpriteName("button_pause").color.x, 0.5f);  // a dark plate
}

// A triangle with its flat edge at y = 0.8 and its point at y = -0.8. At y = 0.3 it is still about
// 0.34 wide to either side, so the point {0, 0.3} tested below lies well inside, where distances
// are negative.
float Tooth(glm::vec2 p) {
  return engine::icon_shapes::Polygon(p, {{-0.5f, 0.8f}, {0.5f, 0.8f}, {0.0f, -0.8f}});
}

TEST(SpriteNames, AGameAddsItsOwnIconsWordsAndEndings) {
  const size_t before = engine::IconNames().size();
  engine::SpriteVocabulary v;
  // Registered with a capital but listed and referred to as "tooth": names are kept in lower case.
  v.icons = {{"Tooth", Tooth}};
  v.words = {{"strike", "tooth", {0.8f, 0.1f, 0.1f, 1.0f}},
             {"mascot", "tooth", {1.0f, 1.0f, 0.5f, 1.0f}, true},
             {"ad_emblem", "tooth"}};
  v.looked_through_suffixes = {"_wet"};
  engine::AddSpriteVocabulary(v);
  engine::AddSpriteVocabulary(v);  // the same again changes nothing
  ASSERT_EQ(engine::IconNames().size(), before + 1);
  EXPECT_EQ(engine::IconNames().back(), "tooth");
  const int tooth = IconIndex("tooth");
  EXPECT_LT(engine::IconDistance(tooth, {0.0f, 0.3f}), 0.0f);

  // Both the button_ in front and the newly added ending _wet are looked through, which leaves the
  // word strike with its icon and red colour.
  const engine::SpriteLook strike = engine::LookOfSpriteName("button_strike_wet");
  EXPECT_EQ(strike.shape, Shape::kIcon);
  EXPECT_EQ(strike.icon, tooth);
  EXPECT_EQ(strike.color, glm::vec4(0.8f, 0.1f, 0.1f, 1.0f));
  EXPECT_TRUE(engine::LookOfSpriteName("mascot_2").badge);
  // A game's word takes the place of the engine's.
  EXPECT_EQ(engine::LookOfSpriteName("ad_emblem").icon, tooth);
  // The game's entry gives no colour, which yields white.
  EXPECT_EQ(engine::LookOfSpriteName("ad_emblem").color, glm::vec4(1.0f));
}

TEST(Icons, EveryIconHasAnInsideAndClearCorners) {
  // Walks the current list and not a fixed count, so icons added earlier in the same process are
  // checked too.
  for (int i = 0; i < static_cast<int>(engine::IconNames().size()); ++i) {
    SCOPED_TRACE(engine::IconNames()[static_cast<size_t>(i)]);
    testing_support::ExpectIconFillsItsTile(i);
  }
}

TEST(UiAtlas, HoldsGlyphsAndIconsAsDistanceFields) {
  const engine::UiAtlas& atlas = engine::UiAtlas::Get();
  EXPECT_TRUE(atlas.has_glyph('A'));
  EXPECT_TRUE(atlas.has_glyph(0xE9));  // é
  const auto& a = atlas.glyph('A');
  EXPECT_GT(a.size.x, 10.0f);
  EXPECT_GT(a.advance, 20.0f);
  // An unknown code point falls back to '?'.
  EXPECT_EQ(atlas.glyph(0x4E2D).advance, atlas.glyph('?').advance);
  // The middle of a filled icon reads inside, its cell corner outside.
  const engine::UiAtlas::Region& stop = atlas.icon(IconIndex("pause"));
  // Turns a uv into a column and a row by truncation, then reads row * width + column from the
  // pixel array.
  const auto sample = [&](glm::vec2 uv) {
    const int x = static_cast<int>(uv.x * engine::UiAtlas::kWidth);
    const int y = static_cast<int>(uv.y * engine::UiAtlas::kHeight);
    return atlas.pixels()[static_cast<size_t>(y) * engine::UiAtlas::kWidth + x];
  };
  // Moves left of the cell's middle to hit a bar and not the gap between the two: 0.34 * 0.5 *
  // 0.83 is about 0.14, so the sample sits at 0.36 of the width, half way up.
  const glm::vec2 bar =
      glm::mix(stop.uv_min, stop.uv_max, glm::vec2(0.5f - 0.34f * 0.5f * 0.83f, 0.5f));
  EXPECT_GT(sample(bar), 200);
  // Half a texel in from the corner keeps the sample off the border with the neighbouring cell.
  EXPECT_EQ(sample(stop.uv_min + glm::vec2(0.5f / engine::UiAtlas::kWidth)), 0);
}

TEST(TextLayout, ScalesWrapsAlignsAndDecodes) {
  const engine::UiAtlas& atlas = engine::UiAtlas::Get();
  const float w20 = atlas.MeasureLine("Attack the 2 Anky", 20.0f);
  EXPECT_NEAR(atlas.MeasureLine("Attack the 2 Anky", 40.0f), 2.0f * w20, 0.01f);
  EXPECT_GT(w20, 100.0f);

  const std::string sentence = "Attack the 2 Anky and Kill them before the time runs out";
  // A width of 0 means no limit, so the sentence stays on one line.
  const auto one = atlas.LayOut(sentence, 30.0f, 0.0f, engine::UiAtlas::Align::kStart);
  EXPECT_EQ(one.lines, 1);
  const auto wrapped = atlas.LayOut(sentence, 30.0f, 300.0f, engine::UiAtlas::Align::kCenter);
  EXPECT_GE(wrapped.lines, 3);
  EXPECT_LE(wrapped.size.x, 300.0f);
  EXPECT_NEAR(wrapped.size.y, wrapped.lines * atlas.LineHeight(30.0f), 1e-3f);
  // Glyph quads carry a margin for the distance field around the visible letter, so they may stick
  // out of the block by that much, scaled to the font size.
  const float padding = 6.0f * 30.0f / engine::UiAtlas::kFontBaseSize;  // the distance spread
  for (const auto& g : wrapped.glyphs) {
    EXPECT_GE(g.min.x, -padding - 0.01f);
    EXPECT_LE(g.max.x, 300.0f + padding + 0.01f);
  }
  const auto two = atlas.LayOut("A\nB", 30.0f, 0.0f, engine::UiAtlas::Align::kStart);
  EXPECT_EQ(two.lines, 2);
  // The newline gives no glyph of its own.
  ASSERT_EQ(two.glyphs.size(), 2u);
  EXPECT_LT(two.glyphs[1].max.y, two.glyphs[0].min.y);  // B is on the line below
  // Centred: a short line sits in the middle of the block.
  const auto centred = atlas.LayOut("WWWWWW\ni", 30.0f, 0.0f, engine::UiAtlas::Align::kCenter);
  const auto& i_glyph = centred.glyphs.back();
  EXPECT_NEAR((i_glyph.min.x + i_glyph.max.x) * 0.5f, centred.size.x * 0.5f, 6.0f);

  // C3 A9 carries the bits 3 and 0x29: 3 * 64 + 0x29 = 0xE9.
  EXPECT_EQ(engine::DecodeUtf8("a\xC3\xA9"), (std::vector<uint32_t>{'a', 0xE9}));
  // A bad byte becomes one U+FFFD and decoding goes on with the next. The literal is split because
  // b would otherwise be read as another hex digit of the escape.
  EXPECT_EQ(engine::DecodeUtf8("\xFF"
                               "b"),
            (std::vector<uint32_t>{0xFFFD, 'b'}));
  // A lead byte with nothing after it gives a single replacement too.
  EXPECT_EQ(engine::DecodeUtf8("\xC3"), (std::vector<uint32_t>{0xFFFD}));
}

}  // namespace
