/*
 * Works out whether a behaviour is live and hands its routines and timers to the scene's
 * scheduler, tied to the object's life token. Switching it on or off goes through NotifyActivity,
 * which calls a hook only when the combined state differs from the last one reported.
 */
#include "engine/core/behaviour.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace engine {

Scene& Behaviour::scene() const {
  return *object_->scene();
}

Engine& Behaviour::engine() const {
  return object_->scene()->engine();
}

void Behaviour::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  NotifyActivity();
}

bool Behaviour::is_active_and_enabled() const {
  return enabled_ && created_ && !dead_ && object_->active_in_hierarchy();
}

void Behaviour::OnPhysicsStep() {
  SkipStep(kSkipPhysics);
}
void Behaviour::OnFrame() {
  SkipStep(kSkipFrame);
}
void Behaviour::OnLateFrame() {
  SkipStep(kSkipLate);
}

// An override that calls the default body sets the bit too, and nothing here clears it.
void Behaviour::SkipStep(uint8_t bit) {
  skipped_steps_ |= bit;
  scene().needs_compact_ = true;
}

void Behaviour::NotifyActivity() {
  const bool active = is_active_and_enabled();
  if (active == was_active_) return;
  // Stored before the hook runs, so a hook that calls set_enabled is compared with the new state.
  was_active_ = active;
  steppable_ = started_ && active;
  if (active) {
    OnEnabled();
  } else {
    OnDisabled();
  }
}

void Behaviour::StartRoutine(Routine routine) {
  scene().scheduler().Start(std::move(routine), object_->life_token());
}

void Behaviour::CallAfter(double delay, std::function<void()> action) {
  scene().scheduler().CallAfter(delay, std::move(action), object_->life_token());
}

void Behaviour::CallEvery(double delay, double period, std::function<void()> action) {
  scene().scheduler().CallEvery(delay, period, std::move(action), object_->life_token());
}

}  // namespace engine
