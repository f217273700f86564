#include "engine/render/mesh_renderer.h"

#include "engine/core/scene.h"

namespace engine {

bool MeshRenderer::drawn() const {
  return visible && mesh && shadows != Shadows::kShadowsOnly && is_active_and_enabled();
}

void MeshRenderer::OnCreated() {
  scene().System<RenderSet>().Add(this);
}

}  // namespace engine
