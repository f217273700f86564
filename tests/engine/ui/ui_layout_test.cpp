// Interface layout: anchors, the canvas scale at any window shape, animation looks, and what a
// pointer reaches.
#include "engine/ui/ui_layout.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"

namespace {

using engine::RectLayout;
using engine::ScreenRect;

// Compares both corners to within a thousandth of a pixel. Failures are reported at these lines
// and not at the caller's, which is why a loop over several screens needs a SCOPED_TRACE.
void ExpectRect(const ScreenRect& r, glm::vec2 min, glm::vec2 max) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, min.y, 1e-3f);
  EXPECT_NEAR(r.max.x, max.x, 1e-3f);
  EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

TEST(PlaceRect, AnchorsPivotsAndStretch) {
  const ScreenRect parent{{0, 0}, {1000, 500}};
  // y grows upwards. Anchor (0, 1) is the parent's point (0, 500), and the offset moves it to (20,
  // 480). The pivot equals the anchor, so that point is the top left corner and the 100 x 50
  // rectangle hangs below it, down to y 430.
  ExpectRect(engine::PlaceRect(RectLayout::Anchored({0, 1}, {20, -20}, {100, 50}), parent),
             {20, 430}, {120, 480});
  // The anchor point (1000, 0) moves to (990, 10) and is the bottom right corner, so the rectangle
  // extends left to 890 and up to 60.
  ExpectRect(engine::PlaceRect(RectLayout::Anchored({1, 0}, {-10, 10}, {100, 50}), parent),
             {890, 10}, {990, 60});
  ExpectRect(engine::PlaceRect(RectLayout::Anchored({0.5f, 0.5f}, {0, 0}, {100, 50}), parent),
             {450, 225}, {550, 275});
  ExpectRect(engine::PlaceRect(RectLayout::Stretch(10), parent), {10, 10}, {990, 490});
  RectLayout bar;  // stretched across the top, 40 high
  bar.anchor_min = {0, 1};
  bar.anchor_max = {1, 1};
  bar.pivot = {0.5f, 1};
  // Size is added to the span between the anchors: the width is the parent's 200 plus 0, and the
  // height is 0 plus 40. With the pivot at the top, the bar reaches from y 200 down to 160.
  bar.size = {0, 40};
  ExpectRect(engine::PlaceRect(bar, {{100, 0}, {300, 200}}), {100, 160}, {300, 200});
}

TEST(CanvasScale, KeepsTheWholeReferenceRectangleOnScreen) {
  const glm::vec2 ref(1280, 720);
  // The scale is the smaller of the two ratios of screen to reference. For 720 x 1280 they are
  // 0.5625 and about 1.78, so width decides; for 2560 x 720 they are 2 and 1, so height does.
  EXPECT_FLOAT_EQ(engine::CanvasScale(ref, {1280, 720}), 1.0f);
  EXPECT_FLOAT_EQ(engine::CanvasScale(ref, {640, 360}), 0.5f);
  EXPECT_FLOAT_EQ(engine::CanvasScale(ref, {720, 1280}), 720.0f / 1280.0f);  // portrait: width
  EXPECT_FLOAT_EQ(engine::CanvasScale(ref, {2560, 720}), 1.0f);              // wide: height
}

