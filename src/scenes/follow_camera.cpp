/*
 * Creates a camera at its resting place and gives the same distance and height to the behaviour
 * that follows the target.
 */
#include "scenes/follow_camera.h"

#include <glm/glm.hpp>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "game/cameras/player_camera.h"

namespace scenes {

engine::SceneObject& AddFollowCamera(engine::Scene& scene, engine::SceneObject& target,
                                     float distance, float height) {
  engine::SceneObject& camera = scene.Create("PlayerCam");
  // Behind means world -z, whichever way the target faces: distance 7 and height 4 from the origin
  // give (0, 4, -7).
  camera.set_position(target.position() + glm::vec3(0.0f, height, -distance));
  camera.Add<engine::Camera>();
  auto& follow = camera.Add<game::PlayerCamera>();
  follow.target = &target;
  follow.distance = distance;
  follow.height = height;
  return camera;
}

}  // namespace scenes
