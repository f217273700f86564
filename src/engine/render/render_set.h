// What the renderer draws, kept per scene so it need not search the scene every frame: the
// mesh renderers, the cameras and the lights, each list in the order they were created. A
// component adds itself when it is created; destroyed ones drop out as the lists are read.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_system.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;

// The live members of one kind, in the order they were added.
template <class T>
class LiveList {
 public:
  void Add(T* member) { members_.push_back(member); }
  // Calls fn(T&) for every live member (dropping destroyed ones).
  template <class Fn>
  void ForEach(Fn&& fn) {
    size_t kept = 0;
    for (size_t i = 0; i < members_.size(); ++i) {
      if (!members_[i]) continue;
      members_[kept++] = members_[i];
      fn(*members_[kept - 1]);
    }
    members_.resize(kept);
  }
  size_t size() const { return members_.size(); }

 private:
  std::vector<Ref<T>> members_;
};

class RenderSet : public SceneSystem {
 public:
  explicit RenderSet(Scene& /*scene*/) {}
  LiveList<MeshRenderer> renderers;
  LiveList<Camera> cameras;
  LiveList<Light> lights;
};

}  // namespace engine
