// "GrazerTest": a small field for trying the grazing animals, the civilians and the action
// buttons by hand (`--scene GrazerTest`) and in tests.
//
// Contents: gently rolling terrain 120 x 120 with a navigation mesh; the character "Player0"
// (tagged "Player") with a capsule movement controller, PlayerMovement and PlayerCollision,
// whose run flags isRunFast and isRunFast1 are set, so that everything that can flee does; a
// zebra "Zebra" (ZebraCollision) grazing west of it with a lake "Lake" (tagged "WaterTrigger")
// beyond, so that it wades through the lake as it runs; a man "Civilian_Male" north of the
// character with a church "Church" (a zone tagged "Church" in a chapel) beyond him, so that
// he reaches it and fails the level a few seconds in; a level controller with the HUD, the
// five action button groups bound to PlayerButton, the instruction, fail and success panels,
// the follow camera "PlayerCam" and the turntable rig "RotateCamera".
//
// The player may eat (PlayerCollision::isEating): the eat action of level 0 shows the carcass
// "Carcass0" in place of the zebra and wins the level, if the civilian has not failed it yet.
#pragma once

#include <glm/glm.hpp>

namespace engine {
class Scene;
}

namespace scenes {

inline constexpr const char* kGrazerTestSceneName = "GrazerTest";

struct GrazerTestLayout {
  static constexpr float kSize = 120.0f;  // the terrain spans -60 .. 60 on x and z
  static constexpr glm::vec2 kPlayer{0.0f, 0.0f};
  static constexpr glm::vec2 kZebra{-8.0f, 0.0f};
  static constexpr glm::vec2 kLake{-22.0f, 0.0f};  // centre of the lake zone
  static constexpr float kLakeWidth = 10.0f;       // along x; 30 along z
  static constexpr glm::vec2 kCivilian{0.0f, 10.0f};
  static constexpr glm::vec2 kChurch{0.0f, 26.0f};  // centre of the church zone
  static constexpr float kChurchSize = 8.0f;
};

// The terrain's height at world (x, z).
float GrazerTestGround(float x, float z);

void BuildGrazerTestScene(engine::Scene& scene);

}  // namespace scenes
