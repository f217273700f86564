/*
 * Ties one Bullet body to a scene object and to the colliders gathered beneath it. Join creates
 * the body and claims the colliders, Leave undoes both, and Rebuild replaces the compound shape
 * when the members change. A new shape or a switch between dynamic and kinematic takes the body
 * out of the world and adds it again under the same id. Around a step, PushPlacement carries the
 * object's placement to Bullet and PullPlacement brings the result back; both compare or record
 * written_position_ and written_rotation_, which tell a move by code from a simulated one.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

using bullet::MakeTransform;
using bullet::ToBt;
using bullet::ToGlm;

namespace {
// Bullet treats mass 0 as immovable, so set_mass keeps zero and negative input above it.
constexpr float kLightest = 0.001f;

// True means frozen and gives 0, so multiplying a velocity by the result drops that component:
// (true, false, false) gives (0, 1, 1).
btVector3 Factor(bool x, bool y, bool z) {
  return btVector3(x ? 0.0f : 1.0f, y ? 0.0f : 1.0f, z ? 0.0f : 1.0f);
}
}  // namespace

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
  Leave();
}

void RigidBody::OnEnabled() {
  Join();
}
void RigidBody::OnDisabled() {
  Leave();
}
void RigidBody::OnDestroyed() {
  Leave();
}

void RigidBody::Join() {
  if (live_) return;
  world_ = &scene().System<PhysicsWorld>();
  live_ = true;
  // Bullet needs some shape on the body, so this small sphere stands in until Rebuild finds
  // collider shapes.
  empty_shape_ = std::make_unique<btSphereShape>(0.01f);
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, empty_shape_.get());
  body_ = std::make_unique<btRigidBody>(info);
  // Restores velocities set before the body existed or saved by Leave. For a kinematic body
  // ApplyMassAndMode zeroes them again during Rebuild.
  body_->setLinearVelocity(ToBt(pending_velocity_));
  body_->setAngularVelocity(ToBt(pending_angular_velocity_));
  // Take over the colliders of this object and of descendants that have no body of their own.
  auto gather = [this](auto& self, SceneObject& o, bool top) -> void {
    // Returning here also skips everything below that object, so its colliders are left to the
    // nearer body.
    if (!top && o.Get<RigidBody>() != nullptr) return;
    for (const auto& b : o.behaviours()) {
      auto* c = dynamic_cast<Collider*>(b.get());
      if (c == nullptr || !c->live_ || c->body_ != nullptr || c->is_zone || !c->can_join_body()) {
        continue;
      }
      // The static form goes first, because the next line replaces the shape it may still be
      // using.
      c->LeaveStatic();
      c->shape_ = c->MakeShape(c->AbsoluteScale());
      c->body_ = this;
      members_.push_back(c);
    }
    for (size_t i = 0; i < o.child_count(); ++i) self(self, *o.child(i), false);
  };
  gather(gather, object(), true);
  world_->AddBody(this);
  // Runs once after the gathering, so the compound is built for all members together.
  Rebuild();
}

void RigidBody::Leave() {
  if (!live_) return;
  // Cleared first, so that a DetachCollider call during the teardown does not rebuild the body.
  live_ = false;
  // Must be read while body_ exists; a later Join starts from these values.
  pending_velocity_ = velocity();
  pending_angular_velocity_ = angular_velocity();
  RemoveFromWorld();
  world_->RemoveBody(this);
  if (id_ != 0) {
    id_ = 0;
  }
  // Emptying members_ before the loop keeps the iteration independent of changes to it while
  // colliders rejoin as static.
  std::vector<Collider*> members;
  members.swap(members_);
  for (Collider* c : members) {
    c->body_ = nullptr;
    c->shape_.reset();
    // Colliders that stay in play become static; those going out with the object just wait
    // for their own OnDisabled.
    if (c->live_ && c->is_active_and_enabled()) c->JoinAsStatic();
  }
  // The body goes before the shapes, since it points to one of them without owning it.
  body_.reset();
  compound_.reset();
  empty_shape_.reset();
}

// Needs a live body, because Rebuild dereferences body_.
void RigidBody::AttachCollider(Collider* collider) {
  collider->shape_ = collider->MakeShape(collider->AbsoluteScale());
  collider->body_ = this;
  members_.push_back(collider);
  Rebuild();
}

// The collider must keep its shape until this returns: the old compound points at it until Rebuild
// has replaced that compound.
void RigidBody::DetachCollider(Collider* collider) {
  std::erase(members_, collider);
  collider->body_ = nullptr;
  if (live_) Rebuild();
}

void RigidBody::Rebuild() {
  RemoveFromWorld();
  auto compound = std::make_unique<btCompoundShape>();
  const glm::vec3 origin = object().position();
  // The conjugate inverts a unit rotation and turns world offsets into local ones. With the object
  // at (10, 0, 0) turned 90 degrees about y, a collider at (12, 0, 0) becomes the child offset (0,
  // 0, 2).
  const glm::quat inverse = glm::conjugate(object().rotation());
  for (Collider* c : members_) {
    if (!c->shape_) continue;
    glm::vec3 position;
    glm::quat rotation;
    c->WorldPlacement(position, rotation);
    compound->addChildShape(MakeTransform(inverse * (position - origin), inverse * rotation),
                            c->shape_.get());
  }
  // The body is switched to the new shape while the old compound is still alive; the move into
  // compound_ then destroys the old one.
  body_->setCollisionShape(compound->getNumChildShapes() > 0
                               ? static_cast<btCollisionShape*>(compound.get())
                               : empty_shape_.get());
  compound_ = std::move(compound);
  AddToWorld();
}

void RigidBody::AddToWorld() {
  if (in_bullet_world_) return;
  // Comes before AddMember because Bullet looks at the static and kinematic flags when a body is
  // added.
  ApplyMassAndMode();
  const bool touches = compound_ && compound_->getNumChildShapes() > 0;
  const int layer_number = touches ? members_.front()->layer : 0;
  const int group = touches ? static_cast<int>(MaskOf(layer_number)) : 0;
  const int mask = touches ? static_cast<int>(world_->CollisionMaskOf(layer_number)) : 0;
  written_position_ = object().position();
  written_rotation_ = object().rotation();
  const btTransform placement = MakeTransform(written_position_, written_rotation_);
  body_->setWorldTransform(placement);
  // Bullet measures kinematic velocity from the interpolation transform, so setting both keeps the
  // body from entering with a false burst of speed.
  body_->setInterpolationWorldTransform(placement);
  // The id stays the same while the body is in play, so rebuilding it starts no new contacts.
  id_ = world_->AddMember(body_.get(), object(), group, mask, false, id_);
  // The flag stops Bullet from assigning world gravity but does not clear a value assigned
  // earlier.
  if (!use_gravity_) body_->setGravity(btVector3(0.0f, 0.0f, 0.0f));
  in_bullet_world_ = true;
}

void RigidBody::RemoveFromWorld() {
  if (!in_bullet_world_) return;
  world_->RemoveMember(id_);
  in_bullet_world_ = false;
}

void RigidBody::ApplyMassAndMode() {
  int flags = body_->getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (driven_by_object()) {
    // Mass 0 makes Bullet set its static flag; the next line overwrites the flags with the ones
    // computed above, leaving the body kinematic only.
    body_->setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body_->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body_->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body_->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    body_->getCollisionShape()->calculateLocalInertia(mass_, inertia);
    body_->setMassProps(mass_, inertia);
    body_->setCollisionFlags(flags);
    body_->updateInertiaTensor();
    // Forced, because setActivationState would not replace the DISABLE_DEACTIVATION left by a
    // kinematic or frozen spell.
    body_->forceActivationState(frozen_.any() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body_->activate(true);
  }
  int body_flags = body_->getFlags();
  if (use_gravity_) {
    body_flags &= ~BT_DISABLE_WORLD_GRAVITY;
  } else {
    body_flags |= BT_DISABLE_WORLD_GRAVITY;
  }
  body_->setFlags(body_flags);
  body_->setDamping(linear_damping_, angular_damping_);
  ApplyFreeze();
}

void RigidBody::ApplyFreeze() {
  const btVector3 linear = Factor(frozen_.position_x, frozen_.position_y, frozen_.position_z);
  const btVector3 angular = Factor(frozen_.rotation_x, frozen_.rotation_y, frozen_.rotation_z);
  body_->setLinearFactor(linear);
  body_->setAngularFactor(angular);
  // A driven body takes its velocity from its object's moves, so the factors are enough. Otherwise
  // existing motion is filtered: (3, -2, 0) with y frozen becomes (3, 0, 0).
  if (driven_by_object()) return;
  body_->setLinearVelocity(body_->getLinearVelocity() * linear);
  body_->setAngularVelocity(body_->getAngularVelocity() * angular);
  body_->forceActivationState(frozen_.any() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  body_->activate(true);
}

void RigidBody::set_mass(float kilograms) {
  mass_ = std::max(kilograms, kLightest);
  // A driven body keeps mass 0 in Bullet; mass_ is applied when it turns dynamic again.
  if (!live_ || driven_by_object()) return;
  btVector3 inertia(0.0f, 0.0f, 0.0f);
  body_->getCollisionShape()->calculateLocalInertia(mass_, inertia);
  body_->setMassProps(mass_, inertia);
  body_->updateInertiaTensor();
  body_->setLinearFactor(body_->getLinearFactor());  // refreshes the effective inverse mass
}

glm::vec3 RigidBody::velocity() const {
  return body_ ? ToGlm(body_->getLinearVelocity()) : pending_velocity_;
}

void RigidBody::set_velocity(const glm::vec3& velocity) {
  if (!body_) {
    pending_velocity_ = velocity;
    return;
  }
  if (driven_by_object()) return;
  body_->setLinearVelocity(ToBt(velocity) * body_->getLinearFactor());
  // Bullet does not wake a sleeping body when its velocity is set.
  body_->activate(true);
}

glm::vec3 RigidBody::angular_velocity() const {
  return body_ ? ToGlm(body_->getAngularVelocity()) : pending_angular_velocity_;
}

void RigidBody::set_angular_velocity(const glm::vec3& velocity) {
  if (!body_) {
    pending_angular_velocity_ = velocity;
    return;
  }
  if (driven_by_object()) return;
  body_->setAngularVelocity(ToBt(velocity) * body_->getAngularFactor());
  body_->activate(true);
}

// Unlike a velocity, an impulse given before the body exists is dropped, not stored.
void RigidBody::ApplyImpulse(const glm::vec3& impulse) {
  if (!body_ || driven_by_object()) return;
  body_->applyCentralImpulse(ToBt(impulse));
  body_->activate(true);
}

void RigidBody::set_use_gravity(bool on) {
  if (use_gravity_ == on) return;
  use_gravity_ = on;
  if (!body_) return;
  int flags = body_->getFlags();
  body_->setFlags(on ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY));
  // Bullet consults the flag when a body is added or world gravity changes, so the present gravity
  // is set here as well.
  body_->setGravity(on ? ToBt(world_->gravity()) : btVector3(0.0f, 0.0f, 0.0f));
  body_->activate(true);
}

void RigidBody::set_kinematic(bool on) {
  if (kinematic_ == on) return;
  const bool was_driven = driven_by_object();
  kinematic_ = on;
  // While an agent drives the body, changing the flag alone does not change the mode and needs no
  // re-adding.
  if (live_ && was_driven != driven_by_object()) {
    RemoveFromWorld();
    AddToWorld();
  }
}

void RigidBody::AddAgentDriver() {
  const bool was_driven = driven_by_object();
  ++agent_drivers_;
  if (live_ && !was_driven) {
    RemoveFromWorld();
    AddToWorld();
  }
}

void RigidBody::RemoveAgentDriver() {
  if (agent_drivers_ == 0) return;
  --agent_drivers_;
  // Reached with no drivers left and the flag off, so the body has just become dynamic. Surplus
  // calls stop at the zero check.
  if (live_ && !driven_by_object()) {
    RemoveFromWorld();
    AddToWorld();
  }
}

void RigidBody::set_damping(float linear, float angular) {
  linear_damping_ = std::clamp(linear, 0.0f, 1.0f);
  angular_damping_ = std::clamp(angular, 0.0f, 1.0f);
  if (body_) body_->setDamping(linear_damping_, angular_damping_);
}

void RigidBody::set_frozen(const FrozenAxes& axes) {
  frozen_ = axes;
  if (body_) ApplyFreeze();
}

void RigidBody::PushPlacement() {
  if (!in_bullet_world_) return;
  const SceneObject& o = object();
  const glm::vec3 position = o.position();
  const glm::quat rotation = o.rotation();
  if (driven_by_object()) {
    // Bullet derives the kinematic body's velocity from this move.
    body_->setWorldTransform(MakeTransform(position, rotation));
    return;
  }
  // The limits are 0.1 mm and about 0.16 degrees. The absolute value is needed because q and -q
  // are the same rotation.
  const bool moved = glm::distance(position, written_position_) > 1e-4f ||
                     std::abs(glm::dot(rotation, written_rotation_)) < 1.0f - 1e-6f;
  if (!moved) return;
  const btTransform placement = MakeTransform(position, rotation);
  body_->setWorldTransform(placement);
  body_->setInterpolationWorldTransform(placement);
  body_->activate(true);
  // Refreshes the broadphase bounds now, so a query made before the next step finds the body in
  // its new place.
  world_->bullet_world().updateSingleAabb(body_.get());
  written_position_ = position;
  written_rotation_ = rotation;
}

void RigidBody::PullPlacement() {
  if (!in_bullet_world_ || driven_by_object() || !body_->isActive()) return;
  const btTransform& placement = body_->getWorldTransform();
  SceneObject& o = object();
  o.set_position(ToGlm(placement.getOrigin()));
  o.set_rotation(glm::normalize(ToGlm(placement.getRotation())));
  // Read back from the object, not from Bullet, so rounding in the setters is not taken for a move
  // by code in PushPlacement.
  written_position_ = o.position();
  written_rotation_ = o.rotation();
}

}  // namespace engine
