// Rings drawn on the ground: the marker at the character's feet and the edge of a village's
// fright zone. Both are flat bands of `width` round a circle of `radius` (world units), lit by
// nothing (they show their colour), casting no shadow.
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"

namespace engine {
class SceneObject;
}

namespace scenes {

// A flat band round the object's origin, in its own xz plane.
engine::MeshRef FlatRing(float radius, float width, int segments = 48);

// A band round `centre` (world x, z) that follows the ground: each point `lift` above
// `height(x, z)`. The mesh is in world units about the point on the ground at `centre`, so its
// object stands there, unturned and unscaled.
engine::MeshRef DrapedRing(glm::vec2 centre, float radius, float width, float lift,
                           const std::function<float(float, float)>& height, int segments = 96);

// Adds a child `name` to `parent` that draws `mesh` in `colour`, unlit and without shadows;
// `on_minimap` also draws it on the minimap.
engine::SceneObject& AddRing(engine::SceneObject& parent, const char* name, engine::MeshRef mesh,
                             glm::vec4 colour, bool on_minimap);

}  // namespace scenes