// A canvas with an element in each corner, one in the middle and a stretched backdrop.
struct Hud {
  engine::Engine engine;
  engine::UiElement* corners[4] = {};
  engine::Image* backdrop = nullptr;
  Hud() {
    engine.registry().Register("Hud", [this](engine::Scene& s) {
      auto& canvas = s.Create("Canvas");
      canvas.Add<engine::Canvas>();
      const glm::vec2 anchors[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
      for (int i = 0; i < 4; ++i) {
        auto& img = canvas.AddChild("Corner" + std::to_string(i)).Add<engine::Image>();
        // Turns an anchor of 0 into +1 and an anchor of 1 into -1, so the offset points into the
        // screen from any corner: anchor (1, 0) gives (-20, 20).
        const glm::vec2 inward = glm::vec2(1.0f) - 2.0f * anchors[i];
        img.rect = RectLayout::Anchored(anchors[i], inward * 20.0f, {300, 200});
        corners[i] = &img;
      }
      backdrop = &canvas.AddChild("Backdrop").Add<engine::Image>();
      backdrop->rect = RectLayout::Stretch();
    });
    engine.LoadNow("Hud");
  }
};

TEST(LayOutInterface, CornerElementsStayOnTheirEdgesAtEveryWindowShape) {
  Hud hud;
  for (glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(720, 1280), glm::ivec2(2560, 720),
                            glm::ivec2(640, 480), glm::ivec2(3840, 2160)}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    const engine::InterfaceLayout layout = engine::LayOutInterface(*hud.engine.scene(), screen);
    // Held upright, the reference turns on its side (720 x 1280).
    const glm::vec2 reference = screen.y > screen.x ? glm::vec2(720, 1280) : glm::vec2(1280, 720);
    // For 640 x 480 the ratios are 0.5 and about 0.67, so k is 0.5 and the 20 unit gap becomes 10
    // pixels. For 3840 x 2160 k is 3 and the gap 60.
    const float k = engine::CanvasScale(reference, screen);
    for (int i = 0; i < 4; ++i) {
      const engine::LaidOutElement* e = layout.Find(hud.corners[i]);
      // Find returns null for an element that was not laid out, so this has to stop the test
      // before e is used.
      ASSERT_NE(e, nullptr);
      // Inside the screen, 20 reference pixels from its two edges, at the canvas scale.
      EXPECT_GE(e->rect.min.x, -1e-3f);
      EXPECT_GE(e->rect.min.y, -1e-3f);
      EXPECT_LE(e->rect.max.x, screen.x + 1e-3f);
      EXPECT_LE(e->rect.max.y, screen.y + 1e-3f);
      // Corners follow the order of the anchors array: odd indices are on the right, and 2 and 3
      // are at the top.
      const float gap_x = (i % 2 == 0) ? e->rect.min.x : screen.x - e->rect.max.x;
      const float gap_y = (i < 2) ? e->rect.min.y : screen.y - e->rect.max.y;
      EXPECT_NEAR(gap_x, 20.0f * k, 1e-2f);
      EXPECT_NEAR(gap_y, 20.0f * k, 1e-2f);
      EXPECT_NEAR(e->rect.size().x, 300.0f * k, 1e-2f);
      EXPECT_FLOAT_EQ(e->scale, k);
    }
    ExpectRect(layout.Find(hud.backdrop)->rect, {0, 0}, glm::vec2(screen));
    // Corners never overlap one another.
    EXPECT_LE(layout.Find(hud.corners[0])->rect.max.x, layout.Find(hud.corners[1])->rect.min.x);
    // The lowest screens in reference units are 720 high: the bottom corner ends at 220 and the
    // top one starts at 500.
    EXPECT_LE(layout.Find(hud.corners[0])->rect.max.y, layout.Find(hud.corners[2])->rect.min.y);
  }
}

TEST(LayOutInterface, ChildrenFollowTheirParentAndLooksMoveFadeAndScaleTheSubtree) {
  engine::Engine e;
  engine::Animator* animator = nullptr;
  engine::Image* group = nullptr;
  engine::Text* label = nullptr;
  engine::Image* hidden = nullptr;
  e.registry().Register("Looks", [&](engine::Scene& s) {
    auto& canvas = s.Create("Canvas");
    canvas.Add<engine::Canvas>();
    auto& g = canvas.AddChild("Group");
    group = &g.Add<engine::Image>();
    group->rect = RectLayout::Anchored({0, 1}, {100, -100}, {200, 100});
    animator = &g.Add<engine::Animator>();
    // Without a blend time, Play takes full effect at once and the test need not run any frames.
    animator->blend_seconds = 0.0f;
    animator->AddState("Shown");
    animator->AddState("Away");
    // The values are the offset, the alpha and the scale, in that order, as the checks at the end
    // show.
    animator->SetStateLook("Away", {{-400.0f, 0.0f}, 0.25f, 0.5f});
    animator->set_default_state("Shown");
    // A plain object between: passes the group's rectangle on.
    auto& holder = g.AddChild("Holder");
    label = &holder.AddChild("Label").Add<engine::Text>();
    label->rect = RectLayout::Stretch(10);
    hidden = &g.AddChild("Hidden").Add<engine::Image>();
    hidden->object().SetActive(false);
  });
  e.LoadNow("Looks");
  const glm::ivec2 screen(1280, 720);
  engine::InterfaceLayout l = engine::LayOutInterface(*e.scene(), screen);
  ExpectRect(l.Find(group)->rect, {100, 520}, {300, 620});
  // The label is inset by 10 from the group's rectangle, although its direct parent, Holder, has
  // no rectangle of its own.
  ExpectRect(l.Find(label)->rect, {110, 530}, {290, 610});
  // Inactive objects are left out of the layout altogether, not listed with a flag.
  EXPECT_EQ(l.Find(hidden), nullptr);

  animator->Play("Away");
  // A layout is a snapshot, so the new state shows only after laying out again.
  l = engine::LayOutInterface(*e.scene(), screen);
  // Scaled by half about the pivot (the top left corner), then moved 400 to the left.
  ExpectRect(l.Find(group)->rect, {-300, 570}, {-200, 620});
  // The margin shrinks with the group: 10 becomes 5, which puts the left edge at -300 + 5 and the
  // bottom at 570 + 5.
  ExpectRect(l.Find(label)->rect, {-295, 575}, {-205, 615});
  EXPECT_FLOAT_EQ(l.Find(label)->alpha, 0.25f);
  EXPECT_FLOAT_EQ(l.Find(label)->scale, 0.5f);
}

