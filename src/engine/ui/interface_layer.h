// One layer of the interface stack (interface_stack.h): a set of rectangles of its own, laid
// out for the window's shape, drawn in the stack's order and offered input from the top down.
//
// A layer answers three questions: what a pointer at a point meets in it (nothing, so the
// pointer passes to the layers below; or something that takes it), whether it takes every
// input for now (a full-screen ad until it closes), and what it does with a key that reaches
// it. The game's canvases, its minimap, the ad views and the share notice are layers.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/ui_layout.h"

namespace engine {

class InterfaceLayer {
 public:
  InterfaceLayer() = default;
  virtual ~InterfaceLayer() = default;
  InterfaceLayer(const InterfaceLayer&) = delete;
  InterfaceLayer& operator=(const InterfaceLayer&) = delete;

  // Places the layer's rectangles on a screen of `screen` pixels.
  virtual void LayOut(glm::ivec2 screen) = 0;

  // What a pointer at `point` (screen pixels, origin bottom left) meets in this layer.
  struct Hit {
    bool taken = false;     // the layer takes the pointer here: the layers below never see it
    PointerTarget control;  // the scene control it reaches, for layers that hold them
  };
  virtual Hit HitTest(glm::vec2 point) const = 0;
  // The pointer went down on the layer where it takes it: the layer's own controls act (an
  // ad's close control). Scene controls are pressed by the input, not here.
  virtual void Press(glm::vec2 /*point*/) {}

  // True while the layer takes every pointer and key (a full-screen ad until it is closed).
  virtual bool TakesAllInput() const { return false; }
  // A key that reached this layer, under all the names it counts as ("GamepadB" and
  // "Escape"). Returns true when the layer took it, so the game never sees it.
  virtual bool KeyDown(const std::vector<std::string>& /*names*/) { return false; }
  virtual void KeyUp(const std::vector<std::string>& /*names*/) {}
};

}  // namespace engine
