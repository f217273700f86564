// Building navigation-mesh tiles with Recast (internal to engine/nav).
#pragma once

#include <DetourNavMesh.h>

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/navigation_system.h"

namespace engine::nav_build {

// The input geometry in world space: heightfield grids kept as grids (so a tile takes only the
// cells it covers) and everything else as a triangle soup.
struct Input {
  struct Grid {
    glm::vec3 corner{0.0f};  // world position of sample (0, 0) at height 0
    float spacing = 1.0f;
    int columns = 0;
    int rows = 0;
    const float* heights = nullptr;  // rows * columns, row by row (owned by the collider)
    float min_height = 0.0f;
    float max_height = 0.0f;
  };
  std::vector<Grid> grids;
  std::vector<float> vertices;  // x, y, z
  std::vector<int> triangles;   // three vertex indices each
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  bool empty() const { return grids.empty() && triangles.empty(); }
  int terrain_cells() const;
};

// Collects the scene's static colliders (see NavigationSystem).
Input Gather(const Scene& scene, const NavBuildSettings& settings);

// A hash of the input and the settings that shape the mesh.
uint64_t Hash(const Input& input, const NavBuildSettings& settings);

// Built tiles, ready to be added to a dtNavMesh initialised with `params`.
struct Tiles {
  dtNavMeshParams params{};
  std::vector<std::vector<unsigned char>> data;  // one blob per tile that has polygons
  int polygons = 0;
};

// Builds every tile (on several threads). Returns false when nothing walkable came out.
bool Build(const Input& input, const NavBuildSettings& settings, Tiles* tiles);

}  // namespace engine::nav_build
