/*
 * Keeps the object tree, its activity flags and its transforms consistent, and hands events to an
 * object's behaviours. Activity is cached in each node: changes to the active flag, the parent or
 * the destroy mark go through ApplyHierarchyChange, which refreshes the subtree, creates
 * behaviours that were waiting and notifies the affected ones. Transforms are not cached; world
 * values are worked out from the local ones by walking up the parents at each call. A behaviour is
 * created once, when its scene is loaded and its object is active.
 */
#include "engine/core/scene_object.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/scene.h"

namespace engine {

SceneObject::SceneObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // Children first, so a child's behaviours can still read this object while they go.
  children_.clear();
  behaviours_.clear();
}

void SceneObject::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  ApplyHierarchyChange();
}

void SceneObject::ApplyHierarchyChange() {
  const bool parent_active = parent_ == nullptr || parent_->active_in_hierarchy_;
  // Flags first for the whole subtree, so creation steps see a consistent hierarchy; then the
  // creation steps depth first; then the enabled/disabled notices.
  std::vector<SceneObject*> changed;
  RefreshActiveInHierarchy(parent_active, changed);
  if (scene_->loaded()) {
    for (SceneObject* o : changed) {
      // An earlier creation step in this loop may have switched the object off again, so the flag
      // is read afresh.
      if (o->active_in_hierarchy_) o->CreatePendingBehaviours();
    }
  }
  for (SceneObject* o : changed) {
    for (size_t i = 0; i < o->behaviours_.size(); ++i) o->behaviours_[i]->NotifyActivity();
  }
}

void SceneObject::RefreshActiveInHierarchy(bool parent_active, std::vector<SceneObject*>& changed) {
  const bool now_active = parent_active && active_self_ && !destroy_requested_;
  // Only real flips are recorded. If a parent is switched on while its child has active_self_ off,
  // the parent is listed but the child and everything below it are not.
  if (now_active != active_in_hierarchy_) {
    active_in_hierarchy_ = now_active;
    changed.push_back(this);
  }
  for (const auto& c : children_) c->RefreshActiveInHierarchy(now_active, changed);
}

void SceneObject::CreatePendingBehaviours() {
  // Index loop: a creation step may add behaviours to this very object.
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour& b = *behaviours_[i];
    if (b.created_ || b.dead_ || !active_in_hierarchy_) continue;
    // Set before OnCreated, because that call may add a behaviour here and re-enter this method,
    // which must then skip this one. The reference stays good if the vector grows, since only the
    // owning pointers move.
    b.created_ = true;
    scene_->Register(b);
    b.OnCreated();
    b.NotifyActivity();
  }
}

