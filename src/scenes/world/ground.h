// The sun and the ground that outdoor scenes share: a heightfield to stand on and a mesh to
// see, both from one height function, so what is seen is what is walked on.
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/render/material.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace scenes {

// A sun named "Sun", shining down along `euler_degrees` (pitch, yaw, roll).
engine::SceneObject& AddSun(engine::Scene& scene, glm::vec3 euler_degrees = {50.0f, 30.0f, 0.0f});

struct GroundSettings {
  float size = 200.0f;            // the square spans -size/2 .. +size/2 on x and z
  int mesh_cells = 120;           // the mesh's quads along a side
  float collider_spacing = 1.0f;  // metres between heightfield samples
  engine::Material material;
  // The mesh is cut into patches x patches pieces (children named "TerrainPatch"), so that
  // a view draws only the pieces it sees.
  int patches = 1;
  // The beach weight of the ground surface (0 inland to 1 on the sand), or none.
  std::function<float(float, float)> shore;
};

// An object named "Terrain" at the origin whose ground follows `height(x, z)` (world x, z).
engine::SceneObject& AddGround(engine::Scene& scene,
                               const std::function<float(float, float)>& height,
                               const GroundSettings& settings);

}  // namespace scenes
