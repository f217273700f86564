/*
 * Turns what happens to the bodies of a level into particles, sounds, camera shake and short holds
 * of the animation. Nothing reports events to it: every frame it compares each body's life and
 * position with the values it remembered, and a difference sets off the effect. The particle kinds
 * are made at the start, and the list of bodies is gathered once, on the first frame. The watching
 * methods call the small spawning methods, which share one random sequence, and the blows feed one
 * shake value that is applied to the camera at the end of the frame.
 */
#include "scenes/effects/hunt_effects.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/synth.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/particles.h"
#include "engine/ui/image.h"
#include "game/creatures/civilian.h"
#include "game/creatures/grazer_collision.h"
#include "game/creatures/hunted_creature.h"
#include "game/level/game_manager.h"
#include "scenes/effects/surroundings.h"

namespace scenes {

namespace {

constexpr float kTau = 6.2831853f;

// A flat ring lying on the water, facing up: an inner and an outer circle.
engine::MeshRef RippleRing() {
  // The loop runs to kSegments inclusive, so the last pair of vertices lies on the first and
  // closes the ring. The outer radius of 0.5 makes the ring 1 unit wide, so a particle's scale is
  // its width.
  engine::Mesh m;
  constexpr int kSegments = 20;
  for (int i = 0; i <= kSegments; ++i) {
    const float a = kTau * static_cast<float>(i) / kSegments;
    for (float r : {0.42f, 0.5f}) {
      engine::Vertex v;
      v.position = {std::cos(a) * r, 0.0f, std::sin(a) * r};
      v.normal = {0.0f, 1.0f, 0.0f};
      m.vertices.push_back(v);
    }
  }
  for (uint32_t i = 0; i < kSegments; ++i) {
    // Vertices come in pairs, inner then outer: a and a + 1 are this spoke, a + 2 and a + 3 the
    // next. For the last segment a is 38 and a + 3 is 41, the last of the 42 vertices.
    const uint32_t a = 2 * i;
    // Counter-clockwise seen from above (+y).
    m.indices.insert(m.indices.end(), {a, a + 3, a + 1, a, a + 2, a + 3});
  }
  m.name = "ripple-ring";
  return engine::MakeMesh(std::move(m));
}

engine::Material Look(glm::vec4 colour, float emission) {
  engine::Material m = engine::Material::Colored(colour);
  m.emission = emission;
  m.specular = 0.0f;
  return m;
}

}  // namespace

// A xorshift step whose low 24 bits are mapped onto -1 to 1, both ends included: 0 gives -1 and
// 16777215 gives 2 - 1 = 1. The state must never be zero, because the shifts would keep it there
// and each result would be -1.
float HuntEffects::Jitter() {
  jitter_ ^= jitter_ << 13;
  jitter_ ^= jitter_ >> 17;
  jitter_ ^= jitter_ << 5;
  return static_cast<float>(jitter_ & 0xffffff) / 8388607.5f - 1.0f;
}

void HuntEffects::OnStarted() {
  game_ = scene().FindFirst<game::GameManager>();
  surroundings_ = scene().FindSystem<Surroundings>();
  particles_ = &scene().System<engine::ParticleSystem>();
  // The pools, made once: nothing is allocated for an effect after this.
  kinds_[kSparks] = particles_->AddKind(engine::shapes::Sphere(0.5f, 6, 4),
                                        Look({1.0f, 0.85f, 0.45f, 1.0f}, 1.0f), 160);
  kinds_[kDust] = particles_->AddKind(engine::shapes::Sphere(0.5f, 8, 5),
                                      Look({0.7f, 0.62f, 0.48f, 1.0f}, 0.6f), 140);
  kinds_[kPrints] = particles_->AddKind(engine::shapes::Cylinder(0.5f, 0.02f, 10),
                                        Look({0.2f, 0.15f, 0.1f, 1.0f}, 0.0f), 96, true);
  kinds_[kRipples] = particles_->AddKind(RippleRing(), Look({0.9f, 0.95f, 1.0f, 1.0f}, 0.6f), 48);
  kinds_[kDrops] = particles_->AddKind(engine::shapes::Sphere(0.5f, 6, 4),
                                       Look({0.8f, 0.9f, 1.0f, 1.0f}, 0.4f), 140);
  kinds_[kLeaves] = particles_->AddKind(engine::shapes::Box({1.0f, 0.04f, 0.6f}),
                                        Look({1.0f, 1.0f, 1.0f, 1.0f}, 0.1f), 96, true);
  // Starts from the bar as it stands, so the first frame does not take the difference from some
  // other value for a bite.
  if (game_ && game_->playerLife) player_life_ = game_->playerLife->fill_amount();
}

// Runs once, so a body that appears later is not watched. Grazers, civilians and players are added
// without a hunted creature, which limits them to the effects of their feet.
void HuntEffects::FindBodies() {
  // The level's bodies are those active once its content is switched on.
  auto add = [this](engine::SceneObject& o, game::HuntedCreature* hunted) {
    Body b;
    b.object = &o;
    b.hunted = hunted;
    if (const auto* capsule = o.Get<engine::CapsuleCollider>()) {
      // The longer of height and diameter: a capsule of height 2 and radius 0.8 gives max(2, 1.6)
      // = 2. For a capsule laid along the creature, the height is its length.
      b.size = std::max(capsule->height, 2.0f * capsule->radius);
    }
    if (hunted != nullptr && hunted->life_image() != nullptr) {
      b.life = hunted->life_image()->fill_amount();
    }
    bodies_.push_back(b);
  };
  for (game::HuntedCreature* c : scene().FindAll<game::HuntedCreature>()) add(c->object(), c);
  for (game::GrazerCollision* g : scene().FindAll<game::GrazerCollision>()) {
    add(g->object(), nullptr);
  }
  for (game::Civilian* c : scene().FindAll<game::Civilian>()) add(c->object(), nullptr);
  for (engine::SceneObject* player : scene().FindAllWithTag("Player")) {
    add(*player, nullptr);
    // Replaces the size of the entry just added, so a player counts as 2 units whatever collider
    // it has.
    bodies_.back().size = 2.0f;
  }
}

// Gates sounds only; the particles of a distant body are still spawned. With no camera to measure
// from, everything counts as heard.
bool HuntEffects::Heard(glm::vec3 at) const {
  if (!camera) return true;
  return glm::length(camera->object().position() - at) < 45.0f;
}

void HuntEffects::Sparks(glm::vec3 at, int count, glm::vec4 colour, float speed) {
  for (int i = 0; i < count; ++i) {
    engine::Particle& p = particles_->Spawn(kinds_[kSparks]);
    p.position = at;
    // The upward part lies between 0 and 1.2, so sparks do not start downwards. The tiny offset is
    // for the draw 0, -1, 0, which would otherwise leave a zero vector that cannot be normalized.
    const glm::vec3 dir =
        glm::normalize(glm::vec3(Jitter(), 0.6f + 0.6f * Jitter(), Jitter()) + glm::vec3(1e-4f));
    p.velocity = dir * speed * (0.5f + 0.5f * std::abs(Jitter()));
    p.scale = glm::vec3(0.09f + 0.05f * Jitter());
    p.grow = -1.6f;
    p.color = colour;
    p.gravity = 14.0f;
    p.drag = 2.5f;
    p.life = 0.35f + 0.15f * std::abs(Jitter());
  }
}

void HuntEffects::Dust(glm::vec3 at, int count, float size) {
  for (int i = 0; i < count; ++i) {
    engine::Particle& p = particles_->Spawn(kinds_[kDust]);
    p.position = at + glm::vec3(Jitter(), 0.0f, Jitter()) * (0.25f * size);
    p.velocity = glm::vec3(Jitter() * 0.8f, 0.6f + 0.4f * std::abs(Jitter()), Jitter() * 0.8f) *
                 (0.6f + 0.4f * size);
    p.scale = glm::vec3(0.22f * size * (0.8f + 0.3f * Jitter()));
    p.grow = 2.2f;
    p.color = {1.0f, 1.0f, 1.0f, 0.32f};
    p.drag = 2.0f;
    p.life = 0.9f + 0.3f * std::abs(Jitter());
  }
}

// Only x and z of the position are used; the height comes from the surface. With no drops it
// leaves just the ring, which is how a kill puts one on dry ground.
void HuntEffects::Splash(glm::vec3 at, float surface, float size, int drops) {
  engine::Particle& ring = particles_->Spawn(kinds_[kRipples]);
  ring.position = {at.x, surface + 0.04f, at.z};
  ring.scale = glm::vec3(0.6f * size, 1.0f, 0.6f * size);
  ring.grow = 2.2f;
  ring.color = {1.0f, 1.0f, 1.0f, 0.55f};
  ring.life = 1.3f;
  for (int i = 0; i < drops; ++i) {
    engine::Particle& p = particles_->Spawn(kinds_[kDrops]);
    p.position = {at.x, surface + 0.1f, at.z};
    p.velocity = glm::vec3(Jitter() * 1.6f, 3.0f + 2.0f * std::abs(Jitter()), Jitter() * 1.6f) *
                 (0.5f + 0.35f * size);
    p.scale = glm::vec3(0.08f + 0.04f * Jitter()) * (0.6f + 0.3f * size);
    p.color = {1.0f, 1.0f, 1.0f, 0.85f};
    p.gravity = 14.0f;
    p.floor = surface;
    p.life = 0.7f;
  }
}

void HuntEffects::Footprint(glm::vec3 at, float yaw_degrees, float size) {
  engine::Particle& p = particles_->Spawn(kinds_[kPrints]);
  // Lifted slightly so the flat print does not fight with the ground for the same depth.
  p.position = at + glm::vec3(0.0f, 0.03f, 0.0f);
  p.rotation = glm::angleAxis(glm::radians(yaw_degrees), glm::vec3(0, 1, 0));
  // Longer along z, the axis that the yaw turns into the walking direction. A body of size 2
  // passes 1 here and leaves a print of 0.22 by 0.32.
  p.scale = glm::vec3(0.22f, 1.0f, 0.32f) * size;
  p.color = {1.0f, 1.0f, 1.0f, 0.55f};
  p.life = 9.0f;
}

void HuntEffects::Leaves(glm::vec3 at, int count) {
  static constexpr glm::vec4 kGreens[] = {
      {0.3f, 0.55f, 0.18f, 1.0f}, {0.45f, 0.62f, 0.2f, 1.0f}, {0.62f, 0.55f, 0.2f, 1.0f}};
  for (int i = 0; i < count; ++i) {
    engine::Particle& p = particles_->Spawn(kinds_[kLeaves]);
    p.position = at + glm::vec3(Jitter() * 2.0f, 3.5f + 1.5f * std::abs(Jitter()), Jitter() * 2.0f);
    p.velocity = glm::vec3(Jitter() * 1.2f, -0.3f, Jitter() * 1.2f);
    p.spin = glm::vec3(Jitter() * 4.0f, Jitter() * 3.0f, Jitter() * 4.0f);
    p.rotation = glm::quat(glm::vec3(Jitter() * 3.0f, Jitter() * 3.0f, Jitter() * 3.0f));
    p.scale = glm::vec3(0.11f + 0.03f * Jitter());
    // Cycles through the three colours, so ten leaves come out as four, three and three. The leaf
    // material is white, which lets these colours show.
    p.color = kGreens[static_cast<size_t>(i) % 3];
    p.gravity = 1.2f;
    p.drag = 1.5f;
    p.floor = at.y + 0.05f;
    p.life = 2.6f + 0.6f * std::abs(Jitter());
  }
}

void HuntEffects::Shake(float strength) {
  // Takes the stronger shake instead of adding them up: several hits in one frame do not build up,
  // and a hit of 0.06 does not cut short a kill's 0.22.
  shake_ = std::max(shake_, strength);
}

void HuntEffects::MoveCamera(float dt) {
  shake_time_ += dt;
  // Exponential decay over dt, so the fading does not depend on the frame rate. A shake of 0.22 is
  // down to about 0.11 after a tenth of a second and is cut to zero after about 0.8 seconds.
  shake_ *= std::exp(-7.0f * dt);
  if (shake_ < 1e-3f) shake_ = 0.0f;
  // The fading above runs even without a camera, so an old shake does not wait for one to appear.
  // At zero the offset is still written, which puts the view back in its place.
  if (!camera) return;
  // Two quick sways a little out of step, fading.
  camera->shake = shake_ * glm::vec3(std::sin(shake_time_ * 53.0f),
                                     std::sin(shake_time_ * 41.0f + 1.3f) * 0.8f, 0.0f);
}

void HuntEffects::WatchBlows(Body& body) {
  game::HuntedCreature* c = body.hunted.get();
  if (c == nullptr || c->life_image() == nullptr) return;
  const float life = c->life_image()->fill_amount();
  // Life that rises only moves the remembered value up, so the next blow is measured from there.
  // Once life has reached zero it can't fall further, so the kill plays once unless the bar is
  // refilled.
  if (life >= body.life) {
    body.life = life;
    return;
  }
  body.life = life;
  engine::Audio* audio = engine().services().audio;
  // Where the blow lands: on the creature's flank, towards the player.
  const glm::vec3 at = c->object().position() + glm::vec3(0.0f, body.size * 0.45f, 0.0f);
  glm::vec3 struck = at;
  if (engine::SceneObject* player = scene().FindWithTag("Player")) {
    const glm::vec3 from = player->position() + glm::vec3(0.0f, 1.0f, 0.0f);
    // About a third of the way from the flank to a point 1 unit above the player's feet: with 4
    // units between them, the sparks start 1.4 units out from the creature's middle.
    struck = glm::mix(at, from, 0.35f);
  }
  if (surroundings_ != nullptr) surroundings_->HoldAnimation(life > 0.0f ? hit_stop : kill_stop);
  if (life > 0.0f) {
    Sparks(struck, 14, {1.0f, 0.85f, 0.45f, 1.0f}, 5.0f);
    Shake(0.06f);
    if (audio != nullptr) audio->PlayOnceAt(engine::synth::Impact(), struck, 0.9f);
    return;
  }
  // The kill: a burst, dust thrown up round the body, and the ground shaking as it falls.
  Sparks(struck, 36, {1.0f, 0.7f, 0.3f, 1.0f}, 8.0f);
  const glm::vec3 feet = c->object().position();
  Dust(feet, 14, body.size * 0.8f);
  // Splash raises its ring by 0.04, so 0.02 below the feet puts it 0.02 above them.
  Splash(feet, feet.y - 0.02f, body.size * 1.2f, 0);
  Shake(0.22f);
  if (audio != nullptr) audio->PlayOnceAt(engine::synth::Slam(), feet, 1.0f);
}

void HuntEffects::WatchFeet(Body& body, float dt) {
  engine::SceneObject* o = body.object.get();
  if (o == nullptr || !o->active_in_hierarchy()) return;
  const glm::vec3 at = o->position();
  // The first sight only records the place; otherwise the way from the initial value would be
  // taken for a step.
  if (!body.placed) {
    body.placed = true;
    body.last = at;
    return;
  }
  const glm::vec2 moved(at.x - body.last.x, at.z - body.last.z);
  // Stored before the early returns below, so after a jump the next frame measures from the new
  // place.
  body.last = at;
  const float distance = glm::length(moved);
  const float speed = dt > 0.0f ? distance / dt : 0.0f;
  body.rustle_wait = std::max(0.0f, body.rustle_wait - dt);
  const bool dead = body.hunted && body.hunted->enemyDeath;
  if (dead || distance > 8.0f) return;  // a dead body, or one put somewhere else
  engine::Audio* audio = engine().services().audio;
  const OutdoorWorld::Lake* lake = surroundings_ ? surroundings_->LakeAt(at.x, at.z) : nullptr;
  const bool in_water = lake != nullptr;
  if (in_water != body.in_water && speed > 1.0f) {
    // Into the water, or out of it: a splash.
    const float surface = lake != nullptr ? lake->surface : at.y;
    Splash(at, surface, body.size, 12);
    if (audio != nullptr && Heard(at)) audio->PlayOnceAt(engine::synth::Splash(), at, 0.7f);
  }
  // Remembered even when the body was too slow to splash, so a body that wades in slowly does not
  // splash late when it speeds up.
  body.in_water = in_water;
  if (speed < 1.5f) return;
  body.travelled += distance;
  // A body of size 2 steps every 1.8 units, which is two steps a second at 3.6 units a second. The
  // lower limit keeps small bodies from stepping too often.
  const float stride = std::max(0.8f, body.size * 0.9f);
  if (body.travelled >= stride) {
    // Drops what went beyond the stride, so one frame makes at most one step.
    body.travelled = 0.0f;
    body.left_foot = !body.left_foot;
    const glm::vec3 forward = glm::vec3(moved.x, 0.0f, moved.y) / std::max(distance, 1e-4f);
    // Forward turned a quarter in the ground plane: facing +z gives +x, and the left foot takes
    // the negative side, 0.4 units out for a body of size 2.
    const glm::vec3 side = glm::vec3(forward.z, 0.0f, -forward.x);
    const glm::vec3 foot = at + side * ((body.left_foot ? -0.2f : 0.2f) * body.size);
    const float ground =
        surroundings_ && surroundings_->ground ? surroundings_->ground(foot.x, foot.z) : at.y;
    const glm::vec3 on_ground{foot.x, ground, foot.z};
    if (in_water) {
      // The lake is certainly there, since in_water is true only when one was found.
      Splash(on_ground, lake->surface, body.size * 0.6f, 4);
      if (audio != nullptr && body.left_foot && Heard(at)) {
        audio->PlayOnceAt(engine::synth::Splash(), at, 0.25f);
      }
    } else {
      if (speed > 5.0f) Dust(on_ground, 2, body.size * 0.5f);
      if (surroundings_ != nullptr && surroundings_->SoftGround(foot.x, foot.z)) {
        // The arguments are x before z because yaw is counted from +z: walking along +x gives 90
        // degrees.
        Footprint(on_ground, glm::degrees(std::atan2(forward.x, forward.z)), body.size * 0.5f);
      }
      if (audio != nullptr && Heard(at)) {
        audio->PlayOnceAt(engine::synth::Footstep(), on_ground, speed > 5.0f ? 0.35f : 0.2f);
      }
    }
  }
  if (!in_water && speed > 4.0f && body.rustle_wait <= 0.0f && surroundings_ != nullptr &&
      surroundings_->InWoods(at.x, at.z, 3.5f)) {
    // While a body keeps running through the woods, leaves fall once every 0.9 seconds at most,
    // not on each frame.
    body.rustle_wait = 0.9f;
    Leaves(at, 10);
    if (audio != nullptr && Heard(at)) audio->PlayOnceAt(engine::synth::Rustle(), at, 0.6f);
  }
}

void HuntEffects::OnFrame() {
  // Without the particle system from OnStarted there is nothing to spawn into.
  if (particles_ == nullptr) return;
  if (!searched_) {
    searched_ = true;
    FindBodies();
  }
  const float dt = engine().clock().delta();
  for (Body& body : bodies_) {
    WatchBlows(body);
    WatchFeet(body, dt);
  }
  // A bite on the player: red sparks on it, and the view jolts.
  if (game_ && game_->playerLife) {
    const float life = game_->playerLife->fill_amount();
    if (life < player_life_) {
      if (engine::SceneObject* player = scene().FindWithTag("Player")) {
        Sparks(player->position() + glm::vec3(0.0f, 1.2f, 0.0f), 16, {0.85f, 0.12f, 0.08f, 1.0f},
               4.0f);
      }
      Shake(0.16f);
      if (surroundings_ != nullptr) surroundings_->HoldAnimation(hit_stop);
    }
    // Follows the bar both ways, so refilled life becomes the new mark and each loss is shown
    // once.
    player_life_ = life;
  }
  // Comes last, so a shake raised by this frame's blows or bite reaches the camera in the same
  // frame.
  MoveCamera(dt);
}

}  // namespace scenes
