// Animation state machines: named states, boolean parameters, triggers, and transitions that
// fire on them. The machine advances in the frame's animation phase (AnimationSystem); Play()
// switches at once. What a state looks like is the renderer's business: a model reads the
// current state's name and time, an interface element its StateLook.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/scene_system.h"

namespace engine {

class Animator : public Behaviour {
 public:
  struct Condition {
    std::string parameter;
    bool value = true;
  };
  struct Transition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<Condition> conditions;  // all must hold
    std::string trigger;                // non-empty: also needs this trigger, which it consumes
  };
  // How an interface element looks in a state: moved by `offset` reference pixels, faded.
  struct StateLook {
    glm::vec2 offset{0.0f};
    float alpha = 1.0f;
    float scale = 1.0f;
  };

  // --- Set-up -------------------------------------------------------------------------------
  void AddState(const std::string& name, float length_seconds = 1.0f, bool loops = true);
  void AddTransition(Transition transition) { transitions_.push_back(std::move(transition)); }
  void SetStateLook(const std::string& state, StateLook look) { looks_[state] = look; }
  void set_default_state(const std::string& name) { current_ = name; }
  float blend_seconds = 0.25f;

  // --- Parameters -----------------------------------------------------------------------------
  void SetBool(const std::string& name, bool value) {
    auto [it, added] = bools_.try_emplace(name, value);
    if (added || it->second != value) {
      it->second = value;
      ++bools_version_;
    }
  }
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name) {
    triggers_.insert(name);
    ++trigger_counts_[name];
  }
  void ResetTrigger(const std::string& name) { triggers_.erase(name); }
  bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) != 0; }
  // How often each trigger was set since creation (tests and tools read it).
  const std::map<std::string, int>& trigger_counts() const { return trigger_counts_; }
  const std::map<std::string, bool>& bools() const { return bools_; }
  // Goes up whenever a bool parameter is added or changes, so a reader can keep what it worked
  // out from them until they change.
  uint64_t bools_version() const { return bools_version_; }

  // --- State ----------------------------------------------------------------------------------
  // Switches to `state` at once (an unknown name is added as a state).
  void Play(const std::string& state);
  const std::string& current_state() const { return current_; }
  const std::string& previous_state() const { return previous_; }
  float state_time() const { return state_time_; }
  // 0..1 through the state's length (looping states wrap).
  float normalized_time() const;
  // The current look, blended from the previous state's over blend_seconds.
  StateLook CurrentLook() const;

  // Called by the AnimationSystem: takes transitions, advances time.
  void Advance(float delta);

 protected:
  void OnCreated() override;

 private:
  struct StateInfo {
    float length = 1.0f;
    bool loops = true;
  };
  void Enter(const std::string& state);

  std::map<std::string, StateInfo> states_;
  std::vector<Transition> transitions_;
  std::map<std::string, StateLook> looks_;
  std::map<std::string, bool> bools_;
  uint64_t bools_version_ = 0;
  std::set<std::string> triggers_;
  std::map<std::string, int> trigger_counts_;
  std::string current_;
  std::string previous_;
  float state_time_ = 0.0f;
};

// Advances every active animator of the scene in the animation phase.
class AnimationSystem : public SceneSystem {
 public:
  explicit AnimationSystem(Scene& /*scene*/) {}
  void Animate(float delta) override;
  void Add(Animator* animator) { animators_.push_back(animator); }

 private:
  std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
