// A navigation agent: walks its object over the scene's navigation mesh to a destination,
// avoiding other agents (DetourCrowd).
//
// While the agent is enabled (and its object active) it is in the scene's NavigationSystem
// crowd, which owns its position: every frame, before the behaviours' frame steps, the crowd
// moves it and the object is put at the agent's feet (plus `base_offset`) and turned towards
// its velocity at `angular_speed`. A RigidBody on the object becomes kinematic and follows;
// colliders on the object without a body follow it too. Moving the object by code warps the
// agent there.
//
// Disabling the agent (set_enabled(false), or its object going inactive) stops it at once and
// takes it out of the crowd; its destination is kept and pursued again when it is enabled.
// An agent that is not near the mesh (or before the mesh is built) waits, and joins as soon as
// it can.
//
// Agents are solid to the scene's movement controllers: after every physics step and every
// crowd update an agent whose body overlaps a controller's capsule (in height as well as
// across) is pushed out along the line between their centres, over the mesh, until the gap
// between them is `clearance`, by its `give` share of the overlap; the capsule is moved the
// rest of the way (and all of it where the mesh ends), so neither is ever held inside the
// other.
//
// Units: metres, seconds, degrees.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace engine {

class NavigationSystem;
class RigidBody;

class NavAgent : public Behaviour {
 public:
  NavAgent();
  ~NavAgent() override;

  // Size for avoidance and for finding the mesh (0.5 m radius, 2 m high).
  float radius = 0.5f;
  float height = 2.0f;
  // Height of the object's origin above the agent's feet.
  float base_offset = 0.0f;
  // Turning rate towards the velocity, degrees per second; and whether to turn at all.
  float angular_speed = 120.0f;
  bool turn_to_velocity = true;
  // Arrival: the agent stops when the path left is at most this long.
  float stopping_distance = 0.0f;
  // How far a destination may move before the path is planned again (metres).
  float replan_distance = 4.0f;
  // Gap kept between this agent's body and any movement controller's capsule (metres).
  float clearance = 0.05f;
  // How far the body reaches forward of its centre (a head and jaws), when that is further
  // than `radius`: a capsule straight ahead is kept this far off, one to the side `radius`,
  // and in between in proportion to how far ahead it is. 0: the body is round.
  float front_reach = 0.0f;
  // Whether the agent is kept clear of movement controllers at all.
  bool solid = true;
  // How much of an overlap with a capsule that presses into it this agent gives way, from 0 to
  // 1: the agent is pushed out by this share and the capsule is held back the rest (a capsule
  // that does not move towards it, the agent gives way to entirely). 1 (the default): the agent
  // steps aside entirely; a heavy body gives little, so a capsule running into it is slowed
  // and slides round it, and the body is moved only a little.
  float give = 1.0f;

  // Top speed in m/s (3.5 by default) and acceleration in m/s^2 (8). Take effect at once.
  float speed() const { return speed_; }
  void set_speed(float metres_per_second);
  float acceleration() const { return acceleration_; }
  void set_acceleration(float metres_per_second_squared);

  // Sets where to go; destination() reads back exactly this value. Returns false when no mesh
  // lies near the point (the agent then holds where it is; the value is still kept). A
  // destination that moved only a little from the one the path was planned to (less than a
  // quarter of the way still to go, and at most `replan_distance`) slides the end of the path
  // there instead of planning a new one.
  bool set_destination(const glm::vec3& destination);
  const glm::vec3& destination() const { return destination_; }
  bool has_destination() const { return has_destination_; }
  // Forgets the destination and stops.
  void ResetPath();

  // A stopped agent keeps its destination but does not move towards it.
  bool is_stopped() const { return stopped_; }
  void set_stopped(bool stopped);

  // Length of the path still to go (metres): along the corners the crowd knows, then straight
  // to the destination; 0 without a destination or once arrived.
  float remaining_distance() const;
  // The crowd's velocity for the agent (m/s); zero while not in the crowd.
  glm::vec3 velocity() const;
  // In the crowd now (enabled, active, near the mesh).
  bool on_nav_mesh() const { return crowd_index_ >= 0; }
  // Arrived: within stopping distance of the end of its path.
  bool arrived() const { return arrived_; }

  // Puts the agent at the mesh point nearest `position` at once (object too). Returns false
  // when no mesh lies near.
  bool Warp(const glm::vec3& position);
  // Moves the agent by `offset` over the mesh surface now, keeping its path (object too), and
  // returns how far it got (less than asked where the mesh ends). Zero while not on the mesh.
  glm::vec3 Nudge(const glm::vec3& offset);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  friend class NavigationSystem;
  void Join();
  void Leave();

  NavigationSystem* system_ = nullptr;
  Ref<RigidBody> driven_body_;  // the body this agent made kinematic
  bool live_ = false;
  int crowd_index_ = -1;
  float speed_ = 3.5f;
  float acceleration_ = 8.0f;
  glm::vec3 destination_{0.0f};
  bool has_destination_ = false;
  bool target_valid_ = false;  // the destination is on the mesh
  glm::vec3 target_{0.0f};     // the mesh point the crowd walks to
  glm::vec3 planned_{0.0f};    // the mesh point the path was last planned to
  unsigned int target_poly_ = 0;
  bool requested_ = false;  // the crowd has a move target for us
  bool stopped_ = false;
  bool arrived_ = false;
  glm::vec3 written_position_{0.0f};  // where we last put the object
};

}  // namespace engine
