/*
 * Tests spheres against the view frustums of the scene's screen cameras; the first question in a
 * frame rebuilds the frustums and later ones reuse them.
 */
#include "engine/render/camera_sight.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/render_set.h"

namespace engine {

bool CameraSight::Sees(const glm::vec3& centre, float radius) {
  Refresh();
  if (views_.empty()) return true;
  for (const Frustum& view : views_) {
    if (view.SphereVisible(centre, radius)) return true;
  }
  return false;
}

void CameraSight::Refresh() {
  const uint64_t frame = scene_.engine().clock().frame();
  if (frame == built_for_frame_) return;
  // Marked before the work, so when the scene has no RenderSet the search is not repeated this
  // frame; the list then stays empty and Sees answers true.
  built_for_frame_ = frame;
  views_.clear();
  RenderSet* set = scene_.FindSystem<RenderSet>();
  if (set == nullptr) return;
  set->cameras.ForEach([&](Camera& camera) {
    if (!camera.is_active_and_enabled() || camera.minimap_output) return;
    const glm::ivec2 size = camera.drawn_size;
    const float aspect = size.x > 0 && size.y > 0
                             ? static_cast<float>(size.x) / static_cast<float>(size.y)
                             : 16.0f / 9.0f;
    views_.push_back(
        Frustum::FromMatrix(CameraProjection(camera, aspect) * CameraView(camera.object())));
  });
}

}  // namespace engine
