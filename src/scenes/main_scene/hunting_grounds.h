// Placing the animals of a level's hunting grounds: where each level starts, where each of its
// targets lives and grazes, and the wildlife and villages around them are in the level's record
// (game/level/level_catalogue.h); the placer picks the spots within those grounds.
//
// The run's seed moves each animal within its ground (a different spot and heading every
// seed); one seed always gives the same spots.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/random.h"
#include "game/level/level_catalogue.h"
#include "scenes/world/outdoor_world.h"

namespace scenes {

// The grounds, herds and villages are part of each level's record (level_catalogue.h).
using game::Ground;
using game::Herd;
using game::Village;

// Which way level `level_no`'s hunt runs on a run whose seed gave `run_seed`: the variant
// (0 to kGroundVariants - 1) that picks every target's ground (game::GroundIn).
int GroundVariant(uint64_t run_seed, int level_no);

// The hunt of a level as it runs in `variant`: the targets' ground centres in the order the
// nearest-first way takes them from the start point (the order a hunter following the minimap
// goes), as target indices.
std::vector<int> RouteOrder(const game::LevelInfo& level, int variant);

// A point on leg `leg` of that route (leg 0 from the start to the first ground), `along` of
// the way, `aside` units to its left; a leg past the end reads as the last one.
glm::vec2 PointOnRoute(const game::LevelInfo& level, int variant, int leg, float along,
                       float aside);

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
