// A node of a scene: name, tag, active flag, children, transform and behaviours.
//
// An object is active in the hierarchy when it and all its parents are active; only then do
// its behaviours get steps, contacts and zone events. Objects are owned by their parent (or by
// the scene, for roots) and destroyed at the end of the frame in which Destroy was asked.
#pragma once

#include <memory>
#include <new>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class Behaviour;
class Scene;

// Behaviours live in their scene's arena: destroying one runs its destructor only.
struct BehaviourDeleter {
  void operator()(Behaviour* b) const;
};
using BehaviourPtr = std::unique_ptr<Behaviour, BehaviourDeleter>;
struct Contact;
struct MoverHit;

class SceneObject : public Trackable {
 public:
  SceneObject(Scene* scene, std::string name);
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  // Tags are compared as exact strings; the empty tag means untagged.
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }

  Scene* scene() const { return scene_; }

  // --- Activation ---------------------------------------------------------------------------
  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  // Activating an object in a loaded scene creates its behaviours (and its children's) at once.
  void SetActive(bool active);

  // --- Hierarchy ----------------------------------------------------------------------------
  SceneObject* parent() const { return parent_; }
  size_t child_count() const { return children_.size(); }
  SceneObject* child(size_t index) const;
  // Creates a child; it starts active.
  SceneObject& AddChild(std::string name);
  // First direct child with this name, or nullptr.
  SceneObject* FindChild(const std::string& name) const;
  // First descendant (depth first) with this name, or nullptr.
  SceneObject* FindDescendant(const std::string& name) const;
  // Moves this object under another parent (nullptr = scene root), keeping local values.
  void SetParent(SceneObject* new_parent);
  bool IsDescendantOf(const SceneObject& ancestor) const;

  // --- Transform ----------------------------------------------------------------------------
  Transform& local() { return local_; }
  const Transform& local() const { return local_; }
  glm::mat4 WorldMatrix() const;
  glm::vec3 position() const;
  void set_position(const glm::vec3& world_position);
  glm::quat rotation() const;
  void set_rotation(const glm::quat& world_rotation);
  glm::vec3 lossy_scale() const;
  glm::vec3 forward() const { return rotation() * kWorldForward; }
  glm::vec3 right() const { return rotation() * kWorldRight; }
  glm::vec3 up() const { return rotation() * kWorldUp; }
  glm::vec3 euler_degrees() const;
  void set_euler_degrees(const glm::vec3& degrees);
  // Turns the object so its forward axis points at `target`.
  void LookAt(const glm::vec3& target, const glm::vec3& up = kWorldUp);
  glm::vec3 TransformPoint(const glm::vec3& local_point) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world_point) const;

  // --- Behaviours ---------------------------------------------------------------------------
  template <class T, class... Args>
  T& Add(Args&&... args) {
    void* memory = AllocateBehaviour(sizeof(T), alignof(T));
    T* made = new (memory) T(std::forward<Args>(args)...);
    Attach(BehaviourPtr(made));
    return *made;
  }
  // First behaviour of class T (or derived) on this object, or nullptr.
  template <class T>
  T* Get() const {
    for (const auto& b : behaviours_) {
      if (auto* typed = dynamic_cast<T*>(b.get())) return typed;
    }
    return nullptr;
  }
  // First behaviour of class T on this object or its descendants, depth first.
  template <class T>
  T* GetInChildren(bool include_inactive = false) const;
  const std::vector<BehaviourPtr>& behaviours() const { return behaviours_; }

  // --- Events from the physics layer --------------------------------------------------------
  // Delivered to every enabled behaviour of an active object, in the order they were added.
  void SendContactBegan(const Contact& contact);
  void SendZoneEntered(SceneObject& other);
  void SendZoneLeft(SceneObject& other);
  void SendMoverHit(const MoverHit& hit);

  bool destroy_requested() const { return destroy_requested_; }

 private:
  friend class Scene;
  void* AllocateBehaviour(size_t size, size_t alignment);
  void Attach(BehaviourPtr behaviour);
  void ApplyHierarchyChange();
  void RefreshActiveInHierarchy(bool parent_active, std::vector<SceneObject*>& changed);
  void CreatePendingBehaviours();
  std::unique_ptr<SceneObject> DetachChild(SceneObject* child);

  Scene* scene_;
  std::string name_;
  std::string tag_;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool destroy_requested_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<BehaviourPtr> behaviours_;
  Transform local_;
};

template <class T>
T* SceneObject::GetInChildren(bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy_) return nullptr;
  if (T* own = Get<T>()) return own;
  for (const auto& c : children_) {
    if (T* found = c->GetInChildren<T>(include_inactive)) return found;
  }
  return nullptr;
}

}  // namespace engine
