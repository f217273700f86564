#include "game/cameras/player_camera.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"
#include "game/creatures/hunted_creature.h"
#include "game/player/player_state.h"

namespace game {

namespace {

constexpr float kNearestObstruction = 3.0f;
constexpr float kNearestTarget = 1.5f;
constexpr float kFarthestTarget = 4.5f;

// A tree or a rock is made of parts: every renderer of the object and its children.
void SetDrawing(engine::SceneObject& object, engine::MeshRenderer::Shadows mode) {
  if (auto* renderer = object.Get<engine::MeshRenderer>()) renderer->shadows = mode;
  for (size_t i = 0; i < object.child_count(); ++i) SetDrawing(*object.child(i), mode);
}

// A stick pushed less than this is at rest; turned further than this in one step it is a new
// push, read in the view as it is then.
constexpr float kStickAtRest = 0.05f;
constexpr float kNewPushDegrees = 40.0f;
// A creature nearer the character than this (flat) gives no heading to turn to.
constexpr float kNearestHeading = 2.5f;
// A creature this near the character is fought even before it chases.
constexpr float kCloseQuarters = 8.0f;
// A creature's middle, above its feet, and how far from the character towards it the camera
// aims while they fight.
constexpr float kCreatureMiddle = 1.0f;
constexpr float kFoughtAimShare = 0.4f;

float HeadingOf(glm::vec2 v) {
  return glm::degrees(std::atan2(v.x, v.y));
}

// From -180 to 180.
float WrapDegrees(float degrees) {
  return std::remainder(degrees, 360.0f);
}

glm::vec2 Turn(glm::vec2 stick, float yaw_degrees) {
  const float y = glm::radians(yaw_degrees);
  const float c = std::cos(y);
  const float s = std::sin(y);
  return {stick.x * c + stick.y * s, -stick.x * s + stick.y * c};
}

glm::vec2 Flat(const glm::vec3& v) {
  return {v.x, v.z};
}

}  // namespace

glm::vec3 PlayerCamera::WantedPosition() const {
  const float z = followBehind ? -distance : distance;
  const glm::vec3 wanted = target->TransformPoint(glm::vec3(0.0f, height, z));
  if (!look_along_travel || !yaw_set_) return wanted;
  // The same place, turned about the target from its own heading to the camera's.
  const float own = HeadingOf(Flat(target->forward()));
  const glm::quat turn = glm::angleAxis(glm::radians(view_yaw_ - own), engine::kWorldUp);
  return target->position() + turn * (wanted - target->position());
}

void PlayerCamera::OnStarted() {
  if (target) {
    view_yaw_ = HeadingOf(Flat(target->forward()));
    control_yaw_ = view_yaw_;
    yaw_set_ = true;
  }
}

void PlayerCamera::OrbitBy(float degrees) {
  view_yaw_ = WrapDegrees(view_yaw_ + degrees);
  // The stick follows the view the player turned.
  control_yaw_ = WrapDegrees(control_yaw_ + degrees);
  hold_until_ = engine().clock().unscaled_time() + orbit_hold_seconds;
}

glm::vec2 PlayerCamera::StickToWorld(glm::vec2 stick) {
  if (!look_along_travel) return stick;
  const float length = glm::length(stick);
  if (length < kStickAtRest) {
    stick_held_ = false;
    return Turn(stick, view_yaw_);
  }
  const glm::vec2 way = stick / length;
  if (!stick_held_ || glm::dot(way, last_stick_) < std::cos(glm::radians(kNewPushDegrees))) {
    control_yaw_ = view_yaw_;
  }
  stick_held_ = true;
  last_stick_ = way;
  return Turn(stick, control_yaw_);
}

engine::SceneObject* PlayerCamera::FindFought(const glm::vec3& at) {
  if (!creatures_found_) {
    // The level's creatures are all out once play begins.
    for (HuntedCreature* c : scene().FindAll<HuntedCreature>())
      creatures_.emplace_back(&c->object());
    creatures_found_ = true;
  }
  const glm::vec2 travel = has_last_at_ ? Flat(at - last_at_) : glm::vec2(0.0f);
  engine::SceneObject* best = nullptr;
  float best_distance = fight_radius;
  for (const engine::Ref<engine::SceneObject>& ref : creatures_) {
    engine::SceneObject* o = ref.get();
    if (o == nullptr || !o->active_in_hierarchy()) continue;
    const HuntedCreature* c = o->Get<HuntedCreature>();
    if (c == nullptr || c->enemyDeath) continue;
    const glm::vec2 to = Flat(o->position() - at);
    const float d = glm::length(to);
    if (d >= best_distance) continue;
    const std::optional<size_t> i = SelectedCharacter(c->Player1.size());
    const bool chasing = i && c->Player1[*i];
    if (!chasing && d >= kCloseQuarters) continue;
    // Running away from it, the player wants to see ahead, not the creature behind.
    const float moved = glm::length(travel);
    if (moved > 1e-3f && d > 1e-3f && glm::dot(travel / moved, to / d) < -0.3f) continue;
    best = o;
    best_distance = d;
  }
  return best;
}

void PlayerCamera::TurnView(float dt, const glm::vec3& at) {
  if (const engine::Input* input = engine().services().input) {
    const float degrees =
        input->look_drag().x * drag_degrees + input->look_axes().x * stick_degrees * dt;
    if (degrees != 0.0f) OrbitBy(degrees);
  }
  fought_ = FindFought(at);
  const glm::vec2 travel = has_last_at_ && dt > 0.0f ? Flat(at - last_at_) / dt : glm::vec2(0.0f);
  last_at_ = at;
  has_last_at_ = true;
  if (engine().clock().unscaled_time() < hold_until_) return;
  float wanted = view_yaw_;
  float rate = 0.0f;
  if (engine::SceneObject* creature = fought_.get()) {
    const glm::vec2 to = Flat(creature->position() - at);
    if (glm::length(to) < kNearestHeading) return;
    wanted = HeadingOf(to);
    rate = fight_turn_rate;
  } else if (glm::length(travel) >= least_travel_speed) {
    wanted = HeadingOf(travel);
    rate = turn_rate;
  } else {
    return;
  }
  const float share = 1.0f - std::exp(-rate * dt);
  view_yaw_ = WrapDegrees(view_yaw_ + WrapDegrees(wanted - view_yaw_) * share);
}

glm::vec3 PlayerCamera::AimPoint(const glm::vec3& at) const {
  const float y = glm::radians(view_yaw_);
  glm::vec3 aim = at + glm::vec3(0.0f, aim_height, 0.0f) +
                  glm::vec3(std::sin(y), 0.0f, std::cos(y)) * look_ahead;
  if (const engine::SceneObject* creature = fought_.get()) {
    aim = glm::mix(at + glm::vec3(0.0f, aim_height, 0.0f),
                   creature->position() + glm::vec3(0.0f, kCreatureMiddle, 0.0f), kFoughtAimShare);
  }
  return aim;
}

void PlayerCamera::OnLateFrame() {
  if (!target) return;
  engine::SceneObject& self = object();
  const float dt = engine().clock().delta();
  if (look_along_travel) {
    if (!yaw_set_) OnStarted();
    const glm::vec3 drawn = follow_drawn_model && target->child_count() > 0
                                ? target->child(0)->position()
                                : target->position();
    TurnView(dt, drawn);
  }

  const glm::vec3 wanted = WantedPosition();
  const float t = std::clamp(dt * damping, 0.0f, 1.0f);
  glm::vec3 position;
  if (carry_with_target) {
    glm::vec3 at = target->position();
    if (follow_drawn_model && target->child_count() > 0) {
      // The wanted point moves with the drawn model, by the same offset from it.
      const glm::vec3 model = target->child(0)->position();
      position_shift_ = model - at;
      at = model;
    } else {
      position_shift_ = glm::vec3(0.0f);
    }
    if (!carrying_) offset_ = self.position() - at;
    carrying_ = true;
    const glm::vec3 wanted_offset = wanted + position_shift_ - at;
    if (t >= 1.0f) {
      offset_ = wanted_offset;
    } else if (look_along_travel) {
      // Swinging round, the camera keeps its distance: the way eases and the length eases,
      // instead of cutting across the circle.
      const glm::vec3 way = glm::mix(offset_, wanted_offset, t);
      const float length = glm::mix(glm::length(offset_), glm::length(wanted_offset), t);
      offset_ = glm::length(way) > 1e-4f ? glm::normalize(way) * length : wanted_offset;
    } else {
      offset_ = glm::mix(offset_, wanted_offset, t);
    }
    position = at + offset_;
  } else {
    // At a factor of 1 the camera lands on the wanted point exactly, with no rounding left.
    position = t >= 1.0f ? wanted : glm::mix(self.position(), wanted, t);
  }
  self.set_position(position);

  const glm::vec3 look_at = look_along_travel ? AimPoint(target->position() + position_shift_)
                                              : target->position() + position_shift_;
  const glm::vec3 up = target->up();
  if (smoothRotation) {
    const glm::vec3 direction = look_at - position;
    if (glm::length(direction) < 1e-6f) return;
    const glm::quat wanted_rotation = engine::LookRotation(direction, up);
    const float r = std::clamp(dt * rotationDamping, 0.0f, 1.0f);
    self.set_rotation(glm::normalize(glm::slerp(self.rotation(), wanted_rotation, r)));
  } else {
    self.LookAt(look_at, up);
  }
  if (keep_view_clear) {
    ViewObstructed();
    // A pull-in or back-off moves the camera off its place by the target: carry that along.
    if (carry_with_target) offset_ = self.position() - target->position() - position_shift_;
  }
}

void PlayerCamera::ViewObstructed() {
  if (!target) return;
  engine::SceneObject& self = object();
  const float dt = engine().clock().delta();
  const glm::vec3 camera = self.position();
  const glm::vec3 target_position = target->position();

  const auto hit = scene().System<engine::PhysicsWorld>().Raycast(
      camera, target_position - camera, obstruction_ray, obstruction_layers);
  if (!hit) return;
  // The ground itself is never put out of sight.
  if (hit->object->Get<engine::TerrainCollider>() != nullptr) return;

  if (!hit->object->CompareTag("Player")) {
    if (Obstruction && Obstruction.get() != hit->object) {
      SetDrawing(*Obstruction, engine::MeshRenderer::Shadows::kOn);
    }
    Obstruction = hit->object;
    SetDrawing(*Obstruction, engine::MeshRenderer::Shadows::kShadowsOnly);
    if (glm::distance(Obstruction->position(), camera) >= kNearestObstruction &&
        glm::distance(camera, target_position) >= kNearestTarget) {
      self.set_position(camera + self.forward() * (zoomSpeed * dt));
    }
  } else {
    if (Obstruction) SetDrawing(*Obstruction, engine::MeshRenderer::Shadows::kOn);
    if (glm::distance(camera, target_position) < kFarthestTarget) {
      self.set_position(camera - self.forward() * (zoomSpeed * dt));
    }
  }
}

}  // namespace game
