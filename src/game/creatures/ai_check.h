// A self-contained patrol attacker on a navigation-mesh agent. Every frame it tests two spheres
// around itself against the player layers: with no player near it wanders between random
// ground points, with a player in sight it chases "Player2", and with a player in reach (and in
// sight) it stops, faces "Player2" and runs an attack cool-down. It deals no damage and changes
// nothing outside itself.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/layers.h"

namespace game {

class AICheck : public engine::Behaviour {
 public:
  // Every value below comes from the scene; nothing is set on construction but zeros.
  engine::Ref<engine::SceneObject> Player1;  // not read by the behaviour
  // The chase and look-at target: the object named "Player2", found at creation.
  engine::Ref<engine::SceneObject> Player;
  // The creature's own agent, found at creation.
  engine::Ref<engine::NavAgent> _agent;
  engine::LayerMask whatIsGround = 0;  // layers that count as ground for a walk point
  engine::LayerMask whatIsPlayer = 0;  // layers that count as a player for the two spheres
  glm::vec3 walkPoint{0.0f};           // the current patrol destination
  bool walkPointSet = false;           // a valid patrol destination is held
  float walkPointRange = 0.0f;       // half-width of the square around the creature for walk points
  float timeBetweenAttacks = 0.0f;   // cool-down after an attack, seconds
  bool alreadyAttack = false;        // an attack's cool-down is running
  float sightRange = 0.0f;           // radius of the sight sphere
  float attackRange = 0.0f;          // radius of the attack sphere
  bool playerInsightRange = false;   // this frame's sight test
  bool playerInAttackRange = false;  // this frame's attack test

  // Heads for the held walk point (drawing one first when none is held) and drops it once
  // within 1 unit.
  void Patroling();
  // Draws a point in the square of half-width walkPointRange around the creature (the first
  // draw offsets z, the second x) and keeps it when ground lies within 2 units below it.
  void SearchWalkPoint();
  void ChasePlayer();
  // Stops where it stands, faces Player, and starts the cool-down unless one is running.
  void AttackPlayer();
  void ResetAttack();

 protected:
  void OnCreated() override;
  void OnFrame() override;
};

}  // namespace game
