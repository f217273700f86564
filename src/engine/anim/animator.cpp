/*
 * Runs a small state machine per Animator. Each animator registers with the scene's
 * AnimationSystem on creation, and Animate advances the active ones once per call. Advance and
 * Play both switch states through Enter, which keeps the previous state so that CurrentLook can
 * blend from it.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"

namespace engine {

void Animator::AddState(const std::string& name, float length_seconds, bool loops) {
  // A length of zero or less becomes 1, which keeps the division in normalized_time valid.
  states_[name] = {length_seconds > 0.0f ? length_seconds : 1.0f, loops};
  if (current_.empty()) current_ = name;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::Play(const std::string& state) {
  if (!states_.count(state)) states_[state] = {};
  Enter(state);
}

void Animator::Enter(const std::string& state) {
  previous_ = current_;
  current_ = state;
  state_time_ = 0.0f;
}

float Animator::normalized_time() const {
  auto it = states_.find(current_);
  const StateInfo info = it == states_.end() ? StateInfo{} : it->second;
  // At 5 s, a looping state of 2 s gives 0.5; one that does not loop stays at 1.
  const float t = state_time_ / info.length;
  return info.loops ? t - std::floor(t) : std::min(t, 1.0f);
}

Animator::StateLook Animator::CurrentLook() const {
  auto look_of = [this](const std::string& s) {
    auto it = looks_.find(s);
    return it == looks_.end() ? StateLook{} : it->second;
  };
  const StateLook to = look_of(current_);
  if (blend_seconds <= 0.0f || state_time_ >= blend_seconds || previous_.empty()) return to;
  const StateLook from = look_of(previous_);
  // With blend_seconds 0.25 and state_time_ 0.1, k is 0.4.
  const float k = state_time_ / blend_seconds;
  return {glm::mix(from.offset, to.offset, k), from.alpha + (to.alpha - from.alpha) * k,
          from.scale + (to.scale - from.scale) * k};
}

void Animator::Advance(float delta) {
  for (const Transition& t : transitions_) {
    if (!t.from.empty() && t.from != current_) continue;
    // Without this, a condition that stays true would restart the state on every frame.
    if (t.to == current_ && t.trigger.empty()) continue;
    bool ok = std::all_of(t.conditions.begin(), t.conditions.end(),
                          [this](const Condition& c) { return GetBool(c.parameter) == c.value; });
    if (ok && !t.trigger.empty()) ok = IsTriggerSet(t.trigger);
    if (!ok) continue;
    if (!t.trigger.empty()) triggers_.erase(t.trigger);
    Enter(t.to);
    // At most one transition per call, so the order of AddTransition sets the priority.
    break;
  }
  state_time_ += delta;
}

void Animator::OnCreated() {
  scene().System<AnimationSystem>().Add(this);
}

void AnimationSystem::Animate(float delta) {
  std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
  for (const Ref<Animator>& a : animators_) {
    if (a->is_active_and_enabled()) a->Advance(delta);
  }
}

}  // namespace engine
