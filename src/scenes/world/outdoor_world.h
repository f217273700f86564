// The outdoor world all ten levels share: rolling terrain with hills and valleys, lakes (zones
// tagged "WaterTrigger"), forests and rocks that block, a sun, and a navigation mesh over it.
//
// Scale: a character is about two units tall and runs about 25 units a second, so the map is
// 480 units across: a creature notices the character at 24 units, a lake is 50 to 80 across,
// and crossing the whole map takes twenty seconds or so.
#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace scenes {

struct OutdoorWorld {
  static constexpr float kSize = 480.0f;  // the terrain spans -kSize/2 .. +kSize/2 on x and z
  // The usual height of a lake's surface; a lake in a hollow lies lower (Lake::surface).
  static constexpr float kWaterLevel = -2.0f;

  // A lake is waded: its bed lies a little under its surface, and the water covers the whole
  // basin dug for it (1.25 radii from the centre).
  struct Lake {
    glm::vec2 centre;
    float radius;
    float surface = kWaterLevel;
  };
  std::vector<Lake> lakes;
  engine::SceneObject* terrain = nullptr;
};

// A round patch of the map (world x, z) that trees and rocks keep out of: where a character
// starts, where a village stands.
struct SceneryClearing {
  glm::vec2 centre{0.0f};
  float radius = 0.0f;
};

// The terrain's height at (x, z) (the same function the collider and the mesh sample).
float TerrainHeight(float x, float z);
// A point at ground level.
glm::vec3 OnGround(float x, float z);

// Builds the terrain, water, trees, rocks (none of them in `clearings`), the walls along the
// world's edge and the sun into `scene`, and a behaviour that builds the navigation mesh when
// the scene starts: from every static collider active by then, those the scene's builder made
// and those its first behaviours put out as they start (a level's houses, say).
OutdoorWorld BuildOutdoorWorld(engine::Scene& scene, std::span<const SceneryClearing> clearings);

}  // namespace scenes