SceneObject* SceneObject::child(size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

SceneObject& SceneObject::AddChild(std::string name) {
  auto owned = std::make_unique<SceneObject>(scene_, std::move(name));
  SceneObject& result = *owned;
  result.parent_ = this;
  // A new child has active_self_ on and no behaviours yet, so copying the parent's flag is enough
  // and no hierarchy pass is needed.
  result.active_in_hierarchy_ = active_in_hierarchy_;
  children_.push_back(std::move(owned));
  return result;
}

SceneObject* SceneObject::FindChild(const std::string& name) const {
  for (const auto& c : children_) {
    if (c->name_ == name) return c.get();
  }
  return nullptr;
}

SceneObject* SceneObject::FindDescendant(const std::string& name) const {
  for (const auto& c : children_) {
    // Each child is tested before its own subtree, and that subtree before the next sibling. With
    // children A and X, where A also holds an X, this returns the X inside A, while FindChild
    // returns the direct one.
    if (c->name_ == name) return c.get();
    if (SceneObject* found = c->FindDescendant(name)) return found;
  }
  return nullptr;
}

// Passes ownership to the caller, so ignoring the result destroys the child and its subtree.
// Returns null if the object is not a direct child.
std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<SceneObject> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

void SceneObject::SetParent(SceneObject* new_parent) {
  if (new_parent == parent_ || new_parent == this) return;
  // Moving an object under its own descendant would cut both off from the scene in a loop.
  // IsDescendantOf does not count the object itself, hence the separate test above.
  if (new_parent != nullptr && new_parent->IsDescendantOf(*this)) return;
  std::unique_ptr<SceneObject> owned;
  if (parent_ != nullptr) {
    owned = parent_->DetachChild(this);
  } else {
    auto& roots = scene_->roots_;
    auto it =
        std::find_if(roots.begin(), roots.end(), [this](const auto& r) { return r.get() == this; });
    if (it == roots.end()) return;
    owned = std::move(*it);
    roots.erase(it);
  }
  if (new_parent != nullptr) {
    owned->parent_ = new_parent;
    new_parent->children_.push_back(std::move(owned));
  } else {
    scene_->roots_.push_back(std::move(owned));
  }
  // The new parent may differ in activity from the old one, so the flags of the moved subtree are
  // worked out again.
  ApplyHierarchyChange();
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
  for (const SceneObject* p = parent_; p != nullptr; p = p->parent_) {
    if (p == &ancestor) return true;
  }
  return false;
}

glm::mat4 SceneObject::WorldMatrix() const {
  const glm::mat4 own = local_.Matrix();
  // The parent goes on the left, so a point is first transformed by this object and then by each
  // ancestor in turn. The cost grows with depth.
  return parent_ == nullptr ? own : parent_->WorldMatrix() * own;
}

glm::vec3 SceneObject::position() const {
  if (parent_ == nullptr) return local_.position;
  return glm::vec3(parent_->WorldMatrix() * glm::vec4(local_.position, 1.0f));
}

void SceneObject::set_position(const glm::vec3& world_position) {
  if (parent_ == nullptr) {
    local_.position = world_position;
    return;
  }
  // Undoes the parent matrix: if it doubles and then moves by 10 along x, world x 12 is stored as
  // local x 1. The parent matrix must be invertible, so no ancestor may have a scale of zero.
  local_.position =
      glm::vec3(glm::inverse(parent_->WorldMatrix()) * glm::vec4(world_position, 1.0f));
}

glm::quat SceneObject::rotation() const {
  if (parent_ == nullptr) return local_.rotation;
  return parent_->rotation() * local_.rotation;
}

void SceneObject::set_rotation(const glm::quat& world_rotation) {
  if (parent_ == nullptr) {
    local_.rotation = world_rotation;
    return;
  }
  // World rotation is parent times local, so the parent's inverse goes on the left. With a parent
  // turned 30 degrees and a target of 90 about the same axis, the local turn is 60. Normalizing
  // stops rounding errors from building up.
  local_.rotation = glm::normalize(glm::inverse(parent_->rotation()) * world_rotation);
}

glm::vec3 SceneObject::lossy_scale() const {
  if (parent_ == nullptr) return local_.scale;
  // Multiplies component by component and ignores rotation, so it is only approximate when a
  // rotated object sits under an unevenly scaled parent.
  return parent_->lossy_scale() * local_.scale;
}

glm::vec3 SceneObject::euler_degrees() const {
  return EulerDegreesFromRotation(rotation());
}

void SceneObject::set_euler_degrees(const glm::vec3& degrees) {
  set_rotation(RotationFromEulerDegrees(degrees));
}

void SceneObject::LookAt(const glm::vec3& target, const glm::vec3& up) {
  const glm::vec3 direction = target - position();
  // A target at the object's own position gives no direction to face, so the rotation is left as
  // it was.
  if (glm::length(direction) < 1e-6f) return;
  set_rotation(LookRotation(direction, up));
}

glm::vec3 SceneObject::TransformPoint(const glm::vec3& local_point) const {
  return glm::vec3(WorldMatrix() * glm::vec4(local_point, 1.0f));
}

glm::vec3 SceneObject::InverseTransformPoint(const glm::vec3& world_point) const {
  return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(world_point, 1.0f));
}

void BehaviourDeleter::operator()(Behaviour* b) const {
  b->~Behaviour();
}

void* SceneObject::AllocateBehaviour(size_t size, size_t alignment) {
  return scene_->behaviour_arena_.Allocate(size, alignment);
}

void SceneObject::Attach(BehaviourPtr behaviour) {
  behaviour->object_ = this;
  behaviours_.push_back(std::move(behaviour));
  // In a loaded scene with the object active, OnCreated runs before Add returns, so values set on
  // the result come too late for it. Otherwise creation waits for MarkLoaded or for activation.
  if (scene_->loaded() && active_in_hierarchy_) CreatePendingBehaviours();
}

void SceneObject::SendContactBegan(const Contact& contact) {
  if (!active_in_hierarchy_) return;
  // Indexed because a handler may add behaviours to this object; those are reached in the same
  // loop. Activity is tested per behaviour, so one that an earlier handler disabled is passed
  // over.
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour& b = *behaviours_[i];
    if (b.is_active_and_enabled()) b.OnContactBegan(contact);
  }
}

void SceneObject::SendZoneEntered(SceneObject& other) {
  if (!active_in_hierarchy_) return;
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour& b = *behaviours_[i];
    if (b.is_active_and_enabled()) b.OnZoneEntered(other);
  }
}

void SceneObject::SendZoneLeft(SceneObject& other) {
  if (!active_in_hierarchy_) return;
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour& b = *behaviours_[i];
    if (b.is_active_and_enabled()) b.OnZoneLeft(other);
  }
}

void SceneObject::SendMoverHit(const MoverHit& hit) {
  if (!active_in_hierarchy_) return;
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour& b = *behaviours_[i];
    if (b.is_active_and_enabled()) b.OnMoverHit(hit);
  }
}

}  // namespace engine
