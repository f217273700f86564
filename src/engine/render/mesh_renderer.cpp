/*
 * Joins the scene's RenderSet once at creation; later changes of visibility are tested in drawn(),
 * without registering again.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/scene.h"
#include "engine/render/render_set.h"

namespace engine {

bool MeshRenderer::drawn() const {
  return visible && mesh && shadows != Shadows::kShadowsOnly && is_active_and_enabled();
}

void MeshRenderer::OnCreated() {
  scene().System<RenderSet>().renderers.Add(this);
}

}  // namespace engine
