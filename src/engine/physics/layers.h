// Collision layers and the masks that select them.
//
// Every collider (and a movement controller's capsule) sits on one layer, 0 to 31. Two
// colliders can touch when the world lets their layers collide (all pairs by default, see
// PhysicsWorld::SetLayersCollide). Queries (rays, sphere overlaps) take a mask of the layers
// they look at.
#pragma once

#include <cstdint>

namespace engine {

using LayerMask = uint32_t;

namespace layer {
inline constexpr int kDefault = 0;
// Colliders that rays and overlap tests skip unless a mask names this layer explicitly.
inline constexpr int kNoQueries = 1;
inline constexpr int kGround = 2;    // terrain and level geometry
inline constexpr int kPlayer = 3;    // the player's capsule (MovementController default)
inline constexpr int kCreature = 4;  // creatures' bodies
inline constexpr int kZone = 5;      // a convenient layer for zones; any layer works
inline constexpr int kCount = 32;
}  // namespace layer

// The mask of one layer; layers outside 0..31 give an empty mask.
constexpr LayerMask MaskOf(int layer_number) {
  return (layer_number >= 0 && layer_number < layer::kCount) ? (LayerMask{1} << layer_number)
                                                             : LayerMask{0};
}

inline constexpr LayerMask kAllLayers = 0xffffffffu;
// What rays and overlap tests see when the caller gives no mask: everything but kNoQueries.
inline constexpr LayerMask kDefaultQueryLayers = kAllLayers & ~MaskOf(layer::kNoQueries);

// Whether zones take part in a query.
enum class ZoneQuery { kIgnore, kInclude };

}  // namespace engine
