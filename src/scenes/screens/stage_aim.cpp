#include "scenes/screens/stage_aim.h"

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"

namespace scenes {

void StageAim::OnFrame() {
  const auto* camera = object().Get<engine::Camera>();
  // Before its first frame the camera has drawn nothing: aim as for a landscape screen.
  const glm::ivec2 size = camera != nullptr ? camera->drawn_size : glm::ivec2(0);
  object().LookAt(size.y > size.x ? upright_target : target);
}

}  // namespace scenes
