/*
 * Puts every newly created camera on its scene's RenderSet camera list.
 */
#include "engine/render/camera.h"

#include "engine/core/scene.h"
#include "engine/render/render_set.h"

namespace engine {

void Camera::OnCreated() {
  scene().System<RenderSet>().cameras.Add(this);
}

}  // namespace engine
