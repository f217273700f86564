// The hunting grounds of the ten levels: where each level starts, where each of its targets
// lives and grazes, and the wildlife and villages around them.
//
// Every level spreads its targets over the map, each in a ground that suits its species
// (ankylosaurs in valleys, dimetrodons on lake shores, pterosaurs over ridges, triceratops on
// open plains, raptors and dilophosaurs at forest edges, compies and oviraptors among rocks),
// and starts the character far from them, so a hunt is a journey across the map with the
// minimap and its arrow to find the way. The first target is never the closest ground to the
// start point alone: the legs between grounds cross the map.
//
// The run's seed moves each animal within its ground (a different spot and heading every
// seed); one seed always gives the same spots.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/random.h"
#include "game/level/level_catalogue.h"
#include "scenes/world/outdoor_world.h"

namespace scenes {

// A round patch of the map (world x, z) that something lives in.
struct Ground {
  glm::vec2 centre{0.0f};
  float radius = 0.0f;  // animals stand anywhere within it
};

// A herd of grazing animals of one kind (a grazer class name), with the "AnimalRunFast" zone
// around its grounds that makes it bolt when the character comes through.
struct Herd {
  const char* kind = nullptr;  // "ZebraCollision", "CrocodileCollision", ...
  Ground ground;
  int count = 0;
};

// A village: a few houses, its people, and the church they run to when they are scared.
struct Village {
  Ground ground;           // where the houses and the people stand
  glm::vec2 church{0.0f};  // the church, at the village's edge
  int men = 0;
  int women = 0;
};

struct LevelGrounds {
  glm::vec2 start{0.0f};  // the start point (level 0: where the scene puts the character)
  // The ground of the target of each tag ("Enemy" first); unused tags have radius 0.
  std::array<Ground, game::kMaxTargets> targets{};
  std::span<const Herd> herds;
  std::span<const Village> villages;
};

// The grounds of level `level_no` (0 to 9; any other number reads as level 0).
const LevelGrounds& GroundsOf(int level_no);

// Where an animal stands: a point on the map and the way it faces.
struct Placement {
  glm::vec2 at{0.0f};
  float yaw_degrees = 0.0f;
};

// Picks spots within grounds: dry land, inside the map, clear of the trees and rocks in
// `obstacles` and of the spots it picked before. The same seed and the same calls give the
// same spots.
class GroundPlacer {
 public:
  GroundPlacer(uint64_t seed, std::vector<OutdoorWorld::Lake> lakes,
               std::vector<glm::vec2> obstacles)
      : random_(seed), lakes_(std::move(lakes)), obstacles_(std::move(obstacles)) {}
  // Where an animal may stand: on dry land, or in a lake's water (a crocodile).
  enum class Footing { kDryLand, kWater };
  // A spot for one animal (its heading is random too). When the ground has no free spot left
  // the animal stands at the ground's centre.
  Placement Place(const Ground& ground, float clearance = 3.0f,
                  Footing footing = Footing::kDryLand);

 private:
  bool Free(glm::vec2 p, float clearance, Footing footing) const;

  engine::Random random_;
  std::vector<OutdoorWorld::Lake> lakes_;
  std::vector<glm::vec2> obstacles_;
  std::vector<glm::vec2> taken_;
};

}  // namespace scenes
