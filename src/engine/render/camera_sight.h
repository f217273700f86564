// What the screen's cameras can show this frame, for work that only matters to the picture: a
// body nobody can see need not be posed. The views are those of the active cameras that draw
// to the screen (not the minimap's), each to its far plane, built once a frame on first use.
// Before a camera has drawn (headless runs, the first frame) it is taken as 16:9 wide.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/scene_system.h"
#include "engine/render/view.h"

namespace engine {

class Scene;

class CameraSight : public SceneSystem {
 public:
  explicit CameraSight(Scene& scene) : scene_(scene) {}

  // Whether a sphere could show in any screen camera's view this frame. Callers widen the
  // radius for what a body throws beyond itself (its shadow). With no screen camera at all (a
  // test rig) there is nothing to judge by, and everything counts as seen.
  bool Sees(const glm::vec3& centre, float radius);

 private:
  void Refresh();

  Scene& scene_;
  uint64_t built_for_frame_ = UINT64_MAX;
  std::vector<Frustum> views_;
};

}  // namespace engine
