/*
 * Turns the scene's canvases into a flat list of screen rectangles and finds what a pointer meets
 * in that list. LayOutInterface collects the root canvases of one layer, sorts them and lets Visit
 * walk each subtree, handing a Frame down from parent to child. Rectangles stay in reference
 * pixels during the walk and become screen pixels as they are stored. The order of the list
 * matters: it is the drawing order, and HitTest reads it backwards to meet the topmost element
 * first.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/fade_in.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui_element.h"

namespace engine {

namespace {

// Layout space (reference pixels) to screen pixels: p -> s * p + t.
struct Affine {
  float s = 1.0f;
  glm::vec2 t{0.0f};
  glm::vec2 Apply(glm::vec2 p) const { return s * p + t; }
  ScreenRect Apply(const ScreenRect& r) const { return {Apply(r.min), Apply(r.max)}; }
};

// What a parent hands to its children. Visit changes its own copy, so siblings do not affect each
// other.
struct Frame {
  ScreenRect rect;  // layout space
  Affine to_screen;
  float alpha = 1.0f;
  bool portrait = false;
};

const RectLayout& LayoutOf(const UiElement& e, bool portrait) {
  return portrait && e.portrait_rect ? *e.portrait_rect : e.rect;
}

// Disabled elements are passed over, so switching off the first one makes the next the rectangle
// for the children.
UiElement* FirstElement(const SceneObject& o) {
  for (const auto& b : o.behaviours()) {
    auto* e = dynamic_cast<UiElement*>(b.get());
    if (e != nullptr && e->enabled()) return e;
  }
  return nullptr;
}

// An enabled canvas on `o`, or nullptr.
const Canvas* CanvasOn(const SceneObject& o) {
  const Canvas* c = o.Get<Canvas>();
  return c != nullptr && c->enabled() ? c : nullptr;
}

void Visit(SceneObject& o, const Frame& parent, const Frame& canvas_frame, Canvas::Layer layer,
           std::vector<LaidOutElement>& out) {
  if (!o.active_in_hierarchy()) return;
  Frame f = parent;
  if (o.parent() != nullptr && o.Get<Canvas>() != nullptr) {
    // A nested canvas: over the whole screen again, unless another layer draws it.
    if (const Canvas* c = CanvasOn(o); c != nullptr && c->layer != layer) return;
    // This drops the looks and fades gathered from the objects above as well as their rectangle,
    // since canvas_frame is the frame the root canvas started with.
    f = canvas_frame;
  }
  UiElement* first = FirstElement(o);
  ScreenRect own = f.rect;
  glm::vec2 pivot = own.centre();
  if (first != nullptr) {
    const RectLayout& layout = LayoutOf(*first, f.portrait);
    own = PlaceRect(layout, f.rect);
    // The pivot is a point in layout space, the one that stays in place when a look scales the
    // object. Without an element it is the centre of the inherited rectangle.
    pivot = own.min + own.size() * layout.pivot;
  }
  if (const Animator* animator = o.Get<Animator>(); animator != nullptr && animator->enabled()) {
    const Animator::StateLook look = animator->CurrentLook();
    // local(p) = pivot + scale * (p - pivot) + offset, then the parent's mapping.
    const Affine local{look.scale, pivot * (1.0f - look.scale) + look.offset};
    // The local mapping runs first, then the parent's. With pivot 100, look scale 0.5 and no
    // offset, local.t is 50; under a parent scale of 2 this gives scale 1 and shift 100, so 200
    // lands on 300 and the pivot on 200, where it was.
    f.to_screen = {f.to_screen.s * local.s, f.to_screen.Apply(local.t)};
    f.alpha *= std::clamp(look.alpha, 0.0f, 1.0f);
  }
  if (const FadeIn* fade = o.Get<FadeIn>(); fade != nullptr && fade->enabled()) {
    f.alpha *= fade->alpha();
  }
  for (const auto& b : o.behaviours()) {
    auto* e = dynamic_cast<UiElement*>(b.get());
    if (e == nullptr || !e->enabled()) continue;
    const ScreenRect r = e == first ? own : PlaceRect(LayoutOf(*e, f.portrait), parent.rect);
    // Stored before the children are visited, so they draw over it. Fully faded elements are
    // stored too; HitTest skips them by alpha.
    out.push_back({e, f.to_screen.Apply(r), f.to_screen.s, f.alpha});
  }
  // Children are placed in the unscaled rectangle; the look reaches them through to_screen, so it
  // is not applied twice.
  f.rect = own;
  for (size_t i = 0; i < o.child_count(); ++i) Visit(*o.child(i), f, canvas_frame, layer, out);
}

// The canvases of `layer` that no canvas of the same layer holds.
void CollectCanvases(SceneObject& o, Canvas::Layer layer, std::vector<SceneObject*>& out) {
  if (!o.active_in_hierarchy()) return;
  if (const Canvas* c = CanvasOn(o); c != nullptr && c->layer == layer) {
    out.push_back(&o);
    // Visit lays out nested canvases of this layer itself, so going deeper here would list them
    // twice.
    return;
  }
  for (size_t i = 0; i < o.child_count(); ++i) CollectCanvases(*o.child(i), layer, out);
}

// Appends the layout of the canvas on `o` as a root of its layer.
void LayOutCanvasAt(SceneObject& o, glm::ivec2 screen, std::vector<LaidOutElement>& out) {
  // The object must hold a canvas: both callers check with CanvasOn first.
  const Canvas& canvas = *o.Get<Canvas>();
  const float scale = CanvasScale(canvas, screen);
  Frame f;
  // The whole screen in reference pixels: 1600 x 720 with a 1280 x 720 reference has scale 1 and
  // gives 1600 x 720, wider than the reference.
  f.rect = {{0.0f, 0.0f}, glm::vec2(screen) / scale};
  f.to_screen = {scale, {0.0f, 0.0f}};
  f.portrait = IsPortrait(screen);
  Visit(o, f, f, canvas.layer, out);
}

}  // namespace

const LaidOutElement* InterfaceLayout::Find(const UiElement* element) const {
  for (const LaidOutElement& e : elements) {
    if (e.element == element) return &e;
  }
  return nullptr;
}

float CanvasScale(glm::vec2 reference_size, glm::ivec2 screen) {
  const glm::vec2 ref = glm::max(reference_size, glm::vec2(1.0f));
  // Both limits keep divisions sound: the reference is at least 1 here, and the scale stays above
  // 0 because LayOutCanvasAt divides by it.
  return std::max(1e-3f, std::min(screen.x / ref.x, screen.y / ref.y));
}

float CanvasScale(const Canvas& canvas, glm::ivec2 screen) {
  glm::vec2 ref = canvas.reference_size;
  // On a 720 x 1280 screen the default reference turns and the scale is 1; unturned it would be
  // 0.5625. A reference already taller than wide is left alone.
  if (canvas.turn_for_portrait && IsPortrait(screen) && ref.x > ref.y) ref = {ref.y, ref.x};
  return CanvasScale(ref, screen);
}

ScreenRect PlaceRect(const RectLayout& layout, const ScreenRect& parent) {
  const glm::vec2 psize = parent.size();
  const glm::vec2 amin = parent.min + layout.anchor_min * psize;
  const glm::vec2 amax = parent.min + layout.anchor_max * psize;
  // The size is added to the anchors' span. With anchors and pivot at 1, position -20 and size 100
  // in a parent 1280 wide, the rectangle runs from 1160 to 1260. Stretch(10) has span 1280 and
  // size -20, so it runs from 10 to 1270.
  const glm::vec2 size = (amax - amin) + layout.size;
  const glm::vec2 pivot_at = amin + (amax - amin) * layout.pivot + layout.position;
  ScreenRect r;
  r.min = pivot_at - size * layout.pivot;
  r.max = r.min + size;
  return r;
}

InterfaceLayout LayOutInterface(const Scene& scene, glm::ivec2 screen, Canvas::Layer layer) {
  InterfaceLayout layout;
  layout.screen = screen;
  std::vector<SceneObject*> canvases;
  for (const auto& root : scene.roots()) CollectCanvases(*root, layer, canvases);
  // The sort must be stable, so canvases with equal sort_order keep their scene order.
  std::stable_sort(canvases.begin(), canvases.end(), [](SceneObject* a, SceneObject* b) {
    return a->Get<Canvas>()->sort_order < b->Get<Canvas>()->sort_order;
  });
  for (SceneObject* c : canvases) LayOutCanvasAt(*c, screen, layout.elements);
  return layout;
}

InterfaceLayout LayOutCanvas(SceneObject& canvas_object, glm::ivec2 screen) {
  InterfaceLayout layout;
  layout.screen = screen;
  if (canvas_object.active_in_hierarchy() && CanvasOn(canvas_object) != nullptr) {
    LayOutCanvasAt(canvas_object, screen, layout.elements);
  }
  return layout;
}

PointerTarget HitTest(const InterfaceLayout& layout, glm::vec2 point) {
  PointerTarget target;
  for (auto it = layout.elements.rbegin(); it != layout.elements.rend(); ++it) {
    const LaidOutElement& e = *it;
    // An element almost faded out lets the pointer through, controls included.
    if (e.alpha < 0.02f || !e.rect.Contains(point)) continue;
    const UiElement* el = e.element;
    const bool control = dynamic_cast<const Button*>(el) || dynamic_cast<const HoldButton*>(el) ||
                         dynamic_cast<const Joystick*>(el);
    const bool blocks = control || el->BlocksPointer();
    if (!blocks) continue;
    // Up from the element's object to the nearest control.
    for (SceneObject* o = &el->object(); o != nullptr; o = o->parent()) {
      auto* button = o->Get<Button>();
      auto* hold = o->Get<HoldButton>();
      auto* stick = o->Get<Joystick>();
      if (button && button->enabled()) {
        target.button = button;
      } else if (hold && hold->enabled()) {
        target.hold = hold;
      } else if (stick && stick->enabled()) {
        target.joystick = stick;
      } else {
        // No enabled control on this object, so its parent is tried: a press on a picture inside a
        // button reaches the button.
        continue;
      }
      const UiElement* reached = target.button ? static_cast<const UiElement*>(target.button)
                                 : target.hold ? static_cast<const UiElement*>(target.hold)
                                               : static_cast<const UiElement*>(target.joystick);
      const LaidOutElement* laid = layout.Find(reached);
      // The control may have no entry of its own in this layout; the element that was hit then
      // gives the rectangle.
      target.rect = laid ? laid->rect : e.rect;
      return target;
    }
    // The search ends here even without a control, so nothing drawn beneath this element is
    // reached.
    target.blocked = true;
    return target;
  }
  return target;
}

}  // namespace engine
