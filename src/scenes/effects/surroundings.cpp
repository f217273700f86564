/*
 * Answers whether a point lies in water, among trees or on a shore by scanning the scene's lists,
 * and counts down the animation hold.
 */
#include "scenes/effects/surroundings.h"

#include <algorithm>

namespace scenes {

const OutdoorWorld::Lake* Surroundings::LakeAt(float x, float z) const {
  for (const OutdoorWorld::Lake& lake : lakes) {
    // The water fills the basin dug for the lake: 1.25 radii from its centre.
    const float reach = lake.radius * 1.25f;
    const glm::vec2 d = glm::vec2(x, z) - lake.centre;
    if (glm::dot(d, d) > reach * reach) continue;
    // With no ground function the whole circle counts as water; otherwise ground at or above the
    // surface is dry, and later lakes are still tried.
    if (ground == nullptr || ground(x, z) < lake.surface) return &lake;
  }
  return nullptr;
}

bool Surroundings::InWoods(float x, float z, float reach) const {
  const glm::vec2 at(x, z);
  return std::any_of(trees.begin(), trees.end(), [&](glm::vec2 t) {
    const glm::vec2 d = t - at;
    return glm::dot(d, d) < reach * reach;
  });
}

bool Surroundings::SoftGround(float x, float z) const {
  for (const OutdoorWorld::Lake& lake : lakes) {
    const glm::vec2 d = glm::vec2(x, z) - lake.centre;
    const float shore = lake.radius * 1.7f;
    if (glm::dot(d, d) < shore * shore) return true;
  }
  return false;
}

void Surroundings::HoldAnimation(float seconds) {
  // Holds overlap, not add: 0.12 over a remaining 0.05 gives 0.12, not 0.17.
  hold_ = std::max(hold_, seconds);
}

void Surroundings::Animate(float delta) {
  hold_ = std::max(0.0f, hold_ - delta);
}

}  // namespace scenes
