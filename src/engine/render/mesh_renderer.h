// Draws a mesh with a material at its object's world transform.
//
// A renderer draws while it is enabled, `visible`, and its object is active in the hierarchy.
// Objects sharing a MeshRef are drawn together in one instanced batch. Each renderer joins its
// scene's RenderSet when created. Headless there is no GPU: the component is data only.
#pragma once

#include "engine/core/behaviour.h"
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

}  // namespace engine
