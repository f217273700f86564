// Interface elements: a rectangle laid out inside its parent element (or the canvas), with a
// colour. Layout is in reference pixels of the canvas (1280 x 720 by default); the canvas
// scales them to the window, so an element anchored to an edge stays on that edge at any
// window size and aspect.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace engine {

using Color = glm::vec4;

struct RectLayout {
  glm::vec2 anchor_min{0.5f, 0.5f};  // in the parent rectangle, 0..1, origin bottom left
  glm::vec2 anchor_max{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};     // the point of this rectangle placed at the anchor
  glm::vec2 position{0.0f};        // offset of the pivot from the anchor, reference pixels
  glm::vec2 size{100.0f, 100.0f};  // reference pixels added to the anchors' span

  static RectLayout Anchored(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    RectLayout r;
    r.anchor_min = r.anchor_max = r.pivot = anchor;
    r.position = position;
    r.size = size;
    return r;
  }
  // Fills the parent, inset by `margin` on every side.
  static RectLayout Stretch(float margin = 0.0f) {
    RectLayout r;
    r.anchor_min = {0.0f, 0.0f};
    r.anchor_max = {1.0f, 1.0f};
    r.size = {-2.0f * margin, -2.0f * margin};
    return r;
  }
};

// A sprite is named; the renderer draws procedural art for each name.
struct Sprite {
  std::string name;
  bool operator==(const Sprite&) const = default;
};

class UiElement : public Behaviour {
 public:
  RectLayout rect;
  // Where the element goes instead on a screen taller than wide (a phone held upright).
  std::optional<RectLayout> portrait_rect;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};

  // Whether a pointer landing on this element stops here even when it is not a control (an
  // image that can be seen, the minimap): nothing below it is reached.
  virtual bool BlocksPointer() const { return false; }
};

// The root of an interface: every element below it is drawn in its space.
class Canvas : public Behaviour {
 public:
  // The layer of the interface stack that draws the canvas and its subtree (see
  // interface_stack.h): the scene's canvases at the bottom, or the minimap layer just above
  // them and below the ads. A canvas inside another canvas but on another layer is left out of
  // its parent's layout and laid out on its own layer, over the whole screen as a root canvas.
  enum class Layer { kCanvases, kMinimap };
  Layer layer = Layer::kCanvases;
  glm::vec2 reference_size{1280.0f, 720.0f};
  // On a screen taller than wide the reference size turns on its side (720 x 1280 for the
  // default), so a phone held upright shows the interface as large as one held sideways.
  bool turn_for_portrait = true;
  int sort_order = 0;  // higher draws later (on top)
};

// A bound operation: what a button calls, by the name scripts use ("StartOk", "PlayLevel" 3).
struct Operation {
  std::string name;
  std::optional<int> argument;
  std::function<void()> action;

  bool Matches(const std::string& op, std::optional<int> arg) const {
    return name == op && (!arg || argument == arg);
  }
};

}  // namespace engine
