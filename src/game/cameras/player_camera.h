// The third-person follow camera of the level scene. Late in every frame it eases towards a
// point behind (or in front of) its target, in the target's own space, and turns to look at
// the target. The level controller points it at the selected character and the camera switch
// overwrites `distance` and `height` with its presets.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics/layers.h"

namespace game {

class PlayerCamera : public engine::Behaviour {
 public:
  // The followed character. Nothing happens while it is empty.
  engine::Ref<engine::SceneObject> target;
  // How far behind (or in front of) the target the camera sits, in the target's local units.
  float distance = 3.0f;
  // How far above the target the camera sits, in the target's local units.
  float height = 3.0f;
  // Position smoothing rate per second: the share of the way covered in a frame is
  // frame time x damping, at most all of it.
  float damping = 5.0f;
  // Turn smoothly towards the target instead of snapping.
  bool smoothRotation = true;
  // Sit behind the target (its negative local z) instead of in front.
  bool followBehind = true;
  // Rotation smoothing rate per second.
  float rotationDamping = 10.0f;
  // The last object found between camera and target by ViewObstructed.
  engine::Ref<engine::SceneObject> Obstruction;
  // Units per second of the pull-in and pull-out of ViewObstructed.
  float zoomSpeed = 2.0f;

  // --- How the level scene uses the camera (off by default) --------------------------------
  // Carry the camera along with the target and ease only its place relative to the target:
  // a running character then stays the same size on screen instead of pulling away from a
  // camera that trails it by speed / damping.
  bool carry_with_target = false;
  // Carry it with the target's model (its first child), which is drawn between physics steps,
  // rather than with the target itself, which moves only in steps.
  bool follow_drawn_model = false;
  // Call ViewObstructed every late frame, after placing the camera.
  bool keep_view_clear = false;
  // How far ViewObstructed looks (units), and what its ray sees.
  float obstruction_ray = 4.5f;
  engine::LayerMask obstruction_layers = engine::kDefaultQueryLayers;

  // Looks from the camera towards the target, up to `obstruction_ray` units. Something other
  // than the player in the way (the terrain aside) is drawn as shadow only, with all its
  // parts, and the camera creeps forward while it is at least 3 units away and the target at
  // least 1.5; a clear view draws the last obstruction again and backs the camera off while
  // the target is closer than 4.5. A new obstruction draws the one before it again.
  void ViewObstructed();

  // Where the camera wants to be now: (0, height, -/+distance) in the target's space.
  glm::vec3 WantedPosition() const;

 protected:
  void OnLateFrame() override;

 private:
  glm::vec3 offset_{0.0f};  // the camera's place relative to the target (carrying)
  bool carrying_ = false;
  glm::vec3 position_shift_{0.0f};  // the drawn model's offset from the target this frame
};

}  // namespace game
