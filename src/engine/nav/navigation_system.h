// Navigation for one scene: a Recast navigation mesh built from the scene's static colliders,
// and a DetourCrowd that moves the scene's NavAgents over it.
//
// Get it with `scene.System<NavigationSystem>()`. Build(settings) once the level geometry is
// in place (typically from the scene builder after creating the static colliders, or from a
// behaviour's creation step). The mesh is tiled (64 by 64 cells a tile); tiles are built on
// several threads and kept in a process-wide cache keyed by a hash of the input geometry and
// the settings, so loading the same scene again reuses them instead of rebuilding. When the
// engine has a DiskCache (Services::cache) the tiles are also kept there under the same hash,
// so the next process does not build them either; a cache file that is missing, damaged or
// of other input is rebuilt and written again (disk_cache.h). `use_cache = false` keeps
// nothing, in memory or on disk.
//
// Input geometry: every active, enabled, static collider on a layer of `settings.layers` that
// is not a zone, not part of a body and does not follow its object: terrain heightfields as
// they are, boxes and meshes as triangles, spheres and capsules as their bounding boxes.
//
// Every frame (BeforeFrameSteps, before the behaviours' frame steps) the crowd moves the
// agents and their objects follow; see NavAgent. After every physics step and every crowd
// update, agents are kept clear of the physics world's movement controllers (NavAgent).
// Units are metres and seconds.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/scene_system.h"
#include "engine/physics/layers.h"

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

class NavAgent;
class Scene;
namespace nav_build {
struct Tiles;
}

struct NavBuildSettings {
  float cell_size = 0.3f;         // horizontal voxel size (metres)
  float cell_height = 0.2f;       // vertical voxel size (metres)
  float agent_height = 2.0f;      // clearance an agent needs (metres)
  float agent_radius = 0.5f;      // the mesh keeps this far from walls (metres)
  float agent_max_climb = 0.9f;   // highest ledge an agent steps up (metres)
  float agent_max_slope = 45.0f;  // steepest walkable slope (degrees)
  float region_min_size = 8.0f;   // smallest island kept (cells along a side)
  float region_merge_size = 20.0f;
  float edge_max_length = 12.0f;         // metres
  float edge_max_error = 1.3f;           // cells
  float detail_sample_distance = 6.0f;   // cells
  float detail_sample_max_error = 1.0f;  // cells of height
  LayerMask layers = kAllLayers;         // layers of the colliders that make up the input
  int threads = 0;                       // tile build threads; 0: one per hardware thread
  bool use_cache = true;                 // reuse tiles built before for the same input
};

// What the last Build did.
struct NavBuildStats {
  int tiles = 0;  // tiles with polygons
  int polygons = 0;
  int input_triangles = 0;  // box and mesh triangles (terrain cells are counted apart)
  int terrain_cells = 0;
  double milliseconds = 0.0;
  bool from_cache = false;  // from memory or from the disk
  bool from_disk = false;
  uint64_t input_hash = 0;
  uint64_t cache_key = 0;  // the key of the mesh in the disk cache (kind "navmesh")
};

class NavigationSystem : public SceneSystem {
 public:
  explicit NavigationSystem(Scene& scene);
  ~NavigationSystem() override;
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  // Builds the mesh from the scene's static colliders now (replacing any earlier mesh; agents
  // are put back on the new one). Returns false when there is no input or the build failed.
  bool Build(const NavBuildSettings& settings = {});
  bool built() const { return mesh_ != nullptr; }
  const NavBuildStats& last_build() const { return stats_; }
  const NavBuildSettings& settings() const { return settings_; }

  // The point of the mesh nearest to `point` within `half_extents` (metres along each axis).
  bool FindNearestPoint(const glm::vec3& point, glm::vec3* nearest,
                        const glm::vec3& half_extents = glm::vec3(2.0f, 4.0f, 2.0f)) const;

  // True when the mesh joins the points nearest `from` and `to` (within `half_extents`): an
  // agent standing at one can walk to the other. Slow (a full search of the mesh); for
  // checking a level's layout, not for every frame.
  bool Connected(const glm::vec3& from, const glm::vec3& to,
                 const glm::vec3& half_extents = glm::vec3(2.0f, 4.0f, 2.0f)) const;

  // Moves the agents and their objects (see NavAgent), then keeps them clear of the capsules.
  void BeforeFrameSteps(float delta) override;
  // After the behaviours' physics steps (a controller may have walked into an agent).
  void StepPhysics(double step) override;

  // Agents enabled now, and how many the crowd can hold before it grows.
  size_t agent_count() const { return agents_.size(); }
  int crowd_capacity() const { return capacity_; }

  // Forgets every cached mesh (tests and tools).
  static void ClearCache();

  // Detour's objects, for benchmarks and debugging; game code never needs them.
  dtNavMesh* nav_mesh() const { return mesh_.get(); }
  dtCrowd* crowd() const { return crowd_.get(); }

 private:
  friend class NavAgent;
  struct MeshDeleter {
    void operator()(dtNavMesh* mesh) const;
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const;
  };
  struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const;
  };

  // A fresh Detour mesh of `tiles`; false (and no mesh) unless it takes every tile.
  bool MakeMesh(const nav_build::Tiles& tiles);
  void AddAgent(NavAgent* agent);
  void RemoveAgent(NavAgent* agent);
  // Puts an agent into the crowd when it is near the mesh; returns whether it is in.
  bool PlaceAgent(NavAgent* agent, const glm::vec3& position);
  void TakeOutOfCrowd(NavAgent* agent);
  // Rebuilds the crowd with room for at least `agents` agents and re-adds everyone.
  void MakeCrowd(int agents, float radius);
  // Hands the agent's destination to the crowd (or stops it).
  void RequestTarget(NavAgent* agent);
  void PushParameters(NavAgent* agent);
  glm::vec3 NudgeAgent(NavAgent* agent, const glm::vec3& offset);
  // Moves the end of an agent's planned path to `destination` when that is near where the path
  // was planned to; false when a new plan is needed.
  bool SlideTarget(NavAgent* agent, const glm::vec3& destination);
  // Pushes agents out of every movement controller's capsule (see NavAgent).
  void KeepAgentsClearOfControllers();
  bool NearestPoly(const glm::vec3& point, const glm::vec3& half_extents, unsigned int* poly,
                   glm::vec3* nearest) const;

  Scene& scene_;
  NavBuildSettings settings_;
  NavBuildStats stats_;
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  int capacity_ = 0;
  int in_crowd_ = 0;  // agents with a place in the crowd (counted, not walked: a level adds many)
  float crowd_radius_ = 0.0f;
  std::vector<NavAgent*> agents_;  // in the order they were enabled
};

}  // namespace engine
