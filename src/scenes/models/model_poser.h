// Moves a procedural creature model to follow its animation parameters: legs swing with a
// walk or run gait, the jaw snaps and the head lunges in an attack, the head dips to eat, the
// body rolls over on death, the tail sways. It reads the Animator on the creature object (the
// model's parent), the parameters the game's movement and distance checks write ("isWalk",
// "isRun", "isAttack", "isDeath", ...), so the look always follows the game's own state.
#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/behaviour.h"
#include "scenes/models/dinosaur_model.h"

namespace engine {
class Animator;
class MeshRenderer;
}  // namespace engine
namespace game {
class CreatureBody;
class HuntedCreature;
}  // namespace game

namespace scenes {

class CreaturePoser : public engine::Behaviour {
 public:
  enum class Pose { kIdle, kWalk, kRun, kAttack, kRunAttack, kEat, kSwim, kFly, kDeath };

  CreatureRig rig;
  // Gait cycles per second at a walk; a run is twice as fast and twice as wide.
  float stride_rate = 1.6f;

  Pose pose() const { return pose_; }
  // The pose the parameters ask for (exposed for tests).
  static Pose PoseFromParameters(const engine::Animator& animator);

 protected:
  void OnStarted() override;
  void OnFrame() override;

 private:
  struct Rest {
    engine::SceneObject* part;
    glm::quat rotation;
    glm::vec3 position;
  };
  glm::quat RestOf(const engine::SceneObject* part) const;

  engine::Animator* animator_ = nullptr;
  const game::CreatureBody* body_ = nullptr;      // a hunted creature's strikes, if it has them
  const game::HuntedCreature* hunted_ = nullptr;  // its hits, to flash and flinch at
  struct Tinted {
    engine::MeshRenderer* renderer;
    glm::vec4 colour;
  };
  std::vector<Tinted> tinted_;  // every part, with its own colour
  bool was_hit_ = false;
  float flash_ = 0.0f;  // 1 as a hit lands, fading
  bool flash_shown_ = false;
  glm::vec3 last_position_{0.0f};
  bool has_last_position_ = false;
  float ground_speed_ = 0.0f;   // smoothed, units per second
  float stride_length_ = 2.0f;  // ground covered in one gait cycle at a run
  std::vector<Rest> rest_;
  Pose pose_ = Pose::kIdle;
  float phase_ = 0.0f;
  float attack_phase_ = 0.0f;
  float wing_phase_ = 0.0f;
  float death_ = 0.0f;  // 0 alive .. 1 lying on its side
};

}  // namespace scenes
