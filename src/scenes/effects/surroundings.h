// What the bodies and the effects of a scene know of the land around them: the ground's height,
// the lakes, where trees stand and what is soft underfoot, and the hit-stop that holds every
// body's animation for a moment when a blow lands. A scene that has none of it (a test scene)
// gives flat ground at each creature's feet and no water.
#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/scene_system.h"
#include "scenes/world/outdoor_world.h"

namespace engine {
class Scene;
}

namespace scenes {

class Surroundings : public engine::SceneSystem {
 public:
  explicit Surroundings(engine::Scene& /*scene*/) {}

  // The world's ground height at (x, z); nullptr: none known.
  float (*ground)(float x, float z) = nullptr;
  std::vector<OutdoorWorld::Lake> lakes;
  std::vector<glm::vec2> trees;  // where trees (and rocks) stand, world x, z

  // The lake whose water covers (x, z), or nullptr.
  const OutdoorWorld::Lake* LakeAt(float x, float z) const;
  // Whether (x, z) is within `reach` of a tree or rock.
  bool InWoods(float x, float z, float reach) const;
  // Soft ground takes footprints: the muddy and sandy shore around a lake.
  bool SoftGround(float x, float z) const;

  // The hit-stop: every body's animation stands still while it lasts (game seconds, counted in
  // the animation phase, so a headless run and a windowed one stop for the same frames). The
  // simulation goes on: no game number changes.
  void HoldAnimation(float seconds);
  bool animation_held() const { return hold_ > 0.0f; }
  void Animate(float delta) override;

 private:
  float hold_ = 0.0f;
};

}  // namespace scenes