// Siblings created later lie on top, so the order of creation in the builder matters here: Clear
// lies over all three controls, and Panel, made last, is above everything.
TEST(HitTest, ReachesTheTopmostControlThroughItsDecorationsAndStopsAtPanels) {
  engine::Engine e;
  engine::Button* button = nullptr;
  engine::HoldButton* hold = nullptr;
  engine::Joystick* stick = nullptr;
  engine::Image* panel = nullptr;
  engine::Image* clear = nullptr;
  e.registry().Register("Hits", [&](engine::Scene& s) {
    auto& canvas = s.Create("Canvas");
    canvas.Add<engine::Canvas>();
    button = &canvas.AddChild("Button").Add<engine::Button>();
    button->rect = RectLayout::Anchored({0, 0}, {0, 0}, {200, 200});
    auto& icon = button->object().AddChild("Icon").Add<engine::Image>();  // on top of it
    icon.rect = RectLayout::Stretch(20);
    hold = &canvas.AddChild("Hold").Add<engine::HoldButton>();
    hold->rect = RectLayout::Anchored({0, 0}, {300, 0}, {200, 200});
    stick = &canvas.AddChild("Stick").Add<engine::Joystick>();
    stick->rect = RectLayout::Anchored({0, 0}, {600, 0}, {200, 200});
    clear = &canvas.AddChild("Clear").Add<engine::Image>();  // invisible: lets pointers through
    clear->rect = RectLayout::Anchored({0, 0}, {0, 0}, {1280, 720});
    clear->color = {1, 1, 1, 0};
    panel = &canvas.AddChild("Panel").Add<engine::Image>();  // covers the hold button only
    panel->rect = RectLayout::Anchored({0, 0}, {300, 0}, {200, 200});
  });
  e.LoadNow("Hits");
  const engine::InterfaceLayout l = engine::LayOutInterface(*e.scene(), {1280, 720});
  // The point lies under both Clear and the icon. Clear has zero alpha and is passed over, while a
  // hit on the icon counts for the button it is a child of.
  EXPECT_EQ(engine::HitTest(l, {100, 100}).button, button);  // through the icon
  const engine::PointerTarget on_panel = engine::HitTest(l, {400, 100});
  EXPECT_FALSE(on_panel.any());
  // blocked tells a pointer stopped by a panel from one that found nothing, since any() is false
  // in both cases.
  EXPECT_TRUE(on_panel.blocked);
  EXPECT_EQ(engine::HitTest(l, {700, 100}).joystick, stick);
  EXPECT_FALSE(engine::HitTest(l, {1000, 600}).any());
  panel->object().SetActive(false);
  // The earlier layout still contains the panel, so hiding it needs a new one before the hold
  // button can be reached.
  const engine::InterfaceLayout open = engine::LayOutInterface(*e.scene(), {1280, 720});
  const engine::PointerTarget on_hold = engine::HitTest(open, {400, 100});
  EXPECT_EQ(on_hold.hold, hold);
  ExpectRect(on_hold.rect, {300, 0}, {500, 200});
}

}  // namespace
