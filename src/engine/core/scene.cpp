/*
 * Owns the root objects and keeps raw Behaviour pointers in flat lists, one for each kind of step,
 * so a pass walks an array and not the tree. Register fills the lists, RunStarts makes a behaviour
 * ready, and the step passes call those marked steppable. Destroy only marks and queues;
 * FinishFrame, after the passes, notifies, purges the lists and then frees the objects.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/behaviour.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

Scene::~Scene() {
  // Routines first (their frames may hold references), then the objects, whose behaviours may
  // still talk to the systems while they go, then the systems.
  scheduler_.Clear();
  for (Behaviour* b : all_) {
    if (!b->dead_) {
      b->dead_ = true;
      b->OnDestroyed();
    }
  }
  all_.clear();
  roots_.clear();
  systems_by_type_.clear();
  systems_.clear();
}

SceneObject& Scene::Create(std::string name) {
  auto owned = std::make_unique<SceneObject>(this, std::move(name));
  SceneObject& result = *owned;
  roots_.push_back(std::move(owned));
  return result;
}

void Scene::Destroy(SceneObject& object) {
  if (object.destroy_requested_) return;
  pending_destroy_.push_back(&object);
  MarkDead(object);
  // The object leaves the hierarchy at once for lookups and steps.
  object.ApplyHierarchyChange();
}

// Flags the whole subtree at once. Clearing steppable_ works within a running pass: if entry 2
// destroys the owner of entry 5, entry 5 is passed over though it still sits in the list.
void Scene::MarkDead(SceneObject& object) {
  object.destroy_requested_ = true;
  for (const auto& b : object.behaviours_) {
    if (!b->dead_) {
      b->dead_ = true;
      b->steppable_ = false;
      has_dead_ = true;
    }
  }
  for (const auto& c : object.children_) MarkDead(*c);
}

SceneObject* Scene::Find(const std::string& name) const {
  return FindActiveIf([&](const SceneObject& o) { return o.name() == name; });
}

SceneObject* Scene::FindIncludingInactive(const std::string& name) const {
  SceneObject* found = nullptr;
  VisitAll([&](SceneObject& o) {
    if (!found && o.name() == name) found = &o;
  });
  return found;
}

SceneObject* Scene::FindWithTag(const std::string& tag) const {
  return FindActiveIf([&](const SceneObject& o) { return o.tag() == tag; });
}

std::vector<SceneObject*> Scene::FindAllWithTag(const std::string& tag) const {
  std::vector<SceneObject*> all;
  VisitActive([&](SceneObject& o) {
    if (o.tag() == tag) all.push_back(&o);
  });
  return all;
}

void Scene::MarkLoaded() {
  loaded_ = true;
  // Creation steps run depth first over what is active now.
  std::vector<SceneObject*> active;
  // Collected before any creation step runs, as such a step may change the tree; for the same
  // reason each object is checked again at its turn.
  VisitActive([&](SceneObject& o) { active.push_back(&o); });
  for (SceneObject* o : active) {
    if (o->active_in_hierarchy()) o->CreatePendingBehaviours();
  }
}

void Scene::Register(Behaviour& behaviour) {
  all_.push_back(&behaviour);
  to_start_.push_back(&behaviour);
  physics_list_.push_back(&behaviour);
  frame_list_.push_back(&behaviour);
  late_list_.push_back(&behaviour);
}

void Scene::RunStarts() {
  // A behaviour starts once, the first time this pass finds it active; inactive ones wait.
  if (to_start_.empty()) return;
  std::vector<Behaviour*> batch;
  // The swap leaves to_start_ free to take entries while batch is walked. With A active and B
  // inactive, A starts and B goes back for the next pass; whatever A registers in OnStarted waits
  // for it too.
  batch.swap(to_start_);
  for (size_t i = 0; i < batch.size(); ++i) {
    Behaviour* b = batch[i];
    if (b->dead_) continue;
    if (!b->is_active_and_enabled()) {
      to_start_.push_back(b);
      continue;
    }
    b->started_ = true;
    b->steppable_ = b->was_active_;
    b->OnStarted();
  }
}

void Scene::RunPhysicsSteps(double step) {
  // The count is taken first and the list is indexed, since a step may register behaviours and
  // make the vector grow: with 3 entries and 1 added, this pass still ends after 3.
  const size_t count = physics_list_.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = physics_list_[i];
    if (b->steppable_) b->OnPhysicsStep();
  }
  for (auto& system : systems_) system->StepPhysics(step);
}

void Scene::RunFrameSteps(float delta) {
  for (auto& system : systems_) system->BeforeFrameSteps(delta);
  const size_t count = frame_list_.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = frame_list_[i];
    if (b->steppable_) b->OnFrame();
  }
}

void Scene::AdvanceTime(double scaled_delta) {
  scheduler_.Advance(scaled_delta);
}

void Scene::RunRoutines() {
  scheduler_.RunDue();
}

void Scene::RunLateFrameSteps() {
  const size_t count = late_list_.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = late_list_[i];
    if (b->steppable_) b->OnLateFrame();
  }
}

void Scene::RunAnimation(float delta) {
  for (auto& system : systems_) system->Animate(delta);
}

void Scene::Compact() {
  auto drop = [](std::vector<Behaviour*>& list, uint8_t skip_bit) {
    // A started behaviour with the skip bit set leaves that one list but stays in all_; one not
    // yet started is kept whatever its bits.
    std::erase_if(list, [skip_bit](Behaviour* b) {
      return b->dead_ || (b->started_ && (b->skipped_steps_ & skip_bit) != 0);
    });
  };
  drop(physics_list_, Behaviour::kSkipPhysics);
  drop(frame_list_, Behaviour::kSkipFrame);
  drop(late_list_, Behaviour::kSkipLate);
  std::erase_if(to_start_, [](Behaviour* b) { return b->dead_; });
  std::erase_if(all_, [](Behaviour* b) { return b->dead_; });
}

void Scene::FinishFrame() {
  if (pending_destroy_.empty() && !has_dead_ && !needs_compact_) return;
  std::vector<SceneObject*> doomed;
  // An OnDestroyed below may call Destroy; the new request then lands in the emptied queue for the
  // next FinishFrame.
  doomed.swap(pending_destroy_);
  auto notify = [](SceneObject& o) {
    for (const auto& b : o.behaviours_) {
      if (b->created_) b->OnDestroyed();
    }
  };
  for (SceneObject* o : doomed) VisitAllFrom(*o, notify);
  // Must come before the objects are freed, because it reads dead_ through the lists' raw
  // pointers.
  Compact();
  has_dead_ = false;
  needs_compact_ = false;
  for (SceneObject* o : doomed) {
    // A doomed object inside another doomed subtree goes with its ancestor.
    bool inside_other = false;
    for (SceneObject* other : doomed) {
      if (other != o && o->IsDescendantOf(*other)) inside_other = true;
    }
    if (inside_other) continue;
    if (o->parent_ != nullptr) {
      o->parent_->DetachChild(o);
    } else {
      std::erase_if(roots_, [o](const std::unique_ptr<SceneObject>& r) { return r.get() == o; });
    }
  }
}

}  // namespace engine
