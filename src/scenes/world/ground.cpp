/*
 * Builds a scene's sun and a square of ground centred on the origin. One height function feeds
 * both the collider and the visible mesh, which sits on the terrain object itself or is split
 * among its children.
 */
#include "scenes/world/ground.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace scenes {

engine::SceneObject& AddSun(engine::Scene& scene, glm::vec3 euler_degrees) {
  engine::SceneObject& sun = scene.Create("Sun");
  sun.set_euler_degrees(euler_degrees);
  sun.Add<engine::Light>();
  return sun;
}

engine::SceneObject& AddGround(engine::Scene& scene,
                               const std::function<float(float, float)>& height,
                               const GroundSettings& settings) {
  const float size = settings.size;
  const float half = size * 0.5f;
  engine::SceneObject& terrain = scene.Create("Terrain");
  auto& ground = terrain.Add<engine::TerrainCollider>();
  ground.layer = engine::layer::kGround;
  // The heightfield's samples count from its corner.
  ground.center = {-half, 0.0f, -half};
  // Shifts corner-based samples back to world x, z: sample (0, 0) reads height(-half, -half). The
  // lambda holds its own copy of `height`, so it outlives this call.
  ground.SetHeightFunction([half, height](float x, float z) { return height(x - half, z - half); },
                           size, size, settings.collider_spacing);
  const int patches = std::max(settings.patches, 1);
  // A shore forces the patch path even for one piece, since only BuildTerrainPatch is given it.
  if (patches == 1 && !settings.shore) {
    auto& look = terrain.Add<engine::MeshRenderer>(
        engine::BuildTerrain({size, size}, settings.mesh_cells, height), settings.material);
    look.shadows = engine::MeshRenderer::Shadows::kOff;
    return terrain;
  }
  const float piece = size / static_cast<float>(patches);
  // Division drops the remainder: 120 cells over 7 patches gives 17 each, 119 across, slightly
  // wider than the collider's spacing may expect.
  const int cells = std::max(settings.mesh_cells / patches, 1);
  for (int pz = 0; pz < patches; ++pz) {
    for (int px = 0; px < patches; ++px) {
      // With size 200 and 4 patches, corners run -100, -50, 0, 50.
      const glm::vec2 corner(-half + piece * static_cast<float>(px),
                             -half + piece * static_cast<float>(pz));
      auto& look =
          terrain.AddChild("TerrainPatch")
              .Add<engine::MeshRenderer>(
                  engine::BuildTerrainPatch(corner, {piece, piece}, cells, height, settings.shore),
                  settings.material);
      look.shadows = engine::MeshRenderer::Shadows::kOff;
    }
  }
  return terrain;
}

}  // namespace scenes
