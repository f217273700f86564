// The third-person follow camera of the level scene. Late in every frame it eases towards a
// point behind (or in front of) its target, in the target's own space, and turns to look at
// the target. The level controller points it at the selected character and the camera switch
// overwrites `distance` and `height` with its presets.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics/layers.h"

#include <vector>

#include <glm/glm.hpp>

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

  // --- Looking where the character goes (the level scene turns it on) ---------------------
  // The camera keeps a heading of its own instead of the target's: it sits `distance` behind
  // and `height` above the target along that heading, which turns smoothly towards the way the
  // character travels, and aims a little ahead of the character and above its feet, so the
  // ground ahead and the horizon stay in view. The player turns it (a drag over free screen
  // space, the mouse, the right stick; OrbitBy), and then it holds still for a moment.
  // While the character fights, the heading turns towards the creature fought and the aim
  // goes between the two, so the creature stays in the frame, a flyer too.
  bool look_along_travel = false;
  float turn_rate = 1.6f;           // per second: the share of the turn made is 1 - e^(-rate t)
  float fight_turn_rate = 2.5f;     // the same, towards a creature fought
  float look_ahead = 6.0f;          // metres ahead of the character the camera aims
  float aim_height = 1.5f;          // metres above the character's feet
  float orbit_hold_seconds = 2.5f;  // after the player turned it, no turning by itself
  float drag_degrees = 300.0f;      // degrees per screen width of drag
  float stick_degrees = 150.0f;     // degrees per second at full right stick
  float fight_radius = 14.0f;       // metres: a creature chasing the character this near is fought
  float least_travel_speed = 2.0f;  // metres per second: slower than this it does not turn

  // The camera's heading now, in degrees about the world's up (0 looks along +z, 90 along +x).
  float view_yaw() const { return view_yaw_; }
  // Turns the view by `degrees` (positive: clockwise seen from above) as the player does.
  void OrbitBy(float degrees);
  // The creature the camera keeps in frame now, or nullptr.
  engine::SceneObject* fought() const { return fought_.get(); }

  // The joystick's axes turned into a world direction (x, z) in the view: up on the stick runs
  // away from the camera, right runs to the screen's right. The frame is caught when the stick
  // is pushed (or turned sharply) and held while it stays pushed, so the camera swinging round
  // behind a running character does not turn the run with it. Without look_along_travel the
  // stick's axes are the world's x and z.
  glm::vec2 StickToWorld(glm::vec2 stick);
  // The heading (degrees) the stick is read in now; the autopilot pushes the stick by it.
  float control_yaw() const { return look_along_travel ? control_yaw_ : 0.0f; }

  // Where the camera wants to be now: (0, height, -/+distance) in the target's space (turned
  // to the camera's own heading with look_along_travel).
  glm::vec3 WantedPosition() const;

 protected:
  void OnStarted() override;
  void OnLateFrame() override;

 private:
  void TurnView(float dt, const glm::vec3& at);
  engine::SceneObject* FindFought(const glm::vec3& at);
  glm::vec3 AimPoint(const glm::vec3& at) const;

  float view_yaw_ = 0.0f;
  bool yaw_set_ = false;
  float control_yaw_ = 0.0f;
  glm::vec2 last_stick_{0.0f};
  bool stick_held_ = false;
  double hold_until_ = -1.0;
  glm::vec3 last_at_{0.0f};
  bool has_last_at_ = false;
  engine::Ref<engine::SceneObject> fought_;
  std::vector<engine::Ref<engine::SceneObject>> creatures_;
  bool creatures_found_ = false;

  glm::vec3 offset_{0.0f};  // the camera's place relative to the target (carrying)
  bool carrying_ = false;
  glm::vec3 position_shift_{0.0f};  // the drawn model's offset from the target this frame
};

}  // namespace game
