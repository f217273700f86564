// Draws a mesh with a material at its object's world transform.
//
// A renderer draws while it is enabled, `visible`, and its object is active in the hierarchy.
// Objects sharing a MeshRef are drawn together in one instanced batch. Headless there is no
// GPU: the component is data only.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_system.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public Behaviour {
 public:
  enum class Shadows {
    kOn,           // drawn, and casts a shadow
    kOff,          // drawn, casts no shadow
    kShadowsOnly,  // not drawn, but still casts its shadow (a view-obstructing wall)
  };

  MeshRef mesh;
  Material material;
  bool visible = true;
  Shadows shadows = Shadows::kOn;
  bool receive_shadows = true;
  bool on_minimap = true;  // also drawn by minimap cameras

  MeshRenderer() = default;
  MeshRenderer(MeshRef m, Material mat) : mesh(std::move(m)), material(mat) {}

  // Drawn by the main pass now (enabled, visible, active, not shadows-only).
  bool drawn() const;

 protected:
  void OnCreated() override;
};

// The scene's mesh renderers, so the renderer need not search the scene every frame.
class RenderSet : public SceneSystem {
 public:
  explicit RenderSet(Scene& /*scene*/) {}
  void Add(MeshRenderer* renderer) { renderers_.push_back(renderer); }
  // Calls fn(MeshRenderer&) for every live renderer (dropping destroyed ones).
  template <class Fn>
  void ForEach(Fn&& fn) {
    size_t kept = 0;
    for (size_t i = 0; i < renderers_.size(); ++i) {
      if (!renderers_[i]) continue;
      renderers_[kept++] = renderers_[i];
      fn(*renderers_[kept - 1]);
    }
    renderers_.resize(kept);
  }
  size_t size() const { return renderers_.size(); }

 private:
  std::vector<Ref<MeshRenderer>> renderers_;
};

}  // namespace engine
