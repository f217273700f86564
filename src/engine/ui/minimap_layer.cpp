/*
 * Lays out the scene's minimap canvases and hit-tests them.
 */
#include "engine/ui/minimap_layer.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace engine {

void MinimapLayer::LayOut(glm::ivec2 screen) {
  if (const Scene* scene = engine_.scene()) {
    layout_ = LayOutInterface(*scene, screen, Canvas::Layer::kMinimap);
  } else {
    layout_ = InterfaceLayout{screen, {}};
  }
}

InterfaceLayer::Hit MinimapLayer::HitTest(glm::vec2 point) const {
  const PointerTarget target = engine::HitTest(layout_, point);
  Hit hit;
  // Only whether the pointer was taken is passed on; a control found here is not reported.
  hit.taken = target.any() || target.blocked;
  return hit;
}

}  // namespace engine
