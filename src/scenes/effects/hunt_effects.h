// What the hunt looks and sounds like beyond the bodies themselves. It watches the game's own
// state, as a designer wires effects in a scene, and answers:
//
//   a blow that lands     sparks where it struck, a knock, and a hit-stop of a few frames
//   a kill                a burst of sparks and dust, a ring over the ground, a heavy fall,
//                         a longer hit-stop and a camera shake
//   a bite on the player  red sparks on the player, a camera shake
//   running feet          dust on dry ground, footprints on the soft shore, footfalls
//   water                 a splash on the way in, ripples and droplets while wading
//   woods                 leaves shaken down from the trees a body runs through, a rustle
//
// Every particle comes from a fixed pool (engine/render/particles.h) made when the level
// starts; its jitter comes from a sequence of its own, so the game's random numbers and every
// game value stay as they are. It changes no game state.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
class Image;
class ParticleSystem;
class SceneObject;
}  // namespace engine

namespace game {
class GameManager;
class HuntedCreature;
}  // namespace game

namespace scenes {

class Surroundings;

class HuntEffects : public engine::Behaviour {
 public:
  // Seconds every body's animation holds when a blow lands, and when it kills.
  float hit_stop = 0.07f;
  float kill_stop = 0.12f;
  // The follow camera, which shakes (by the Camera's own shake, so its place is untouched).
  engine::Ref<engine::Camera> camera;

  // The pools' kinds, in the scene's ParticleSystem (for tests and tools).
  enum Kind { kSparks, kDust, kPrints, kRipples, kDrops, kLeaves, kKinds };
  int kind(Kind k) const { return kinds_[k]; }

 protected:
  void OnStarted() override;
  void OnFrame() override;

 private:
  struct Body {
    engine::Ref<engine::SceneObject> object;
    engine::Ref<game::HuntedCreature> hunted;  // empty: a grazer, a villager or the player
    float size = 1.5f;                         // about its height, world units
    float life = 1.0f;
    glm::vec3 last{0.0f};
    bool placed = false;
    float travelled = 0.0f;
    bool in_water = false;
    bool left_foot = false;
    float rustle_wait = 0.0f;
  };
  void FindBodies();
  void WatchBlows(Body& body);
  void WatchFeet(Body& body, float dt);
  void Sparks(glm::vec3 at, int count, glm::vec4 colour, float speed);
  void Dust(glm::vec3 at, int count, float size);
  void Splash(glm::vec3 at, float surface, float size, int drops);
  void Footprint(glm::vec3 at, float yaw_degrees, float size);
  void Leaves(glm::vec3 at, int count);
  void Shake(float strength);
  void MoveCamera(float dt);
  float Jitter();  // -1..1, from the effects' own sequence
  bool Heard(glm::vec3 at) const;

  engine::ParticleSystem* particles_ = nullptr;
  Surroundings* surroundings_ = nullptr;
  int kinds_[kKinds] = {};
  engine::Ref<game::GameManager> game_;
  std::vector<Body> bodies_;
  bool searched_ = false;
  float player_life_ = 1.0f;
  float shake_ = 0.0f;
  float shake_time_ = 0.0f;
  uint32_t jitter_ = 0x9e3779b9u;
};

}  // namespace scenes
