/*
 * Keeps one agent's place in the scene's crowd, and its move target, in step with the object's
 * life. Enabling runs Join; disabling, destroying and destruction run Leave. Setters store their
 * value first and pass it to the NavigationSystem only when there is one, so values set before
 * joining are not lost. A destination is resolved to a mesh point here, and RequestTarget then
 * tells the system that something changed. Leave keeps system_, so a non-null system_ does not
 * mean the agent is in the crowd: live_ and crowd_index_ tell that.
 */
#include "engine/nav/nav_agent.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace engine {

NavAgent::NavAgent() = default;

NavAgent::~NavAgent() {
  Leave();
}

void NavAgent::OnEnabled() {
  Join();
}
void NavAgent::OnDisabled() {
  Leave();
}
void NavAgent::OnDestroyed() {
  Leave();
}

void NavAgent::Join() {
  if (live_) return;
  live_ = true;
  system_ = &scene().System<NavigationSystem>();
  // The agent owns the position: a body follows kinematically, colliders follow the object.
  if (auto* body = object().Get<RigidBody>()) {
    // Paired with RemoveAgentDriver in Leave; driven_body_ remembers which body was taken, so the
    // same one is given back.
    body->AddAgentDriver();
    driven_body_ = body;
  }
  for (const auto& b : object().behaviours()) {
    auto* collider = dynamic_cast<Collider*>(b.get());
    if (collider == nullptr || collider->follow_object) continue;
    collider->follow_object = true;
    collider->Refresh();
  }
  arrived_ = false;
  system_->AddAgent(this);
}

void NavAgent::Leave() {
  if (!live_) return;
  // Cleared before the rest, so a second call from OnDestroyed or the destructor returns at once.
  // The destination stays for the next Join.
  live_ = false;
  if (system_ != nullptr) system_->RemoveAgent(this);
  if (RigidBody* body = driven_body_.get()) body->RemoveAgentDriver();
  driven_body_.reset();
}

void NavAgent::set_speed(float metres_per_second) {
  speed_ = std::max(metres_per_second, 0.0f);
  if (system_ != nullptr) system_->PushParameters(this);
}

void NavAgent::set_acceleration(float metres_per_second_squared) {
  acceleration_ = std::max(metres_per_second_squared, 0.0f);
  if (system_ != nullptr) system_->PushParameters(this);
}

bool NavAgent::set_destination(const glm::vec3& destination) {
  const bool same = has_destination_ && destination == destination_;
  destination_ = destination;
  has_destination_ = true;
  // Repeating the same destination costs nothing while it is pursued, reached or waiting for the
  // crowd. Otherwise the mesh is searched again.
  if (same && (requested_ || arrived_ || !live_ || crowd_index_ < 0)) return target_valid_;
  // A target that moved a little (a chased character) is followed along the path the agent
  // has, without planning it again.
  if (system_ != nullptr && system_->SlideTarget(this, destination)) return true;
  target_valid_ = false;
  arrived_ = false;
  if (system_ == nullptr || !system_->built()) return false;
  unsigned int poly = 0;
  glm::vec3 target;
  // A small search box first, then one six times larger for points well off the mesh.
  if (system_->NearestPoly(destination, glm::vec3(2.0f, 4.0f, 2.0f), &poly, &target) ||
      system_->NearestPoly(destination, glm::vec3(12.0f, 24.0f, 12.0f), &poly, &target)) {
    target_valid_ = true;
    target_poly_ = poly;
    target_ = target;
  }
  // Called without a valid target too, so the system learns that the old one no longer holds.
  system_->RequestTarget(this);
  return target_valid_;
}

void NavAgent::ResetPath() {
  has_destination_ = false;
  target_valid_ = false;
  arrived_ = false;
  if (system_ != nullptr) system_->RequestTarget(this);
}

void NavAgent::set_stopped(bool stopped) {
  if (stopped_ == stopped) return;
  stopped_ = stopped;
  if (!stopped) arrived_ = false;
  if (system_ != nullptr) system_->RequestTarget(this);
}

// Example: from (0,0,0) with corners (3,0,0) and (3,0,4), the sum is 3 + 4 = 7. If the last corner
// is not the path's end and the target is (3,0,10), the straight rest adds 6, giving 13.
float NavAgent::remaining_distance() const {
  if (!has_destination_ || arrived_) return 0.0f;
  const glm::vec3 from = object().position() - glm::vec3(0.0f, base_offset, 0.0f);
  const glm::vec3 end = target_valid_ ? target_ : destination_;
  if (crowd_index_ < 0 || system_ == nullptr || system_->crowd() == nullptr || !requested_) {
    return glm::distance(from, end);
  }
  const dtCrowdAgent* agent = system_->crowd()->getAgent(crowd_index_);
  glm::vec3 at(agent->npos[0], agent->npos[1], agent->npos[2]);
  float total = 0.0f;
  for (int i = 0; i < agent->ncorners; ++i) {
    const glm::vec3 corner(agent->cornerVerts[3 * i], agent->cornerVerts[3 * i + 1],
                           agent->cornerVerts[3 * i + 2]);
    total += glm::distance(at, corner);
    at = corner;
    if (agent->cornerFlags[i] & DT_STRAIGHTPATH_END) return total;
  }
  return total + glm::distance(at, end);
}

glm::vec3 NavAgent::velocity() const {
  if (crowd_index_ < 0 || system_ == nullptr || system_->crowd() == nullptr) return glm::vec3(0.0f);
  const dtCrowdAgent* agent = system_->crowd()->getAgent(crowd_index_);
  return glm::vec3(agent->vel[0], agent->vel[1], agent->vel[2]);
}

glm::vec3 NavAgent::Nudge(const glm::vec3& offset) {
  if (!live_ || system_ == nullptr || crowd_index_ < 0) return glm::vec3(0.0f);
  return system_->NudgeAgent(this, offset);
}

bool NavAgent::Warp(const glm::vec3& position) {
  if (!live_ || system_ == nullptr || !system_->built()) {
    object().set_position(position);
    return false;
  }
  // Removed first, so that PlaceAgent starts afresh; if it fails, the object is still moved to the
  // position asked for.
  system_->TakeOutOfCrowd(this);
  arrived_ = false;
  const bool placed = system_->PlaceAgent(this, position - glm::vec3(0.0f, base_offset, 0.0f));
  if (!placed) object().set_position(position);
  return placed;
}

}  // namespace engine
