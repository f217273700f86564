#include "scenes/main_scene/hunting_grounds.h"

#include <cmath>

namespace scenes {

namespace {

// How far in from the map's edge an animal may stand (the ridges along the edge begin 25
// units in and climb steeply).
constexpr float kMapMargin = 40.0f;
// A ground's animals keep this far apart.
constexpr float kSpacing = 4.0f;

}  // namespace

bool GroundPlacer::Free(glm::vec2 p, float clearance, Footing footing) const {
  const float limit = OutdoorWorld::kSize * 0.5f - kMapMargin;
  if (std::abs(p.x) > limit || std::abs(p.y) > limit) return false;
  bool in_water = false;
  for (const OutdoorWorld::Lake& lake : lakes_) {
    // The water reaches a little past the lake's radius; its zone a little short of it.
    const float d = glm::length(p - lake.centre);
    if (footing == Footing::kDryLand && d < lake.radius * 1.05f + 3.0f) return false;
    in_water = in_water || d < lake.radius * 0.8f;
  }
  if (footing == Footing::kWater && !in_water) return false;
  for (const glm::vec2& o : obstacles_) {
    if (glm::length(p - o) < clearance) return false;
  }
  for (const glm::vec2& t : taken_) {
    if (glm::length(p - t) < kSpacing) return false;
  }
  return true;
}

Placement GroundPlacer::Place(const Ground& ground, float clearance, Footing footing) {
  Placement placement{ground.centre, random_.Range(0.0f, 360.0f)};
  for (int attempt = 0; attempt < 40; ++attempt) {
    // Uniform over the disc.
    const float r = ground.radius * std::sqrt(random_.Value());
    const float a = random_.Range(0.0f, 6.2831853f);
    const glm::vec2 p = ground.centre + r * glm::vec2(std::cos(a), std::sin(a));
    if (Free(p, clearance, footing)) {
      placement.at = p;
      break;
    }
  }
  taken_.push_back(placement.at);
  return placement;
}

}  // namespace scenes
