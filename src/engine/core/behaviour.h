// A behaviour: the game's code attached to a scene object.
//
// Steps, in the order of one frame (see Engine::RunFrame):
//   OnCreated      once, when the object is first active in a loaded scene
//   OnStarted      once, before the first physics or frame step
//   OnPhysicsStep  every fixed physics step (Clock::delta() is the physics step then)
//   OnFrame        every frame
//   OnLateFrame    every frame, after routines and timers
// plus the physics events (contacts, zones, movement-controller hits) between those steps.
//
// A step the class does not override costs nothing after the first frame: the default body
// tells the scene to stop calling it for this behaviour.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/contact.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class Engine;
class Scene;
class SceneObject;

class Behaviour : public Trackable {
 public:
  Behaviour() = default;
  ~Behaviour() override = default;
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;

  SceneObject& object() const { return *object_; }
  Scene& scene() const;
  Engine& engine() const;

  // A disabled behaviour gets no steps or events; its routines and timers keep running.
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Enabled, created, and on an object that is active in the hierarchy.
  bool is_active_and_enabled() const;

  // --- Timed routines and timers (scaled game time). They end with this behaviour's object or
  // its scene; nothing else cancels them.
  void StartRoutine(Routine routine);
  // Calls `action` once after `delay` seconds.
  void CallAfter(double delay, std::function<void()> action);
  // Calls `action` after `delay` seconds and then every `period` seconds.
  void CallEvery(double delay, double period, std::function<void()> action);

 protected:
  virtual void OnCreated() {}
  virtual void OnStarted() {}
  // The default bodies tell the scene to drop this behaviour from that step's list.
  virtual void OnPhysicsStep();
  virtual void OnFrame();
  virtual void OnLateFrame();
  // Called when the behaviour becomes active and enabled, and when it stops being either.
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}
  virtual void OnContactBegan(const Contact& /*contact*/) {}
  virtual void OnZoneEntered(SceneObject& /*other*/) {}
  virtual void OnZoneLeft(SceneObject& /*other*/) {}
  virtual void OnMoverHit(const MoverHit& /*hit*/) {}
  // Called just before the object is destroyed or the scene unloads.
  virtual void OnDestroyed() {}

 private:
  friend class Scene;
  friend class SceneObject;
  static constexpr uint8_t kSkipPhysics = 1;
  static constexpr uint8_t kSkipFrame = 2;
  static constexpr uint8_t kSkipLate = 4;

  void NotifyActivity();
  void SkipStep(uint8_t bit);

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool dead_ = false;
  // Last state reported through OnEnabled / OnDisabled; always equals is_active_and_enabled(),
  // which the step loops read from here.
  bool was_active_ = false;
  // started_ && was_active_: what the step loops test, next to the vtable pointer.
  bool steppable_ = false;
  uint8_t skipped_steps_ = 0;
};

}  // namespace engine
