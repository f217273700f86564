/*
 * Picks at most one of patrol, chase and attack each frame from two fresh sphere tests, and steers
 * by handing the navigation agent a destination. Only the patrol point and the cool-down flag
 * carry state from frame to frame. The target and agent are looked up once at creation, and steps
 * that need an empty one are skipped.
 */
#include "game/creatures/ai_check.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/shared_lookups.h"
#include "engine/physics/physics_world.h"

namespace game {

namespace {
constexpr float kWalkPointReached = 1.0f;
constexpr float kGroundBelowWalkPoint = 2.0f;
}  // namespace

void AICheck::OnCreated() {
  Player = scene().System<engine::SharedLookups>().Find("Player2");
  _agent = object().Get<engine::NavAgent>();
}

void AICheck::OnFrame() {
  const glm::vec3 p = object().position();
  const auto& physics = scene().System<engine::PhysicsWorld>();
  playerInsightRange = physics.CheckSphere(p, sightRange, whatIsPlayer);
  playerInAttackRange = physics.CheckSphere(p, attackRange, whatIsPlayer);

  if (!playerInsightRange && !playerInAttackRange) Patroling();
  if (playerInsightRange && !playerInAttackRange) ChasePlayer();
  if (playerInsightRange && playerInAttackRange) AttackPlayer();
  // In reach but out of sight (attackRange beyond sightRange): none of the three.
}

void AICheck::Patroling() {
  if (!walkPointSet) SearchWalkPoint();
  if (walkPointSet && _agent) _agent->set_destination(walkPoint);
  if (glm::distance(object().position(), walkPoint) < kWalkPointReached) walkPointSet = false;
}

void AICheck::SearchWalkPoint() {
  engine::Random& random = engine().random();
  const float a = random.Range(-walkPointRange, walkPointRange);
  const float b = random.Range(-walkPointRange, walkPointRange);
  const glm::vec3 p = object().position();
  // With the creature at (5, 1, 5), a = 4 and b = -3 give (2, 1, 9).
  walkPoint = glm::vec3(p.x + b, p.y, p.z + a);
  // A miss leaves walkPointSet false, so Patroling draws again next frame.
  const auto ground = scene().System<engine::PhysicsWorld>().Raycast(
      walkPoint, -object().up(), kGroundBelowWalkPoint, whatIsGround);
  if (ground) walkPointSet = true;
}

void AICheck::ChasePlayer() {
  if (_agent && Player) _agent->set_destination(Player->position());
}

void AICheck::AttackPlayer() {
  // Replaces the destination left by a chase or patrol, which the agent would otherwise still
  // hold.
  if (_agent) _agent->set_destination(object().position());
  if (Player) object().LookAt(Player->position());
  if (!alreadyAttack) {
    // Set before scheduling, so later frames in reach don't queue a second reset.
    alreadyAttack = true;
    CallAfter(timeBetweenAttacks, [this] { ResetAttack(); });
  }
}

void AICheck::ResetAttack() {
  alreadyAttack = false;
}

}  // namespace game
