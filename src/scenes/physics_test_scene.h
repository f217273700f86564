// "PhysicsTest": a small field for trying the movement, zone sensing, the patrol attacker and
// the cameras on the real physics world and navigation mesh, by hand (`--scene PhysicsTest`)
// and in tests.
//
// Contents: rolling terrain 120 x 120 (a heightfield on the ground layer) with a wall across
// +z; a water zone tagged "WaterTrigger" to the west and a run-fast zone tagged
// "AnimalRunFast" to the east; the character "Player2", tagged "Player", with a capsule
// movement controller, PlayerMovement, CapsuleCheck and PlayerCollision; a PlayerButton; a
// patrolling creature "Anky" with a navigation agent and AICheck, which chases "Player2"; the
// follow camera "PlayerCam", a minimap camera and the on-screen "Fixed Joystick".
#pragma once

#include <glm/glm.hpp>

namespace engine {
class Scene;
}

namespace scenes {

inline constexpr const char* kPhysicsTestSceneName = "PhysicsTest";

struct PhysicsTestLayout {
  static constexpr float kSize = 120.0f;  // the terrain spans -60 .. 60 on x and z
  static constexpr float kWallZ = 20.0f;  // the wall's centre line; it spans x -10 .. 10
  static constexpr float kWallHalfWidth = 10.0f;
  static constexpr float kWallThickness = 1.0f;
  static constexpr glm::vec2 kWater{-25.0f, 0.0f};     // centre of the 12 x 12 water zone
  static constexpr glm::vec2 kRunFast{25.0f, -10.0f};  // centre of the 8 x 8 run-fast zone
  static constexpr glm::vec2 kCreature{20.0f, 35.0f};
};

// The terrain's height at world (x, z).
float PhysicsTestGround(float x, float z);

void BuildPhysicsTestScene(engine::Scene& scene);

}  // namespace scenes
