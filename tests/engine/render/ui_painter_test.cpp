// What the painter makes of interface elements: fills, pressed and disabled looks, the
// joystick's knob, text and the ad views.
#include "engine/render/ui_painter.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/ads/local_ad_network.h"
#include "engine/core/engine.h"
#include "engine/ui/ad_overlay_layer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_stack.h"
#include "engine/ui/joystick.h"
#include "engine/ui/notice_layer.h"
#include "engine/ui/text.h"

namespace {

using engine::RectLayout;
using engine::UiVertex;

// Holds an engine with one loaded scene and raw pointers to its elements, which belong to that
// scene and are valid only while it is loaded. The builder captures this, so a Screen has to stay
// where it was constructed. The bar, plate and label have different colours because the tests find
// an element's vertices by colour.
struct Screen {
  engine::Engine engine;
  engine::Image* bar = nullptr;
  engine::Button* button = nullptr;
  engine::Joystick* stick = nullptr;
  engine::Text* text = nullptr;
  Screen() {
    engine.registry().Register("Ui", [this](engine::Scene& s) {
      auto& canvas = s.Create("Canvas");
      canvas.Add<engine::Canvas>();
      bar = &canvas.AddChild("Life").Add<engine::Image>();
      // Anchored to the top left, 20 in and 20 down: on a 1280 x 720 screen the bar covers x 20 to
      // 320 and y 670 to 700.
      bar->rect = RectLayout::Anchored({0, 1}, {20, -20}, {300, 30});
      bar->color = {0.9f, 0.1f, 0.1f, 1};
      bar->fill_method = engine::Image::Fill::kHorizontal;
      button = &canvas.AddChild("Ok").Add<engine::Button>();
      button->rect = RectLayout::Anchored({0.5f, 0.5f}, {0, 0}, {200, 80});
      button->sprite = {"rounded"};
      button->color = {0.2f, 0.6f, 0.2f, 1};
      stick = &canvas.AddChild("Stick").Add<engine::Joystick>();
      stick->rect = RectLayout::Anchored({0, 0}, {0, 0}, {200, 200});
      text = &canvas.AddChild("Label").Add<engine::Text>();
      text->rect = RectLayout::Anchored({1, 0}, {0, 0}, {400, 60});
      text->text = "HUD 12";
      text->color = {0.1f, 0.2f, 0.3f, 1};
    });
    engine.LoadNow("Ui");
    engine.RunFrame(1.0 / 60);
  }
  // The scene's canvases and, when given, the ad views above them.
  std::vector<UiVertex> Paint(engine::LocalAdNetwork* ads = nullptr) {
    // A new stack is built and laid out on every call, so changes a test makes to an element
    // between two calls show in the next result.
    engine::InterfaceStack stack(engine);
    // Declared outside the if so that the layer is still alive when the painter goes through the
    // stack's layers.
    std::optional<engine::AdOverlayLayer> ad_layer;
    if (ads != nullptr) stack.Add(ad_layer.emplace(*ads));
    stack.LayOut({1280, 720});
    engine::UiFrame f;
    f.layers.assign(stack.layers().begin(), stack.layers().end());
    engine::UiPainter p;
    return p.Paint(f);
  }
};

// Keeps the vertices whose four channels are all within 1e-4 of c, in their painted order, so
// whole quads stay together as runs of six. Elements that share a colour cannot be told apart this
// way.
std::vector<UiVertex> WithColor(const std::vector<UiVertex>& all, glm::vec4 c) {
  std::vector<UiVertex> out;
  for (const UiVertex& v : all) {
    if (glm::all(glm::lessThan(glm::abs(v.color - c), glm::vec4(1e-4f)))) out.push_back(v);
  }
  return out;
}

// Gives the width and height of the box around the vertices. An empty list gives about -2e9 on
// both axes rather than zero, so check for vertices first where that matters.
glm::vec2 Extent(const std::vector<UiVertex>& vs) {
  glm::vec2 lo(1e9f);
  glm::vec2 hi(-1e9f);
  for (const UiVertex& v : vs) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  return hi - lo;
}

TEST(UiPainter, TheLifeBarCarriesItsFillAmountSoItShrinks) {
  Screen s;
  s.bar->set_fill_amount(0.3f);
  const auto bar = WithColor(s.Paint(), {0.9f, 0.1f, 0.1f, 1});
  // The bar stays one full quad at any fill; the amount travels in extra.z instead of changing the
  // geometry.
  ASSERT_EQ(bar.size(), 6u);
  for (const UiVertex& v : bar) {
    EXPECT_EQ(v.shape.w, 1.0f);  // horizontal
    EXPECT_FLOAT_EQ(v.extra.z, 0.3f);
  }
  // The cut is at 30% of the bar's own width (local x runs 0..1 over the bar).
  EXPECT_NEAR(bar[0].local.x * 300.0f + 20.0f, bar[0].position.x, 1e-3f);
  s.bar->set_fill_amount(-2.0f);  // clamped
  EXPECT_FLOAT_EQ(WithColor(s.Paint(), {0.9f, 0.1f, 0.1f, 1})[0].extra.z, 0.0f);
}

TEST(UiPainter, PressedButtonsSinkAndDisabledOnesGreyOut) {
  Screen s;
  const glm::vec4 plate(0.2f, 0.6f, 0.2f, 1);
  const glm::vec2 normal = Extent(WithColor(s.Paint(), plate));
  s.button->pressed_look = true;
  const auto pressed = s.Paint();
  EXPECT_TRUE(WithColor(pressed, plate).empty());  // darker
  // A pressed plate keeps its alpha and has its colour multiplied by 0.72, so green goes from 0.6
  // to 0.432.
  const auto darker = WithColor(pressed, {0.2f * 0.72f, 0.6f * 0.72f, 0.2f * 0.72f, 1});
  ASSERT_FALSE(darker.empty());
  EXPECT_LT(Extent(darker).x, normal.x);
  s.button->pressed_look = false;
  s.button->interactable = false;
  bool faded_grey = false;
  for (const UiVertex& v : s.Paint()) {
    // Red and green of the normal plate are 0.4 apart, so a vertex passes only if its colour has
    // moved towards grey as well as its alpha having dropped to between 0.5 and 0.7.
    if (v.color.w > 0.5f && v.color.w < 0.7f && std::abs(v.color.x - v.color.y) < 0.1f)
      faded_grey = true;
  }
  EXPECT_TRUE(faded_grey);
}

TEST(UiPainter, TheJoystickKnobShowsTheAxes) {
  Screen s;
  // Paints again on each call, so it sees axes set since the last one.
  auto knob_centre = [&] {
    // The knob is the last shape of the joystick: the smallest filled circle in its rect.
    glm::vec2 sum(0.0f);
    int n = 0;
    const auto all = s.Paint();
    float smallest = 1e9f;
    for (size_t q = 0; q + 6 <= all.size(); q += 6) {
      const UiVertex& v = all[q];
      // Keeps quads near the stick's 200 x 200 corner. A nonzero shape.x marks text, as the glyph
      // test shows, and a nonzero shape.z an outline, as on the focus ring.
      if (v.position.x > 220 || v.position.y > 220 || v.shape.x != 0.0f || v.shape.z != 0.0f)
        continue;
      if (v.color.w < 0.8f) continue;
      // With <= a later quad of equal size replaces an earlier one, so the last one drawn wins.
      if (v.extra.x <= smallest) {
        smallest = v.extra.x;
        sum = glm::vec2(0.0f);
        n = 0;
        // The two triangles of a quad share a diagonal. Its ends are counted twice but lie
        // opposite each other, so the mean of the six vertices is still the centre.
        for (size_t k = 0; k < 6; ++k) sum += all[q + k].position;
        n = 6;
      }
    }
    // If nothing matched, this gives (0, 0) instead of dividing by zero, and the check of the
    // resting place at (100, 100) fails.
    return sum / static_cast<float>(std::max(n, 1));
  };
  const glm::vec2 rest = knob_centre();
  EXPECT_NEAR(rest.x, 100.0f, 1.0f);
  EXPECT_NEAR(rest.y, 100.0f, 1.0f);
  s.stick->set_pointer_axes({1.0f, 0.0f});
  const glm::vec2 right = knob_centre();
  EXPECT_GT(right.x, rest.x + 40.0f);
  EXPECT_NEAR(right.y, rest.y, 1.0f);
}

TEST(UiPainter, TextBecomesOneQuadPerVisibleGlyph) {
  Screen s;
  const auto glyphs = WithColor(s.Paint(), {0.1f, 0.2f, 0.3f, 1});
  EXPECT_EQ(glyphs.size(), 5u * 6u);  // "HUD 12": the blank has no quad
  for (const UiVertex& v : glyphs) EXPECT_EQ(v.shape.x, 1.0f);
}

TEST(UiPainter, AdViewsAreDrawnAboveTheInterface) {
  Screen s;
  engine::LocalAdNetwork ads(s.engine.trace(), s.engine.clock(),
                             engine::LocalAdNetwork::Mode::kOnline, 0.0);
  s.engine.AddModule(&ads);
  ads.Initialise();
  ads.CreateBanner("banner", engine::AdPosition::kTopCentre);
  ads.ShowBanner("banner");
  ads.LoadInterstitial("full");
  s.engine.RunFrame(1.0 / 60);
  s.engine.RunFrame(1.0 / 60);
  ASSERT_TRUE(ads.banner_visible());
  // The banner is already showing, but Paint without ads adds no ad layer, so this counts the
  // interface alone.
  const size_t without = s.Paint().size();
  const auto with_banner = s.Paint(&ads);
  EXPECT_GT(with_banner.size(), without);
  ads.ShowInterstitial("full");
  ASSERT_TRUE(ads.covers_screen());
  const auto covered = s.Paint(&ads);
  // A full-screen shade comes after everything of the interface.
  bool shade = false;
  // The ad layer's vertices follow the interface's, so the search starts at the interface's count
  // and steps one quad at a time. The shade is recognised by its size, 1282 x 722, two more than
  // the screen on each axis.
  for (size_t i = without; i < covered.size(); ++i) {
    shade =
        shade || (Extent({covered.begin() + static_cast<long>(i),
                          covered.begin() + static_cast<long>(std::min(i + 6, covered.size()))}) ==
                  glm::vec2(1282, 722));
  }
  EXPECT_TRUE(shade);
}

}  // namespace

