// Moves a procedural creature's skeleton to follow its animation parameters. Each pose the
// parameters ask for (idle, walk, run, attack, eat, drink, chew, roar, swim, fly, death) is a
// set of joint rotations; a change of pose blends the skeleton from the old set to the new over
// a quarter of a second. On top of that the feet are set on the ground by inverse kinematics (on
// slopes too), the tail and the neck follow through the creature's turns, a hit flashes the skin,
// and a dead creature falls onto its side, away from whoever killed it and never onto the player,
// and lies on the ground; a player who walks into a carcass shoves it aside.
//
// It reads the Animator on the creature object (the model's parent), the parameters the
// game's movement and distance checks write ("isWalk", "isRun", "isAttack", "isDeath", ...), so
// the look always follows the game's own state, and changes nothing the game reads.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/behaviour.h"
#include "scenes/models/dinosaur_model.h"

namespace engine {
class Animator;
class CameraSight;
class MeshRenderer;
}  // namespace engine
namespace game {
class CreatureBody;
class HuntedCreature;
}  // namespace game

namespace scenes {

class Surroundings;

class CreaturePoser : public engine::Behaviour {
 public:
  enum class Pose {
    kIdle,
    kWalk,
    kRun,
    kAttack,
    kRunAttack,
    kEat,
    kDrink,  // head down to the water, lapping
    kChew,   // head up, the jaw working (a buffalo chewing the cud)
    kRoar,   // head thrown up, the jaw wide open
    kSwim,
    kFly,
    kDeath
  };

  CreatureRig rig;
  // Gait cycles per second at a walk; a run is twice as fast and twice as wide.
  float stride_rate = 1.6f;
  // Seconds a change of pose takes to blend.
  float blend_seconds = 0.25f;
  // A carcass: it lies dead on its side from the start, whatever its parameters say.
  bool lies_dead = false;

  Pose pose() const { return pose_; }
  // The pose the parameters ask for (exposed for tests).
  static Pose PoseFromParameters(const engine::Animator& animator);
  // 0 alive .. 1 lying on its side.
  float death() const { return death_; }

 protected:
  void OnStarted() override;
  void OnFrame() override;

 private:
  // One pose's joint angles (degrees) and the body's rise (model units).
  struct Angles {
    float legs[4] = {0, 0, 0, 0};
    float knees[4] = {0, 0, 0, 0};
    float arms[2] = {0, 0};
    float wings[2] = {0, 0};
    float jaw = 0.0f;
    float head = 0.0f;
    float neck = 0.0f;
    float tail_sway = 0.0f;
    float tail_lift = 0.0f;
    float body_pitch = 0.0f;
    float rise = 0.0f;
  };
  Angles Evaluate(Pose pose) const;
  void HeadPose(Pose pose, size_t legs, float breath, Angles& a) const;
  void ToRotations(const Angles& a, std::vector<glm::quat>& out) const;
  // Whether a screen camera could show the body (with its shadow) this frame.
  bool InSight();
  void UpdateGait(float dt);
  void PlaceFeet();
  void FollowTurn(float dt);  // the smoothed turn the tail and neck follow
  void FollowThrough();       // sets the tail and neck to it
  // The box the lying body covers on the ground, in the model's units.
  struct Footprint {
    glm::vec3 min;
    glm::vec3 max;
  };
  Footprint LyingFootprint(float lying_x) const;
  void FallAwayFromThePlayer();
  void ShoveAsideFromThePlayer();
  void LieOnTheGround();  // the lift and tilt of the ground where the body lies
  void UpdateDeath(float dt);
  void Fall(float rise);  // sets the body falling or lying on its side
  void Flash(float dt);

  engine::Animator* animator_ = nullptr;
  uint64_t parameters_version_ = UINT64_MAX;  // the animator's bools the pose was read from
  Pose asked_pose_ = Pose::kIdle;
  engine::CameraSight* sight_ = nullptr;  // none: always posed
  float sight_radius_ = 0.0f;
  const game::CreatureBody* body_ = nullptr;      // a hunted creature's strikes, if it has them
  const game::HuntedCreature* hunted_ = nullptr;  // its hits, to flash and flinch at
  Surroundings* surroundings_ = nullptr;
  engine::MeshRenderer* skin_ = nullptr;
  glm::vec4 skin_colour_{1.0f};
  float skin_emission_ = 0.0f;

  // The joints the poses turn, in one order: body, neck, head, jaw, tail..., legs..., knees...,
  // arms..., wings...; and each one's rest rotation.
  std::vector<engine::SceneObject*> joints_;
  std::vector<glm::quat> rest_;
  std::vector<glm::quat> from_, to_, blended_;  // scratch, sized once
  size_t tail_first_ = 0, legs_first_ = 0, knees_first_ = 0, arms_first_ = 0, wings_first_ = 0;
  std::vector<float> knee_sign_;  // +1: the knee bends forward, -1: backward (a front elbow)
  glm::vec3 root_rest_position_{0.0f};
  glm::quat root_rest_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float hip_height_ = 1.0f;   // model units
  float body_height_ = 1.0f;  // the body's centre above the feet, model units
  float body_width_ = 0.5f;   // half the body's width, model units

  bool was_hit_ = false;
  float flash_ = 0.0f;  // 1 as a hit lands, fading
  bool flash_shown_ = false;
  glm::vec3 last_position_{0.0f};
  bool has_last_position_ = false;
  float ground_speed_ = 0.0f;   // smoothed, units per second
  float stride_length_ = 2.0f;  // ground covered in one gait cycle at a run
  float stride_ = 0.0f;         // this frame's leg swing, degrees
  Pose pose_ = Pose::kIdle;
  Pose previous_pose_ = Pose::kIdle;
  float blend_ = 1.0f;  // 0 at a change of pose .. 1 once it is blended in
  float phase_ = 0.0f;
  float slow_phase_ = 0.0f;
  float attack_phase_ = 0.0f;
  float wing_phase_ = 0.0f;
  float last_yaw_ = 0.0f;
  float turn_ = 0.0f;          // smoothed turn rate, degrees per second
  float tail_follow_[8] = {};  // each tail joint's lagging sway, degrees
  float pelvis_drop_ = 0.0f;   // world units the body sinks to reach a foot downhill
  float death_ = 0.0f;         // 0 alive .. 1 lying on its side
  float fall_side_ = 1.0f;     // +1 falls to its left (-x), -1 to its right
  float lying_x_ = 0.0f;       // model units from its feet to where its body comes to lie
  float lying_lift_ = 0.0f;    // model units the carcass rises or sinks to meet the ground
  glm::quat lying_tilt_{1.0f, 0.0f, 0.0f, 0.0f};  // the carcass lies along the slope
  float lying_z_ = 0.0f;  // model units the carcass was shoved along its length
  // The rest mesh's bounds (model units).
  glm::vec3 rest_min_{-0.5f, 0.0f, -1.0f};
  glm::vec3 rest_max_{0.5f, 1.0f, 1.0f};
};

}  // namespace scenes
