#include "scenes/main_scene/hunting_grounds.h"

#include <algorithm>
#include <cmath>

namespace scenes {

namespace {

// How far in from the map's edge an animal may stand (the ridges along the edge begin 25
// units in and climb steeply).
constexpr float kMapMargin = 40.0f;
// A ground's animals keep this far apart.
constexpr float kSpacing = 4.0f;
// Mixed into the choice of a run's ways; chosen so that the seeds 1 to 10 go a different way
// from one another in most levels.
constexpr uint64_t kVariantSalt = 0x5eedull;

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

int GroundVariant(uint64_t run_seed, int level_no) {
  // Mixed well, so that two runs go the same way in a level only about one time in four, and
  // the levels of one run vary independently.
  engine::Random mix(run_seed * 0x9e3779b97f4a7c15ull +
                     static_cast<uint64_t>(level_no) * 0x632be5ull + kVariantSalt);
  return static_cast<int>(mix.NextU32() % static_cast<uint32_t>(game::kGroundVariants));
}

std::vector<int> RouteOrder(const game::LevelInfo& level, int variant) {
  std::vector<int> left;
  for (int k = 0; k < level.target_count; ++k) left.push_back(k);
  std::vector<int> order;
  glm::vec2 at = level.start;
  while (!left.empty()) {
    auto nearest = left.begin();
    float best = 1e30f;
    for (auto it = left.begin(); it != left.end(); ++it) {
      const glm::vec2 c = game::GroundIn(level.targets[static_cast<size_t>(*it)], variant).centre;
      const float d = glm::length(c - at);
      if (d < best - 1e-3f) {
        best = d;
        nearest = it;
      }
    }
    at = game::GroundIn(level.targets[static_cast<size_t>(*nearest)], variant).centre;
    order.push_back(*nearest);
    left.erase(nearest);
  }
  return order;
}

glm::vec2 PointOnRoute(const game::LevelInfo& level, int variant, int leg, float along,
                       float aside) {
  const std::vector<int> order = RouteOrder(level, variant);
  if (order.empty()) return level.start;
  leg = std::clamp(leg, 0, static_cast<int>(order.size()) - 1);
  const auto centre = [&](int stop) {
    return stop < 0
               ? level.start
               : game::GroundIn(
                     level.targets[static_cast<size_t>(order[static_cast<size_t>(stop)])], variant)
                     .centre;
  };
  const glm::vec2 from = centre(leg - 1);
  const glm::vec2 to = centre(leg);
  glm::vec2 way = to - from;
  const float length = glm::length(way);
  way = length > 1e-3f ? way / length : glm::vec2(0.0f, 1.0f);
  // Left of the way, seen from above with +z up the map and +x to the right.
  const glm::vec2 left(-way.y, way.x);
  return from + (to - from) * along + left * aside;
}

}  // namespace scenes
