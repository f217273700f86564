// A scene: the tree of objects one screen is made of, with the behaviours' step lists, the
// routine scheduler and the scene's systems. Scenes are built fresh by their builder on every
// load (SceneRegistry) and run by the Engine.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/behaviour_arena.h"
#include "engine/core/scene_object.h"
#include "engine/core/scene_system.h"
#include "engine/core/scheduler.h"

namespace engine {

class Engine;

class Scene {
 public:
  Scene(Engine& engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return engine_; }
  Scheduler& scheduler() { return scheduler_; }
  bool loaded() const { return loaded_; }

  // --- Objects ------------------------------------------------------------------------------
  // Creates a root object; it starts active.
  SceneObject& Create(std::string name);
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  // Destroys the object and its children at the end of the frame; references to them then
  // read as empty. Their behaviours get no further steps from now on.
  void Destroy(SceneObject& object);

  // --- Lookups (first active match, depth first in creation order) --------------------------
  SceneObject* Find(const std::string& name) const;
  // The same, among inactive objects too (a control that waits hidden until it is needed).
  SceneObject* FindIncludingInactive(const std::string& name) const;
  SceneObject* FindWithTag(const std::string& tag) const;
  std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const;
  template <class T>
  T* FindFirst() const {
    T* found = nullptr;
    FindActiveIf([&](SceneObject& o) {
      for (const auto& b : o.behaviours()) {
        auto* typed = dynamic_cast<T*>(b.get());
        if (typed && typed->enabled()) {
          found = typed;
          return true;
        }
      }
      return false;
    });
    return found;
  }
  // The first object active in the hierarchy, depth first, for which `pred(SceneObject&)` is
  // true; the walk stops there. Null when none is.
  template <class Pred>
  SceneObject* FindActiveIf(Pred&& pred) const {
    for (const auto& r : roots_) {
      if (SceneObject* found = FindActiveFrom(*r, pred)) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindAll(bool include_inactive = false) const {
    std::vector<T*> all;
    auto visit = [&](SceneObject& o) {
      for (const auto& b : o.behaviours()) {
        if (auto* typed = dynamic_cast<T*>(b.get())) all.push_back(typed);
      }
    };
    if (include_inactive) {
      VisitAll(visit);
    } else {
      VisitActive(visit);
    }
    return all;
  }
  // Calls `fn(SceneObject&)` for every object active in the hierarchy, depth first.
  template <class Fn>
  void VisitActive(Fn&& fn) const {
    for (const auto& r : roots_) VisitActiveFrom(*r, fn);
  }
  template <class Fn>
  void VisitAll(Fn&& fn) const {
    for (const auto& r : roots_) VisitAllFrom(*r, fn);
  }

  // --- Systems ------------------------------------------------------------------------------
  template <class T>
  T& System() {
    auto it = systems_by_type_.find(typeid(T));
    if (it != systems_by_type_.end()) return static_cast<T&>(*it->second);
    auto owned = std::make_unique<T>(*this);
    T& result = *owned;
    systems_by_type_[typeid(T)] = owned.get();
    systems_.push_back(std::move(owned));
    return result;
  }
  template <class T>
  T* FindSystem() const {
    auto it = systems_by_type_.find(typeid(T));
    return it == systems_by_type_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // --- Driven by the Engine -----------------------------------------------------------------
  // Runs the creation steps of everything active; the scene counts as loaded from here on.
  void MarkLoaded();
  void RunStarts();
  void RunPhysicsSteps(double step);
  void RunFrameSteps(float delta);
  // At the start of the frame: routines and timers measure time from here.
  void AdvanceTime(double scaled_delta);
  void RunRoutines();
  void RunLateFrameSteps();
  void RunAnimation(float delta);
  // Deletes what Destroy asked for and drops dead behaviours from the step lists.
  void FinishFrame();

  size_t behaviour_count() const { return all_.size(); }

 private:
  friend class SceneObject;
  friend class Behaviour;

  template <class Fn>
  static void VisitActiveFrom(SceneObject& o, Fn& fn) {
    if (!o.active_in_hierarchy()) return;
    fn(o);
    for (size_t i = 0; i < o.child_count(); ++i) VisitActiveFrom(*o.child(i), fn);
  }
  template <class Pred>
  static SceneObject* FindActiveFrom(SceneObject& o, Pred& pred) {
    if (!o.active_in_hierarchy()) return nullptr;
    if (pred(o)) return &o;
    for (size_t i = 0; i < o.child_count(); ++i) {
      if (SceneObject* found = FindActiveFrom(*o.child(i), pred)) return found;
    }
    return nullptr;
  }
  template <class Fn>
  static void VisitAllFrom(SceneObject& o, Fn& fn) {
    fn(o);
    for (size_t i = 0; i < o.child_count(); ++i) VisitAllFrom(*o.child(i), fn);
  }

  // A behaviour was created: it joins the step lists.
  void Register(Behaviour& behaviour);
  void MarkDead(SceneObject& object);
  void Compact();

  // Declared first so it outlives everything that lives in it.
  BehaviourArena behaviour_arena_;
  Engine& engine_;
  std::string name_;
  bool loaded_ = false;
  bool has_dead_ = false;
  bool needs_compact_ = false;  // a default step body ran: drop it from its list
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<SceneObject*> pending_destroy_;
  std::vector<Behaviour*> all_;
  std::vector<Behaviour*> to_start_;
  std::vector<Behaviour*> physics_list_;
  std::vector<Behaviour*> frame_list_;
  std::vector<Behaviour*> late_list_;
  Scheduler scheduler_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  std::unordered_map<std::type_index, SceneSystem*> systems_by_type_;
};

}  // namespace engine
