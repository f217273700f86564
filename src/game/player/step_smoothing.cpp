#include "game/player/step_smoothing.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace game {

namespace {

// Further than this in one step, the character was put somewhere (a level start): no drawing
// it on the way there.
constexpr float kJump = 5.0f;

}  // namespace

void StepSmoothing::OnStarted() {
  before_ = after_ = object().position();
  if (object().child_count() > 0) rest_ = object().child(0)->local().position;
}

void StepSmoothing::OnPhysicsStep() {
  before_ = after_;
  after_ = object().position();
  if (glm::distance(before_, after_) > kJump) before_ = after_;
}

void StepSmoothing::OnLateFrame() {
  if (object().child_count() == 0) return;
  engine::SceneObject& self = object();
  const glm::vec3 at = self.position();
  // Moved by code since the last step: draw it where it is.
  if (glm::distance(at, after_) > 1e-4f) before_ = after_ = at;
  const float t = engine().clock().physics_fraction();
  const glm::vec3 drawn = before_ + (after_ - before_) * t;
  // The character's root turns not; its scale applies to the child's local position.
  const glm::vec3 scale = self.local().scale;
  const glm::vec3 offset = drawn - at;
  self.child(0)->local().position =
      rest_ + glm::vec3(offset.x / scale.x, offset.y / scale.y, offset.z / scale.z);
}

}  // namespace game
