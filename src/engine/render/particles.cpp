/*
 * Simulates short-lived particles in fixed-size pools, one per kind. The caller fills in the
 * particle Spawn returns; Animate then steps each pool, which ages, moves and frees its particles.
 * ModelOf and ColorOf work out the drawn transform and colour from age, leaving the particle
 * unchanged.
 */
#include "engine/render/particles.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// A capacity of 0 becomes 1, since Spawn takes indices modulo the pool size.
ParticlePool::ParticlePool(size_t capacity)
    : particles_(std::max<size_t>(capacity, 1)), alive_(particles_.size(), 0) {}

Particle& ParticlePool::Spawn() {
  const size_t n = particles_.size();
  size_t slot = next_;
  for (size_t k = 0; k < n; ++k) {
    const size_t i = (next_ + k) % n;
    if (!alive_[i]) {
      slot = i;
      break;
    }
  }
  // Slots are taken in turn, so the next one round is the oldest when every slot is alive.
  next_ = (slot + 1) % n;
  // Replacing a live particle leaves the count as it was.
  if (!alive_[slot]) ++live_;
  alive_[slot] = 1;
  particles_[slot] = Particle{};
  return particles_[slot];
}

void ParticlePool::Step(float dt) {
  if (live_ == 0) return;
  for (size_t i = 0; i < particles_.size(); ++i) {
    if (!alive_[i]) continue;
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.life) {
      alive_[i] = 0;
      --live_;
      continue;
    }
    p.velocity.y -= p.gravity * dt;
    // Clamped so a long step cannot reverse the motion: drag 4 with dt 0.5 gives -1, taken as 0.
    p.velocity *= std::max(0.0f, 1.0f - p.drag * dt);
    p.position += p.velocity * dt;
    if (p.position.y < p.floor) {
      p.position.y = p.floor;
      p.velocity = glm::vec3(0.0f);
    }
    if (p.spin != glm::vec3(0.0f)) p.rotation = glm::normalize(glm::quat(p.spin * dt) * p.rotation);
  }
}

glm::mat4 ParticlePool::ModelOf(const Particle& p) {
  const float k = std::max(0.0f, 1.0f + p.grow * p.age);
  return glm::scale(glm::translate(glm::mat4(1.0f), p.position) * glm::mat4_cast(p.rotation),
                    p.scale * k);
}

glm::vec4 ParticlePool::ColorOf(const Particle& p) {
  glm::vec4 c = p.color;
  if (p.fades && p.life > 0.0f) {
    const float t = p.age / p.life;
    // At t = 0.75 the factor is 2 - 1.5 = 0.5.
    c.w *= t < 0.5f ? 1.0f : std::max(0.0f, 2.0f - 2.0f * t);
  }
  return c;
}

int ParticleSystem::AddKind(MeshRef mesh, const Material& material, size_t capacity, bool fine) {
  // Kinds are only appended, so a returned index stays valid.
  kinds_.push_back({std::move(mesh), material, ParticlePool(capacity), fine});
  return static_cast<int>(kinds_.size() - 1);
}

void ParticleSystem::Animate(float delta) {
  for (Kind& k : kinds_) k.pool.Step(delta);
}

}  // namespace engine
