// The plants of the outdoor world, all made in code: several kinds of tree (each a few shared
// meshes, so a forest draws in a handful of instanced batches), and the grass and flowers that
// grow densely round the camera.
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/mesh.h"

namespace engine {
class MeshRenderer;
class SceneObject;
}  // namespace engine

namespace scenes {

enum class TreeKind { kPine, kBroadleaf, kPoplar, kBirch, kCount };

// A tree of `kind`, `height` metres tall, as parts under `tree` (its object at the foot), each
// part drawn from the kind's shared meshes. `seed` varies the tilt and colour a little.
void AddTreeParts(engine::SceneObject& tree, TreeKind kind, float height, uint32_t seed);

// Many trees drawn as copies (no colliders): one renderer per kind and part under `parent`.
// Each tree: its foot (world), its kind, its height.
struct TreeSpot {
  glm::vec3 foot{0.0f};
  TreeKind kind = TreeKind::kPine;
  float height = 8.0f;
};
// `reach`, `low_reach`: copies farther than this from the camera are left out (0: none is),
// at the low quality level the second (see MeshRenderer::copy_distance).
void AddForestCopies(engine::SceneObject& parent, const std::vector<TreeSpot>& trees,
                     float reach = 0.0f, float low_reach = 0.0f);

// Grass tufts and flowers on a fixed world grid round the main camera (the active screen
// camera drawn last), placed again as it moves. `height` is the ground's height; `growth`
// (0..1) says how densely plants grow at a point (0: none, such as in water or on rock).
class GroundCover : public engine::Behaviour {
 public:
  std::function<float(float, float)> height;
  std::function<float(float, float)> growth;
  float radius = 24.0f;        // plants grow this far round the camera (world units)
  float spacing = 0.6f;        // one tuft per cell of the grid, jittered within it
  float flower_share = 0.06f;  // of the tufts that are flowers where growth is full

 protected:
  void OnCreated() override;
  void OnLateFrame() override;

 private:
  void Grow(glm::vec2 centre);

  engine::Ref<engine::MeshRenderer> grass_;
  engine::Ref<engine::MeshRenderer> flowers_;
  glm::vec2 grown_at_{1e9f};
};

}  // namespace scenes
