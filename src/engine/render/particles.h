// Short-lived particles (sparks, dust, droplets, leaves, footprints, ripples), drawn as
// instanced meshes with the scene.
//
// Each kind of particle has a pool of fixed capacity, made once: spawning takes a free slot or,
// when all are alive, the oldest one, so a busy frame never allocates and nothing grows. The
// scene's ParticleSystem steps every pool in the animation phase (after the frame's behaviours)
// and the renderer draws the live particles of each kind as one batch (no shadows, not on the
// minimap). Headless the particles still move (their numbers are the same in every run) but
// nothing draws them.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene_system.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class Scene;

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};  // units per second
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 spin{0.0f};   // radians per second about each axis
  glm::vec3 scale{1.0f};  // at birth
  float grow = 0.0f;      // added to the scale each second, times its birth scale
  glm::vec4 color{1.0f};  // times the kind's colour
  float gravity = 0.0f;   // units per second squared, downwards
  float drag = 0.0f;      // share of the speed lost each second
  float life = 1.0f;      // seconds
  float age = 0.0f;
  bool fades = true;    // its alpha falls to 0 over the last half of its life
  float floor = -1e9f;  // it stops falling here (a splash lands on the water)
};

class ParticlePool {
 public:
  explicit ParticlePool(size_t capacity);

  // A fresh particle (all defaults): a free slot, else the oldest one alive.
  Particle& Spawn();
  // Ages and moves every live particle by `dt` seconds; those past their life are freed.
  void Step(float dt);
  size_t live() const { return live_; }
  size_t capacity() const { return particles_.size(); }
  // Calls fn(const Particle&) for every live one.
  template <class Fn>
  void ForEachLive(Fn&& fn) const {
    for (size_t i = 0; i < particles_.size(); ++i) {
      if (alive_[i]) fn(particles_[i]);
    }
  }
  // The particle's model matrix and its colour as drawn now (fading, growing).
  static glm::mat4 ModelOf(const Particle& p);
  static glm::vec4 ColorOf(const Particle& p);

 private:
  std::vector<Particle> particles_;
  std::vector<unsigned char> alive_;
  size_t live_ = 0;
  size_t next_ = 0;  // where the search for a free slot starts (the oldest, when all are alive)
};

class ParticleSystem : public SceneSystem {
 public:
  explicit ParticleSystem(Scene& /*scene*/) {}

  struct Kind {
    MeshRef mesh;
    Material material;  // colour (times each particle's), emission, pattern
    ParticlePool pool;
    bool fine = false;  // a detail the low quality level leaves out (QualitySettings)
  };
  // A kind of particle drawn with `mesh` and `material`, at most `capacity` alive; its index.
  int AddKind(MeshRef mesh, const Material& material, size_t capacity, bool fine = false);
  Particle& Spawn(int kind) { return kinds_[static_cast<size_t>(kind)].pool.Spawn(); }
  const std::vector<Kind>& kinds() const { return kinds_; }

  void Animate(float delta) override;

 private:
  std::vector<Kind> kinds_;
};

}  // namespace engine