namespace {

TEST(UiPainter, TheShareNoticeIsAToastAtTheBottomAndTheFocusIsRinged) {
  Screen s;
  const engine::InterfaceLayout layout = engine::LayOutInterface(*s.engine.scene(), {1280, 720});
  engine::NoticeLayer notice([] { return std::string("Copied"); });
  notice.LayOut({1280, 720});
  engine::UiFrame f;
  f.layout = &layout;
  f.focus = s.button;
  engine::UiPainter p;
  p.Paint(f);
  const size_t canvases = p.vertices().size();
  f.layers = {};
  engine::InterfaceStack stack(s.engine);
  stack.Add(notice);
  stack.LayOut({1280, 720});
  // A zero direction with nothing focused still picks a control, and the scene has only one button
  // to pick.
  stack.canvases().MoveFocus({0.0f, 0.0f});
  ASSERT_EQ(stack.canvases().focused(), s.button);
  f.layers.assign(stack.layers().begin(), stack.layers().end());
  EXPECT_GT(p.Paint(f).size(), canvases);
  const auto all = p.Paint(f);
  // Six glyphs of white text in the lower part of the screen, centred.
  const auto text = WithColor(all, {1, 1, 1, 1});
  // "Copied" has six glyphs of six vertices. This also keeps the start index of the loop below,
  // size - 36, from wrapping round.
  ASSERT_GE(text.size(), 6u * 6u);
  glm::vec2 lo(1e9f);
  glm::vec2 hi(-1e9f);
  // The notice was added last and is painted last, so its glyphs are the final 36 white vertices
  // even if other elements are white too.
  for (size_t i = text.size() - 36; i < text.size(); ++i) {
    lo = glm::min(lo, text[i].position);
    hi = glm::max(hi, text[i].position);
  }
  EXPECT_LT(hi.y, 200.0f);
  EXPECT_NEAR((lo.x + hi.x) * 0.5f, 640.0f, 10.0f);
  // The ring is an outline just outside the button's rectangle (centred, 200 x 80).
  const auto ring = WithColor(all, {1.0f, 0.85f, 0.2f, 0.95f});
  ASSERT_EQ(ring.size(), 6u);
  EXPECT_GT(ring[0].shape.z, 0.0f);
  EXPECT_GT(Extent(ring).x, 200.0f);
}

}  // namespace
