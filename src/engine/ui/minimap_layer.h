// The minimap as a layer of the interface stack, just above the scene's canvases and below the
// ad views and the share notice: the canvases a scene puts on the minimap layer
// (Canvas::Layer::kMinimap), laid out for the window's shape as the canvases are. The map draws
// over the scene's own interface, so whatever should hide it hides the map's object (the level
// puts its map away with the HUD, for every panel).
//
// Input: the map takes the pointer where it is drawn and only there, so a press on it never
// reaches a control hidden beneath; it has no controls of its own, takes no keys and never all
// input.
#pragma once

#include "engine/ui/interface_layer.h"
#include "engine/ui/ui_layout.h"

namespace engine {

class Engine;

class MinimapLayer : public InterfaceLayer {
 public:
  explicit MinimapLayer(const Engine& engine) : engine_(engine) {}

  void LayOut(glm::ivec2 screen) override;
  Hit HitTest(glm::vec2 point) const override;

  // The layout of the last LayOut: empty while the scene shows no map.
  const InterfaceLayout& layout() const { return layout_; }

 private:
  const Engine& engine_;
  InterfaceLayout layout_;
};

}  // namespace engine
