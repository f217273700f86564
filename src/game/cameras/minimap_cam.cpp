/*
 * Copies only the player's yaw, with fixed pitch and roll.
 */
#include "game/cameras/minimap_cam.h"

namespace game {

void MinimapCam::OnLateFrame() {
  if (!player) return;
  object().set_euler_degrees(glm::vec3(90.0f, player->euler_degrees().y, 0.0f));
}

}  // namespace game
