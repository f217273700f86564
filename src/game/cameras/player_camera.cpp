#include "game/cameras/player_camera.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"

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

}  // namespace

glm::vec3 PlayerCamera::WantedPosition() const {
  const float z = followBehind ? -distance : distance;
  return target->TransformPoint(glm::vec3(0.0f, height, z));
}

void PlayerCamera::OnLateFrame() {
  if (!target) return;
  engine::SceneObject& self = object();
  const float dt = engine().clock().delta();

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
    offset_ = t >= 1.0f ? wanted_offset : glm::mix(offset_, wanted_offset, t);
    position = at + offset_;
  } else {
    // At a factor of 1 the camera lands on the wanted point exactly, with no rounding left.
    position = t >= 1.0f ? wanted : glm::mix(self.position(), wanted, t);
  }
  self.set_position(position);

  const glm::vec3 look_at = target->position() + position_shift_;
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
