// Draws a mesh with a material at its object's world transform.
//
// A renderer draws while it is enabled, `visible`, and its object is active in the hierarchy.
// Objects sharing a MeshRef are drawn together in one instanced batch. Each renderer joins its
// scene's RenderSet when created. Headless there is no GPU: the component is data only.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class SceneObject;

// How a skinned mesh hangs on its joints, shared by every creature built alike.
struct SkinBinding {
  // Per joint: its parent among the joints (earlier in the list), or -1 for the renderer's own
  // object.
  std::vector<int> parents;
  // Per joint: the inverse of where it stands in the rest pose, in the renderer's object's
  // space (the pose the mesh was modelled in).
  std::vector<glm::mat4> inverse_bind;
};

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

  // A skinned mesh follows these joints: descendants of this object, in the binding's order,
  // turned by whoever animates them (they live and die with this object). The renderer reads
  // their local transforms each frame; the mesh is drawn bent as they stand.
  std::shared_ptr<const SkinBinding> skin_binding;
  std::vector<SceneObject*> joints;
  bool skinned() const {
    return mesh && mesh->skinned() && skin_binding && joints.size() == skin_binding->parents.size();
  }

  // Many copies of one mesh (grass, flowers, a forest): when not empty the mesh is drawn once
  // at each of these transforms, taken in the object's space, instead of once at the object,
  // each copy tinted with `copy_colors[i]` where there is one (times the material's colour).
  std::vector<glm::mat4> copies;
  std::vector<glm::vec4> copy_colors;
  // Copies farther than this from the camera are left out (0: none is); at the low quality
  // level `low_copy_distance`, or half of it when that is 0.
  float copy_distance = 0.0f;
  float low_copy_distance = 0.0f;

  MeshRenderer() = default;
  MeshRenderer(MeshRef m, Material mat) : mesh(std::move(m)), material(mat) {}

  // Drawn by the main pass now (enabled, visible, active, not shadows-only).
  bool drawn() const;

 protected:
  void OnCreated() override;
};

}  // namespace engine
