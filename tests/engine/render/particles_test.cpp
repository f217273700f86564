// The particle pools: fixed capacity, the oldest particle reused when all are alive, particles
// that move, fall, fade and go at the end of their life, and no allocation once made.
#include "engine/render/particles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace {

// Every allocation of this test program, counted (the counting is all these do).
std::atomic<long> g_allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
// The other plain forms go through the same malloc and free, so whatever the library allocates
// with one form and frees with another still pairs up (the sanitizers check that it does).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++g_allocations;
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace engine {
namespace {

TEST(ParticlePool, KeepsItsCapacityAndReusesTheOldestWhenFull) {
  ParticlePool pool(4);
  for (int i = 0; i < 4; ++i) pool.Spawn().position.x = static_cast<float>(i);
  EXPECT_EQ(pool.live(), 4u);
  // Full: the next one takes the slot of the first (the oldest).
  pool.Spawn().position.x = 10.0f;
  EXPECT_EQ(pool.live(), 4u);
  EXPECT_EQ(pool.capacity(), 4u);
  float sum = 0.0f;
  pool.ForEachLive([&](const Particle& p) { sum += p.position.x; });
  EXPECT_FLOAT_EQ(sum, 10.0f + 1.0f + 2.0f + 3.0f);
}

TEST(ParticlePool, ParticlesMoveFallFadeAndGoAtTheEndOfTheirLife) {
  ParticlePool pool(8);
  Particle& spark = pool.Spawn();
  spark.velocity = {2.0f, 5.0f, 0.0f};
  spark.gravity = 20.0f;
  spark.life = 1.0f;
  spark.floor = -0.5f;
  Particle& mark = pool.Spawn();
  mark.life = 3.0f;
  for (int i = 0; i < 10; ++i) pool.Step(0.02f);  // 0.2 s
  pool.ForEachLive([&](const Particle& p) {
    if (p.life == 1.0f) {
      EXPECT_GT(p.position.x, 0.35f);
      EXPECT_GT(p.position.y, 0.5f);  // still rising, slower
      EXPECT_NEAR(ParticlePool::ColorOf(p).w, 1.0f, 1e-4f);
    }
  });
  for (int i = 0; i < 35; ++i) pool.Step(0.02f);  // 0.9 s
  pool.ForEachLive([&](const Particle& p) {
    if (p.life == 1.0f) {
      EXPECT_FLOAT_EQ(p.position.y, -0.5f);  // came down, and lies on its floor
      EXPECT_LT(ParticlePool::ColorOf(p).w, 0.3f);
    }
  });
  for (int i = 0; i < 10; ++i) pool.Step(0.02f);  // 1.1 s
  EXPECT_EQ(pool.live(), 1u);                     // the spark is gone, the mark stays
  for (int i = 0; i < 100; ++i) pool.Step(0.02f);
  EXPECT_EQ(pool.live(), 0u);
}

TEST(ParticleSystem, NeverAllocatesOnceItsPoolsAreMade) {
  Engine e;
  ParticleSystem* system = nullptr;
  e.registry().Register("Effects", [&](Scene& s) {
    system = &s.System<ParticleSystem>();
    for (int k = 0; k < 6; ++k) system->AddKind(shapes::Sphere(0.5f, 6, 4), Material{}, 64);
  });
  e.LoadNow("Effects");
  ASSERT_NE(system, nullptr);
  auto busy_frame = [&](int frame) {
    // More than every pool holds, every frame: the oldest are taken over.
    for (int k = 0; k < 6; ++k) {
      for (int i = 0; i < 40; ++i) {
        Particle& p = system->Spawn(k);
        p.velocity = {static_cast<float>(i % 7), 3.0f, static_cast<float>(frame % 5)};
        p.gravity = 9.0f;
        p.life = 0.5f + 0.01f * static_cast<float>(i);
      }
    }
    system->Animate(1.0f / 60.0f);
  };
  busy_frame(0);  // warm-up
  const long before = g_allocations.load();
  for (int frame = 1; frame < 300; ++frame) busy_frame(frame);
  EXPECT_EQ(g_allocations.load(), before);
  for (const ParticleSystem::Kind& kind : system->kinds()) EXPECT_EQ(kind.pool.live(), 64u);
}

}  // namespace
}  // namespace engine
