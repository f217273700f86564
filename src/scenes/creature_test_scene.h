// "CreatureTest": a small hunt to try creatures by hand (`--scene CreatureTest`) and for tests.
// A hilly meadow 160 units across with a rock wall, a navigation mesh over it, the player's
// character (joystick movement, PlayerCollision, follow camera), the level controller with its
// HUD, the action buttons and the minimap, and the two ankylosaurs of level 0: "Anky" (tag
// "Enemy", slot 0) 30 units in front of the character behind the rock wall, and "Anky1" (tag
// "Enemy1", slot 1) off to the side. It always plays as level 0: kill both to win; let them
// bite the life bar empty to lose. One turntable rig ("CameraRotate") serves every end.
#pragma once

#include <glm/glm.hpp>

namespace engine {
class Scene;
}

namespace scenes {

inline constexpr const char* kCreatureTestSceneName = "CreatureTest";

struct CreatureTestLayout {
  static constexpr float kSize = 160.0f;
  static constexpr glm::vec3 kPlayerStart{0.0f, 0.0f, 0.0f};  // y: the ground's height
  static constexpr glm::vec3 kAnky{0.0f, 0.0f, 30.0f};
  static constexpr glm::vec3 kAnky1{40.0f, 0.0f, -30.0f};
  // The rock wall between the character and "Anky": centre and full size.
  static constexpr glm::vec3 kWall{0.0f, 1.5f, 15.0f};
  static constexpr glm::vec3 kWallSize{10.0f, 3.0f, 1.5f};
};

// The meadow's height at (x, z).
float CreatureTestGround(float x, float z);

void BuildCreatureTestScene(engine::Scene& scene);

}  // namespace scenes
