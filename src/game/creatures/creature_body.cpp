#include "game/creatures/creature_body.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/movement_controller.h"
#include "game/creatures/hunted_creature.h"
#include "game/player/player_state.h"

namespace game {

namespace {

// A lunge closes the drawn-back gap in about a tenth of a second.
constexpr float kLungeSpeed = 12.0f;
// Further than this beyond a strike's reach, the creature is still closing in, not striking.
constexpr float kStrikeReach = 1.0f;
// Phases of the cycle: in until kIn, touching until kHold, then back out.
constexpr float kIn = 0.12f;
constexpr float kHold = 0.3f;
// A killed flyer drops this fast (units per second).
constexpr float kFallRate = 9.0f;

glm::vec2 Flat(const glm::vec3& v) {
  return {v.x, v.z};
}

engine::SceneObject* TargetOf(const HuntedCreature& c) {
  const std::optional<size_t> i = SelectedCharacter(c.Player1.size());
  return i ? c.Player1[*i].get() : nullptr;
}

}  // namespace

float StrikeOffset(float phase) {
  if (phase < kIn) return 1.0f - phase / kIn;
  if (phase < kHold) return 0.0f;
  const float t = (phase - kHold) / (1.0f - kHold);
  return t * t * (3.0f - 2.0f * t);
}

void CreatureBody::OnStarted() {
  creature_ = object().Get<HuntedCreature>();
  agent_ = object().Get<engine::NavAgent>();
  if (agent_) rest_clearance_ = agent_->clearance;
}

void CreatureBody::OnFrame() {
  const float dt = engine().clock().delta();
  if (dt <= 0.0f) return;
  Strike(dt);
  if (flies) Fly(dt);
}

void CreatureBody::Strike(float dt) {
  HuntedCreature* c = creature_.get();
  engine::NavAgent* agent = agent_.get();
  if (agent == nullptr) return;
  engine::SceneObject* target = c != nullptr ? TargetOf(*c) : nullptr;
  const bool attacking = target != nullptr && c->enemyAttack && !c->enemyDeath && !c->playerDeath &&
                         !c->playerHit && agent->on_nav_mesh() && altitude_ < 0.5f;
  float distance = 0.0f;
  float touch = 0.0f;
  glm::vec2 towards(0.0f);
  if (attacking) {
    const auto* capsule = target->Get<engine::MovementController>();
    const glm::vec3 centre = capsule != nullptr ? capsule->world_center() : target->position();
    // It strikes facing the target, so with the whole reach of its head.
    touch =
        std::max(agent->radius, agent->front_reach) + (capsule != nullptr ? capsule->radius : 0.5f);
    towards = Flat(centre) - Flat(object().position());
    distance = glm::length(towards);
  }
  if (!attacking || distance > touch + draw_back + kStrikeReach || distance < 1e-4f) {
    striking_ = false;
    phase_ = 0.0f;
    agent->clearance = rest_clearance_;
    return;
  }
  if (!striking_) {
    // It has just reached the target: the first strike lands as it arrives.
    striking_ = true;
    phase_ = kIn;
  }
  phase_ = std::fmod(phase_ + dt / std::max(strike_period, 0.1f), 1.0f);
  const float gap = strike_gap + draw_back * StrikeOffset(phase_);
  // Drawing back is the agents' clearance at work; the lunge is a step in. It faces its
  // target throughout (the crowd turns it only while it walks).
  agent->clearance = gap;
  object().set_rotation(
      engine::LookRotation(glm::vec3(towards.x, 0.0f, towards.y), engine::kWorldUp));
  const float wanted = touch + gap;
  if (distance > wanted) {
    const float step = std::min(distance - wanted, kLungeSpeed * dt);
    const glm::vec2 in = towards / distance * step;
    agent->Nudge(glm::vec3(in.x, 0.0f, in.y));
  }
}

void CreatureBody::Fly(float dt) {
  HuntedCreature* c = creature_.get();
  engine::NavAgent* agent = agent_.get();
  if (c == nullptr) return;
  const bool dead = c->enemyDeath;
  float wanted = 0.0f;
  if (!dead && !c->playerDeath) {
    engine::SceneObject* target = TargetOf(*c);
    if (target != nullptr) {
      const float d = glm::distance(Flat(target->position()), Flat(object().position()));
      if (d >= c->EnemyDistanceJump) wanted = flight_height;
    }
  }
  const float rate = dead ? kFallRate : (wanted > altitude_ ? climb_rate : dive_rate);
  const float before = altitude_;
  altitude_ = wanted > altitude_ ? std::min(wanted, altitude_ + rate * dt)
                                 : std::max(wanted, altitude_ - rate * dt);
  if (agent != nullptr && agent->is_active_and_enabled()) {
    agent->base_offset = altitude_;
    return;
  }
  // Stopped (killed, or the winner): no agent holds it up any more; it comes down by itself.
  if (!fallen_ && altitude_ != before) {
    engine::SceneObject& o = object();
    glm::vec3 p = o.position();
    p.y += altitude_ - before;
    o.set_position(p);
    if (altitude_ <= 0.0f) fallen_ = true;
  }
}

}  // namespace game
