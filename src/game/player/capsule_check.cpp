#include "game/player/capsule_check.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/nav/nav_agent.h"

namespace game {

void CapsuleCheck::OnStarted() {
  playerButton = scene().FindFirst<PlayerButton>();
  if (object().child_count() > 0) m_animator = object().child(0)->Get<engine::Animator>();
}

void CapsuleCheck::OnZoneEntered(engine::SceneObject& zone) {
  if (zone.CompareTag("WaterTrigger")) isWaterTrigger = true;
  if (zone.CompareTag("AnimalRunFast")) isRunFast = true;
}

void CapsuleCheck::OnZoneLeft(engine::SceneObject& zone) {
  // Overlapping water zones are not counted: leaving either one means out of the water.
  if (zone.CompareTag("WaterTrigger")) isWaterTrigger = false;
}

void CapsuleCheck::OnMoverHit(const engine::MoverHit& hit) {
  if (hit.other != nullptr) EnemyContact(*hit.other);
}

void CapsuleCheck::OnContactBegan(const engine::Contact& contact) {
  if (contact.other != nullptr) EnemyContact(*contact.other);
}

void CapsuleCheck::EnemyContact(engine::SceneObject& other) {
  if (!other.CompareTag("Enemy")) return;
  isRunFast = false;
  // A shorter list stops what it has; the contact still counts.
  const size_t count = std::min(Animals.size(), static_cast<size_t>(kStoppedCreatures));
  for (size_t i = 0; i < count; ++i) {
    if (!Animals[i]) continue;
    if (auto* agent = Animals[i]->Get<engine::NavAgent>()) agent->set_enabled(false);
  }
  isDeath = true;
}

}  // namespace game
