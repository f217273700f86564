// Lookups that many objects of one scene make for the same thing (the player's camera, the
// player, the game's manager), made once for all of them.
//
// A level creates its creatures together, and each creature's parts (its health bar, its
// sight) looking through the whole scene for the same few objects made loading N creatures
// cost N times the scene. Here the first asker pays for the walk and everyone after it gets
// the same answer while it holds: the object still exists and is active in the hierarchy (a
// behaviour: enabled too). Once it no longer holds, or nothing was found, the answer is
// nothing until the frame ends, so a scene that lacks the object costs one walk a frame, not
// one per asker.
//
// Asking through here is for what a scene has one of; when an earlier object of the same name
// or kind becomes active later, those already answered keep the one they were given.
#pragma once

#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/scene_system.h"

namespace engine {

class SharedLookups : public SceneSystem {
 public:
  explicit SharedLookups(Scene& scene) : scene_(scene) {}

  // As Scene::Find(name).
  SceneObject* Find(const std::string& name) {
    Answer& answer = by_name_[name];
    SceneObject* held = answer.object.get();
    if (held != nullptr && held->active_in_hierarchy()) return held;
    if (answer.asked && answer.frame == Frame()) return nullptr;
    answer = {scene_.Find(name), nullptr, Frame(), true};
    return answer.object.get();
  }

  // As Scene::FindFirst<T>().
  template <class T>
  T* First() {
    Answer& answer = by_type_[typeid(T)];
    Behaviour* held = answer.behaviour.get();
    if (held != nullptr && held->enabled() && held->object().active_in_hierarchy()) {
      return static_cast<T*>(held);
    }
    if (answer.asked && answer.frame == Frame()) return nullptr;
    T* found = scene_.FindFirst<T>();
    answer = {nullptr, found, Frame(), true};
    return found;
  }

 private:
  struct Answer {
    Ref<SceneObject> object;
    Ref<Behaviour> behaviour;
    uint64_t frame = 0;  // of the last walk
    bool asked = false;
  };

  uint64_t Frame() const { return scene_.engine().clock().frame(); }

  Scene& scene_;
  std::unordered_map<std::string, Answer> by_name_;
  std::unordered_map<std::type_index, Answer> by_type_;
};

}  // namespace engine
