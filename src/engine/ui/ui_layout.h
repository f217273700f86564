// Where the interface's elements are on the screen: the layout the renderer draws and the
// pointer input hit-tests, computed the same way for both (no GPU needed).
//
// Every Canvas that is active and enabled and has no canvas of its layer above it lays out
// its subtree in reference pixels (a canvas on another layer inside it is left to that layer). The
// canvas keeps the whole reference rectangle visible: it scales by min(width / ref width, height /
// ref height), so a wider or taller window gives the canvas more room on that axis, and elements
// anchored to an edge stay on that edge. On a portrait screen the reference turns on its side
// (Canvas::turn_for_portrait) and elements with a portrait layout use it. Canvases draw in order of
// sort_order (then scene order); inside one, a parent before its children, and the elements of one
// object in the order they were added.
//
// An object's first enabled UiElement gives the rectangle its children lay out in (objects
// with none pass their parent's on). An Animator on an object applies its CurrentLook to the
// object and everything below it: offset (reference pixels), alpha, and scale about the
// element's pivot.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/ui_element.h"

namespace engine {

class Scene;
class SceneObject;
class Button;
class HoldButton;
class Joystick;
struct RectLayout;

// A rectangle in screen pixels, origin at the bottom left.
struct ScreenRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 size() const { return max - min; }
  glm::vec2 centre() const { return (min + max) * 0.5f; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

struct LaidOutElement {
  UiElement* element = nullptr;
  ScreenRect rect;
  float scale = 1.0f;  // screen pixels per reference pixel here (canvas scale times looks)
  float alpha = 1.0f;  // the looks' alphas multiplied down to here
};

struct InterfaceLayout {
  glm::ivec2 screen{0};
  std::vector<LaidOutElement> elements;  // in drawing order
  // The laid-out entry of `element`, or nullptr when it is not shown.
  const LaidOutElement* Find(const UiElement* element) const;
};

// The canvas scale for a screen: screen pixels per reference pixel.
float CanvasScale(glm::vec2 reference_size, glm::ivec2 screen);
// The same for a canvas, with its reference turned on a portrait screen when it asks for it.
float CanvasScale(const Canvas& canvas, glm::ivec2 screen);
// True for a screen taller than wide: elements use their portrait layout there.
inline bool IsPortrait(glm::ivec2 screen) {
  return screen.y > screen.x;
}
// A RectLayout placed in its parent's rectangle (both in the same units).
ScreenRect PlaceRect(const RectLayout& layout, const ScreenRect& parent);

// The canvases of one layer of the interface stack (Canvas::layer), in drawing order.
InterfaceLayout LayOutInterface(const Scene& scene, glm::ivec2 screen,
                                Canvas::Layer layer = Canvas::Layer::kCanvases);
// Just the canvas on `canvas_object` and its subtree, as its layer lays it out: for a part of
// the interface whose place others need (the minimap, which the creatures' health bars keep
// clear of) without laying out the whole scene. Empty when the canvas is not shown.
InterfaceLayout LayOutCanvas(SceneObject& canvas_object, glm::ivec2 screen);

// What a pointer at `point` reaches: the topmost element under it that takes pointer events
// (controls, and images that are not fully transparent), passed up to the nearest button,
// hold button or joystick on it or its parents. An image with no control above it blocks the
// pointer (nothing below it is reached).
struct PointerTarget {
  Button* button = nullptr;
  HoldButton* hold = nullptr;
  Joystick* joystick = nullptr;
  ScreenRect rect;       // of the control reached
  bool blocked = false;  // something without a control took the pointer
  bool any() const { return button || hold || joystick; }
};
PointerTarget HitTest(const InterfaceLayout& layout, glm::vec2 point);

}  // namespace engine
