#include "scenes/models/model_poser.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/skeleton_math.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/camera_sight.h"
#include "engine/render/mesh_renderer.h"
#include "game/creatures/creature_body.h"
#include "game/creatures/hunted_creature.h"
#include "scenes/effects/surroundings.h"

namespace scenes {

namespace {

constexpr float kTau = 6.2831853f;

glm::quat AboutX(float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
}
glm::quat AboutY(float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}
glm::quat AboutZ(float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}

bool AnyTrue(const engine::Animator& a, const char* word) {
  for (const auto& [name, value] : a.bools()) {
    if (value && name.find(word) != std::string::npos) return true;
  }
  return false;
}

float Eased(float t) {
  return t * t * (3.0f - 2.0f * t);
}

// How far (world units) a body's shadow may fall beyond it into a camera's view.
constexpr float kShadowReach = 4.0f;

// How far (world units) a fallen body's box keeps from the player's middle: the player's own
// girth, and the legs, which splay past the resting body's box as it dies.
constexpr float kPlayerClearance = 0.9f;

float YawOf(glm::vec3 forward) {
  return glm::degrees(std::atan2(forward.x, forward.z));
}

}  // namespace

CreaturePoser::Pose CreaturePoser::PoseFromParameters(const engine::Animator& a) {
  if (a.GetBool("isDeath")) return Pose::kDeath;
  const bool attack = AnyTrue(a, "Attack");
  const bool run = AnyTrue(a, "Run");
  if (attack && (run || a.GetBool("isRunAttack"))) return Pose::kRunAttack;
  if (attack || AnyTrue(a, "Bite")) return Pose::kAttack;
  if (AnyTrue(a, "Swim")) return Pose::kSwim;
  if (AnyTrue(a, "Fly")) return Pose::kFly;
  if (run || AnyTrue(a, "Jump") || AnyTrue(a, "Gallop")) return Pose::kRun;
  if (AnyTrue(a, "Walk") || AnyTrue(a, "Creep")) return Pose::kWalk;
  if (AnyTrue(a, "Roar")) return Pose::kRoar;
  if (AnyTrue(a, "Drink")) return Pose::kDrink;
  if (AnyTrue(a, "Mastticate") || AnyTrue(a, "Chew")) return Pose::kChew;
  if (AnyTrue(a, "Eat") || AnyTrue(a, "Graz")) return Pose::kEat;
  return Pose::kIdle;
}

void CreaturePoser::OnStarted() {
  animator_ = object().Get<engine::Animator>();
  if (animator_ == nullptr && object().parent() != nullptr) {
    animator_ = object().parent()->Get<engine::Animator>();
  }
  surroundings_ = scene().FindSystem<Surroundings>();
  skin_ = object().Get<engine::MeshRenderer>();
  if (skin_ != nullptr) {
    skin_colour_ = skin_->material.color;
    skin_emission_ = skin_->material.emission;
    if (skin_->mesh) {
      // The body at rest, with room for a pose's reach, a fall onto its side and the shadow it
      // throws.
      const glm::vec3 scale = object().lossy_scale();
      const float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
      sight_radius_ = skin_->mesh->bounding_radius() * largest * 1.5f + kShadowReach;
      sight_ = &scene().System<engine::CameraSight>();
      rest_min_ = skin_->mesh->bounds_min;
      rest_max_ = skin_->mesh->bounds_max;
    }
  }
  auto add = [this](engine::SceneObject* joint) {
    if (joint == nullptr) return;
    joints_.push_back(joint);
    rest_.push_back(joint->local().rotation);
  };
  add(rig.body);
  add(rig.neck);
  add(rig.head);
  add(rig.jaw);
  tail_first_ = joints_.size();
  for (auto* p : rig.tail) add(p);
  legs_first_ = joints_.size();
  for (auto* p : rig.legs) add(p);
  knees_first_ = joints_.size();
  for (auto* p : rig.knees) add(p);
  arms_first_ = joints_.size();
  for (auto* p : rig.arms) add(p);
  wings_first_ = joints_.size();
  for (auto* p : rig.wings) add(p);
  for (auto* p : rig.feet) add(p);  // reset every frame, turned by the feet's placing
  from_.resize(joints_.size());
  to_.resize(joints_.size());
  blended_.resize(joints_.size());
  for (engine::SceneObject* knee : rig.knees) {
    knee_sign_.push_back(knee->local().position.z >= 0.0f ? 1.0f : -1.0f);
  }
  if (rig.root != nullptr) {
    root_rest_position_ = rig.root->local().position;
    root_rest_rotation_ = rig.root->local().rotation;
  }
  if (!rig.legs.empty()) {
    hip_height_ = std::max(rig.legs.front()->local().position.y, 0.05f);
    body_width_ = std::max(std::abs(rig.legs.front()->local().position.x) / 0.7f, 0.1f);
  }
  if (rig.body != nullptr) body_height_ = std::max(rig.body->local().position.y, 0.1f);
  if (object().parent() != nullptr) {
    body_ = object().parent()->Get<game::CreatureBody>();
    hunted_ = object().parent()->Get<game::HuntedCreature>();
  }
  // A gait cycle covers about two and a half hip heights of ground.
  if (!rig.legs.empty()) {
    const float hip = rig.legs.front()->position().y - object().position().y;
    if (hip > 0.05f) stride_length_ = 2.5f * hip;
  }
  last_yaw_ = YawOf(object().forward());
}

void CreaturePoser::UpdateGait(float dt) {
  float stride = 0.0f;  // leg swing amplitude in degrees
  float rate = 0.0f;
  switch (pose_) {
    case Pose::kWalk:
      stride = 22.0f;
      rate = stride_rate;
      break;
    case Pose::kSwim:
      stride = 30.0f;
      rate = stride_rate * 0.8f;
      break;
    case Pose::kRun:
    case Pose::kRunAttack:
      stride = 38.0f;
      rate = stride_rate * 2.0f;
      break;
    default:
      break;
  }
  // The legs keep to the ground: the gait's rate follows how fast the body really goes (a
  // walk on the spot keeps its own rate).
  const glm::vec3 at = object().position();
  const float frame = engine().clock().delta();
  if (has_last_position_ && frame > 0.0f) {
    const float moved = glm::length(glm::vec2(at.x - last_position_.x, at.z - last_position_.z));
    const float k = std::min(1.0f, frame * 10.0f);
    ground_speed_ += (moved / frame - ground_speed_) * k;
  }
  last_position_ = at;
  has_last_position_ = true;
  if (rate > 0.0f && ground_speed_ > 0.3f) {
    rate = ground_speed_ / stride_length_;
    stride = std::min(stride * (0.6f + 0.1f * rate), 45.0f);
  }
  stride_ = stride;
  phase_ = std::fmod(phase_ + dt * (rate > 0 ? rate : 0.4f), 1.0f);
  slow_phase_ = std::fmod(slow_phase_ + dt * 0.3f, 1.0f);
  const bool attacking = pose_ == Pose::kAttack || pose_ == Pose::kRunAttack;
  attack_phase_ = attacking ? std::fmod(attack_phase_ + dt * 2.5f, 1.0f) : 0.0f;
  const bool airborne =
      pose_ == Pose::kFly || (body_ != nullptr && body_->height_above_ground() > 0.3f);
  wing_phase_ = std::fmod(wing_phase_ + dt * (airborne ? 2.2f : 0.6f), 1.0f);
}

// The poses of a creature standing still, busy with its head: grazing, drinking, chewing,
// roaring.
void CreaturePoser::HeadPose(Pose pose, size_t legs, float breath, Angles& a) const {
  switch (pose) {
    case Pose::kEat:
      a.head = 35.0f + 8.0f * std::sin(phase_ * kTau * 3.0f);
      a.neck = 20.0f;
      a.jaw = 12.0f * std::max(0.0f, std::sin(phase_ * kTau * 3.0f));
      for (float& k : a.knees) k = 10.0f;
      break;
    case Pose::kDrink:
      // Further down than grazing, the front legs bent, lapping.
      a.head = 50.0f + 3.0f * std::sin(phase_ * kTau * 4.0f);
      a.neck = 40.0f;
      a.jaw = 5.0f * std::max(0.0f, std::sin(phase_ * kTau * 4.0f));
      for (size_t i = 0; i < legs; ++i) a.knees[i] = i < 2 && legs == 4 ? 22.0f : 10.0f;
      break;
    case Pose::kChew:
      // Standing, the head a little raised, the jaw grinding.
      a.head = -6.0f + 2.0f * breath;
      a.jaw = 4.0f + 9.0f * std::max(0.0f, std::sin(phase_ * kTau * 2.5f));
      break;
    case Pose::kRoar:
      a.head = -25.0f + 3.0f * breath;
      a.neck = -10.0f;
      a.jaw = 30.0f;
      break;
    default:
      break;
  }
}

CreaturePoser::Angles CreaturePoser::Evaluate(Pose pose) const {
  Angles a;
  const float s = std::sin(phase_ * kTau);
  const float breath = std::sin(slow_phase_ * kTau);
  const size_t legs = std::min<size_t>(rig.legs.size(), 4);
  auto gait = [&](float stride, float lift) {
    for (size_t i = 0; i < legs; ++i) {
      // Diagonal pairs move together on four legs; two legs alternate.
      const bool odd = legs == 4 ? (i == 1 || i == 2) : (i % 2 == 1);
      const float at = phase_ * kTau + (odd ? 3.14159265f : 0.0f);
      a.legs[i] = std::sin(at) * stride;
      // The foot lifts as the leg swings forward.
      a.knees[i] = 4.0f + std::max(0.0f, -std::cos(at)) * lift;
    }
  };
  for (float& k : a.knees) k = 4.0f;
  a.tail_sway = 6.0f * std::sin(phase_ * kTau + 1.0f);
  a.head = 3.0f * breath;
  a.body_pitch = breath;
  a.jaw = 2.0f + 2.0f * breath;
  for (size_t i = 0; i < rig.arms.size() && i < 2; ++i) a.arms[i] = (i % 2 ? 6.0f : -6.0f) * s;
  const bool airborne =
      pose == Pose::kFly || (body_ != nullptr && body_->height_above_ground() > 0.3f);
  const bool attacking = pose == Pose::kAttack || pose == Pose::kRunAttack;
  switch (pose) {
    case Pose::kIdle:
      break;
    case Pose::kWalk:
      gait(stride_, stride_ * 1.1f);
      a.head = 4.0f * std::sin(phase_ * kTau * 2.0f);
      a.tail_sway = 10.0f * std::sin(phase_ * kTau + 1.0f);
      a.rise = 0.02f * hip_height_ * std::abs(s);
      break;
    case Pose::kRun:
    case Pose::kRunAttack:
      gait(stride_, stride_ * 1.4f);
      a.head = 4.0f * std::sin(phase_ * kTau * 2.0f);
      a.tail_sway = 12.0f * std::sin(phase_ * kTau + 1.0f);
      a.tail_lift = 8.0f;
      a.body_pitch = 5.0f + 2.0f * std::sin(phase_ * kTau * 2.0f);
      a.rise = 0.05f * hip_height_ * std::abs(std::sin(phase_ * kTau));
      break;
    case Pose::kEat:
    case Pose::kDrink:
    case Pose::kChew:
    case Pose::kRoar:
      HeadPose(pose, legs, breath, a);
      break;
    case Pose::kSwim:
      gait(stride_, 20.0f);
      a.tail_sway = 20.0f * std::sin(phase_ * kTau);
      a.head = -8.0f;
      break;
    case Pose::kFly:
      for (size_t i = 0; i < legs; ++i) {
        a.legs[i] = 35.0f;
        a.knees[i] = 60.0f;
      }
      a.tail_lift = 5.0f;
      break;
    case Pose::kDeath:
      for (size_t i = 0; i < legs; ++i) {
        a.legs[i] = i % 2 == 0 ? 12.0f : -8.0f;
        a.knees[i] = 30.0f;
      }
      a.head = -12.0f;
      a.neck = -8.0f;
      a.jaw = 22.0f;
      a.tail_sway = 0.0f;
      a.body_pitch = 0.0f;
      break;
    case Pose::kAttack:
      for (size_t i = 0; i < legs; ++i) {
        a.legs[i] = i < 2 ? -8.0f : 6.0f;  // braced
        a.knees[i] = 14.0f;
      }
      break;
  }
  if (attacking) {
    // The jaw opens and snaps shut through an attack; the head lunges forward and down. A
    // creature striking at its target gapes as it draws back and snaps shut as the lunge
    // lands, the head thrust forward with it.
    float bite = std::max(0.0f, std::sin(attack_phase_ * kTau));
    const bool striking = body_ != nullptr && body_->striking();
    if (striking) bite = game::StrikeOffset(body_->strike_phase());
    a.jaw = bite * 35.0f;
    a.head += striking ? 22.0f * (1.0f - bite) - 12.0f * bite : 18.0f * bite;
    for (size_t i = 0; i < rig.arms.size() && i < 2; ++i) {
      const float wave = 35.0f * std::sin(attack_phase_ * kTau);
      a.arms[i] = i % 2 ? wave : -wave;
    }
  }
  // Wings beat in flight (or whenever the flyer is off the ground), spread to balance in a
  // strike, and lie folded along the body at rest.
  for (size_t i = 0; i < rig.wings.size() && i < 2; ++i) {
    float lift = 70.0f;
    if (airborne) {
      lift = 35.0f * std::sin(wing_phase_ * kTau);
    } else if (attacking) {
      lift = 15.0f + 10.0f * std::sin(wing_phase_ * kTau);
    } else if (pose == Pose::kDeath) {
      lift = 5.0f;
    }
    a.wings[i] = lift;
  }
  return a;
}

void CreaturePoser::ToRotations(const Angles& a, std::vector<glm::quat>& out) const {
  size_t j = 0;
  auto set = [&](engine::SceneObject* joint, const glm::quat& turn) {
    if (joint == nullptr) return;
    out[j] = rest_[j] * turn;
    ++j;
  };
  set(rig.body, AboutX(a.body_pitch));
  set(rig.neck, AboutX(a.neck));
  set(rig.head, AboutX(a.head - a.neck * 0.5f));
  set(rig.jaw, AboutX(a.jaw));
  const float tail_count = static_cast<float>(std::max<size_t>(rig.tail.size(), 1));
  for (size_t i = 0; i < rig.tail.size(); ++i) {
    set(rig.tail[i],
        AboutY(a.tail_sway / static_cast<float>(i + 1)) * AboutX(a.tail_lift / tail_count));
  }
  for (size_t i = 0; i < rig.legs.size(); ++i) set(rig.legs[i], AboutX(i < 4 ? a.legs[i] : 0.0f));
  for (size_t i = 0; i < rig.knees.size(); ++i) {
    set(rig.knees[i], AboutX(i < 4 ? knee_sign_[i] * a.knees[i] : 0.0f));
  }
  for (size_t i = 0; i < rig.arms.size(); ++i) set(rig.arms[i], AboutX(i < 2 ? a.arms[i] : 0.0f));
  for (size_t i = 0; i < rig.wings.size(); ++i) {
    const float side = i == 0 ? 1.0f : -1.0f;  // the left wing turns about -z to rise
    set(rig.wings[i], AboutZ(side * (i < 2 ? a.wings[i] : 0.0f)));
  }
  for (engine::SceneObject* foot : rig.feet) set(foot, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void CreaturePoser::FollowTurn(float dt) {
  // How fast the creature turns, smoothed: the neck leads into a turn, and the tail swings
  // out behind it, each joint a little later than the one before.
  const float yaw = YawOf(object().forward());
  float turned = yaw - last_yaw_;
  if (turned > 180.0f) turned -= 360.0f;
  if (turned < -180.0f) turned += 360.0f;
  last_yaw_ = yaw;
  if (dt > 0.0f) {
    const float rate = std::clamp(turned / dt, -400.0f, 400.0f);
    turn_ += (rate - turn_) * std::min(1.0f, dt * 6.0f);
  }
  if (death_ > 0.0f) turn_ *= 1.0f - death_;
  for (size_t i = 0; i < rig.tail.size() && i < 8; ++i) {
    const float wanted = -turn_ * 0.06f * (1.0f + 0.4f * static_cast<float>(i));
    const float follow = std::max(2.0f, 9.0f - 2.0f * static_cast<float>(i));
    tail_follow_[i] += (wanted - tail_follow_[i]) * std::min(1.0f, dt * follow);
  }
}

void CreaturePoser::FollowThrough() {
  for (size_t i = 0; i < rig.tail.size() && i < 8; ++i) {
    const float sway = std::clamp(tail_follow_[i], -25.0f, 25.0f);
    rig.tail[i]->local().rotation = rig.tail[i]->local().rotation * AboutY(sway);
  }
  const float lead = std::clamp(turn_ * 0.05f, -18.0f, 18.0f);
  if (rig.neck) rig.neck->local().rotation = rig.neck->local().rotation * AboutY(lead);
  if (rig.head) rig.head->local().rotation = rig.head->local().rotation * AboutY(lead * 0.6f);
}

void CreaturePoser::PlaceFeet() {
  const bool airborne =
      pose_ == Pose::kFly || (body_ != nullptr && body_->height_above_ground() > 0.3f);
  const bool grounded = surroundings_ != nullptr && surroundings_->ground != nullptr && !airborne &&
                        pose_ != Pose::kSwim && death_ <= 0.0f &&
                        rig.legs.size() == rig.knees.size() && rig.knees.size() == rig.feet.size();
  float lowest = 0.0f;
  if (grounded) {
    const auto ground = surroundings_->ground;
    const glm::vec3 origin =
        object().parent() != nullptr ? object().parent()->position() : object().position();
    const float base = ground(origin.x, origin.z);
    const glm::vec3 side = object().right();
    for (size_t i = 0; i < rig.legs.size(); ++i) {
      engine::SceneObject& hip = *rig.legs[i];
      engine::SceneObject& knee = *rig.knees[i];
      engine::SceneObject& ankle = *rig.feet[i];
      const glm::vec3 foot_at = ankle.position();
      const float offset = ground(foot_at.x, foot_at.z) - base;
      lowest = std::min(lowest, offset);
      if (std::abs(offset + pelvis_drop_) < 1e-3f) continue;
      const glm::quat hip_world = hip.rotation();
      const glm::quat knee_world = knee.rotation();
      const glm::quat ankle_world = ankle.rotation();
      const engine::TwoBoneIkSolution ik = engine::SolveTwoBoneIk(
          hip.position(), knee.position(), foot_at,
          foot_at + glm::vec3(0.0f, offset + pelvis_drop_, 0.0f), -knee_sign_[i] * side);
      // The same turns as local rotations: the hip's about itself, the knee's after it, and
      // the ankle keeps the foot as it was (flat, forward).
      hip.local().rotation =
          hip.local().rotation * glm::inverse(hip_world) * ik.root_turn * hip_world;
      knee.local().rotation =
          knee.local().rotation * glm::inverse(knee_world) * ik.middle_turn * knee_world;
      const glm::quat knee_now = ik.root_turn * ik.middle_turn * knee_world;
      ankle.local().rotation = glm::inverse(knee_now) * ankle_world;
    }
  }
  // The body sinks as far as a foot downhill needs (within reason), so the leg reaches it.
  const float scale = std::max(object().lossy_scale().y, 1e-3f);
  const float wanted = std::clamp(-lowest, 0.0f, 0.35f * hip_height_ * scale);
  pelvis_drop_ += (wanted - pelvis_drop_) * std::min(1.0f, engine().clock().delta() * 10.0f);
}

CreaturePoser::Footprint CreaturePoser::LyingFootprint(float lying_x) const {
  // The rest mesh's box turned onto its side about the root and moved to where it comes to
  // lie, in the model's own units (the slope's tilt left out: it is small).
  const glm::vec3 lying{lying_x + fall_side_ * body_height_, 0.9f * body_width_, 0.0f};
  const glm::quat turned = root_rest_rotation_ * AboutZ(fall_side_ * 90.0f);
  const glm::quat to_root = glm::inverse(root_rest_rotation_);
  Footprint f{glm::vec3(1e9f), glm::vec3(-1e9f)};
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 p{corner & 1 ? rest_max_.x : rest_min_.x,
                      corner & 2 ? rest_max_.y : rest_min_.y,
                      corner & 4 ? rest_max_.z : rest_min_.z};
    const glm::vec3 at =
        root_rest_position_ + lying + turned * (to_root * (p - root_rest_position_));
    f.min = glm::min(f.min, at);
    f.max = glm::max(f.max, at);
  }
  return f;
}

void CreaturePoser::FallAwayFromThePlayer() {
  // Away from the player: it falls to the side the player is not on, and where its body would
  // come down on the player (within the player's girth) it is knocked further over, clear of
  // it.
  fall_side_ = 1.0f;
  lying_x_ = -0.45f * body_height_;
  engine::SceneObject* player = scene().FindWithTag("Player");
  if (player == nullptr) return;
  const glm::vec3 at = object().InverseTransformPoint(player->position());
  if (at.x < 0.0f) fall_side_ = -1.0f;
  lying_x_ *= fall_side_;
  const float scale = std::max(object().lossy_scale().x, 1e-3f);
  const float clearance = kPlayerClearance / scale;
  const Footprint f = LyingFootprint(lying_x_);
  if (at.z < f.min.z - clearance || at.z > f.max.z + clearance) return;  // ahead or behind
  if (fall_side_ > 0.0f) {
    lying_x_ -= std::max(0.0f, f.max.x + clearance - at.x);
  } else {
    lying_x_ += std::max(0.0f, at.x - (f.min.x - clearance));
  }
}

void CreaturePoser::ShoveAsideFromThePlayer() {
  // A player who walks into a carcass shoulders it aside, as it does a living body: it slides
  // over the ground out of the player's way, along whichever of its sides or ends the player
  // reached into least, so the player never stands inside it.
  engine::SceneObject* player = scene().FindWithTag("Player");
  if (player == nullptr) return;
  const glm::vec3 at = object().InverseTransformPoint(player->position());
  const float scale = std::max(object().lossy_scale().x, 1e-3f);
  const float girth = kPlayerClearance / scale;
  const Footprint f = LyingFootprint(lying_x_);
  const float min_z = f.min.z + lying_z_;
  const float max_z = f.max.z + lying_z_;
  const float into[4] = {at.x - (f.min.x - girth), (f.max.x + girth) - at.x, at.z - (min_z - girth),
                         (max_z + girth) - at.z};
  if (*std::min_element(std::begin(into), std::end(into)) <= 0.0f) return;  // outside it
  const size_t side =
      static_cast<size_t>(std::min_element(std::begin(into), std::end(into)) - std::begin(into));
  // Reached into from its -x side it slides towards +x, and so on.
  if (side == 0) lying_x_ += into[0];
  if (side == 1) lying_x_ -= into[1];
  if (side == 2) lying_z_ += into[2];
  if (side == 3) lying_z_ -= into[3];
  LieOnTheGround();
}

void CreaturePoser::LieOnTheGround() {
  // Where it lies, the ground may be higher or lower than under its feet.
  lying_lift_ = 0.0f;
  lying_tilt_ = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  if (surroundings_ == nullptr || surroundings_->ground == nullptr) return;
  const auto ground = surroundings_->ground;
  const float scale = std::max(object().lossy_scale().y, 1e-3f);
  const glm::vec3 here = object().position();
  const glm::vec3 there = object().TransformPoint({lying_x_, 0, lying_z_});
  lying_lift_ = (ground(there.x, there.z) - ground(here.x, here.z)) / scale;
  // It lies along the ground's slope there: the turn from straight up to the ground's
  // normal, in the model's own axes.
  constexpr float kReach = 0.5f;
  const glm::vec3 normal = glm::normalize(glm::vec3(
      ground(there.x - kReach, there.z) - ground(there.x + kReach, there.z), 2.0f * kReach,
      ground(there.x, there.z - kReach) - ground(there.x, there.z + kReach)));
  const glm::vec3 local = glm::normalize(glm::inverse(object().rotation()) * normal);
  const glm::vec3 axis = glm::cross(glm::vec3(0, 1, 0), local);
  if (glm::length(axis) > 1e-5f) {
    lying_tilt_ = glm::angleAxis(std::acos(std::clamp(local.y, -1.0f, 1.0f)), glm::normalize(axis));
  }
}

void CreaturePoser::UpdateDeath(float dt) {
  const bool dead = pose_ == Pose::kDeath;
  if (dead && death_ <= 0.0f) {
    FallAwayFromThePlayer();
    lying_z_ = 0.0f;
    LieOnTheGround();
  } else if (dead && death_ > 0.5f) {
    ShoveAsideFromThePlayer();
  }
  death_ = dead ? std::min(1.0f, death_ + dt * 1.4f) : std::max(0.0f, death_ - dt * 3.0f);
  if (lies_dead) death_ = 1.0f;
}

void CreaturePoser::Fall(float rise) {
  if (rig.root == nullptr) return;
  // A fall that gathers speed, then lies still: about the long axis, onto its side, the body
  // resting on its flank on the ground.
  const float e = death_ * death_;
  const float flinch = flash_ * flash_;
  const float angle = fall_side_ * 90.0f * e;
  const glm::vec3 lying{lying_x_ + fall_side_ * body_height_, 0.9f * body_width_ + lying_lift_,
                        lying_z_};
  const float scale = std::max(object().lossy_scale().y, 1e-3f);
  const glm::quat turned = root_rest_rotation_ * AboutZ(angle) * AboutX(-14.0f * flinch);
  const glm::vec3 placed = root_rest_position_ +
                           glm::vec3(0.0f, (rise - pelvis_drop_ / scale) * (1.0f - e), 0.0f) +
                           lying * e + glm::vec3(0.0f, 0.0f, -0.25f * flinch);
  // Tilted onto the slope about the middle of the lying body.
  const glm::quat tilt = glm::slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), lying_tilt_, e);
  const glm::vec3 centre =
      root_rest_position_ + glm::vec3(lying_x_, 0.9f * body_width_ + lying_lift_, lying_z_);
  rig.root->local().rotation = tilt * turned;
  rig.root->local().position = centre + tilt * (placed - centre);
}

void CreaturePoser::Flash(float dt) {
  // A hit that lands: the creature flashes and flinches back from the blow.
  const bool hit = hunted_ != nullptr && hunted_->playerHit;
  if (hit && !was_hit_) flash_ = 1.0f;
  was_hit_ = hit;
  if (skin_ != nullptr && (flash_ > 0.0f || flash_shown_)) {
    skin_->material.color =
        glm::mix(skin_colour_, glm::vec4(1.0f, 0.35f, 0.25f, skin_colour_.w), 0.75f * flash_);
    skin_->material.emission = skin_emission_ + 0.35f * flash_;
    flash_shown_ = flash_ > 0.0f;
  }
  flash_ = std::max(0.0f, flash_ - dt * 4.0f);
}

bool CreaturePoser::InSight() {
  if (sight_ == nullptr || skin_ == nullptr || !skin_->mesh) return true;
  return sight_->Sees(object().TransformPoint(skin_->mesh->bounds_centre()), sight_radius_);
}

void CreaturePoser::OnFrame() {
  const float frame = engine().clock().delta();
  // While a hit-stop holds, the body stands still (its flash still fades).
  const float dt = surroundings_ != nullptr && surroundings_->animation_held() ? 0.0f : frame;
  // The parameters change far less often than every frame.
  if (animator_ != nullptr && animator_->bools_version() != parameters_version_) {
    parameters_version_ = animator_->bools_version();
    asked_pose_ = PoseFromParameters(*animator_);
  }
  const Pose wanted = lies_dead ? Pose::kDeath : asked_pose_;
  if (wanted != pose_) {
    // Blend from what shows most now.
    previous_pose_ = blend_ >= 0.5f ? pose_ : previous_pose_;
    pose_ = wanted;
    blend_ = 0.0f;
  }
  blend_ = std::min(1.0f, blend_ + (blend_seconds > 0.0f ? dt / blend_seconds : 1.0f));
  // The gait, the turn and the fall go on in or out of sight, so a body that comes into view
  // shows where its motion has got to; its joints are only set while a camera can see it.
  UpdateGait(dt);
  FollowTurn(dt);
  UpdateDeath(dt);
  if (InSight()) {
    const Angles from = Evaluate(previous_pose_);
    const Angles to = Evaluate(pose_);
    ToRotations(from, from_);
    ToRotations(to, to_);
    const float mix = Eased(blend_);
    engine::BlendPoses(from_, to_, mix, blended_);
    for (size_t j = 0; j < joints_.size(); ++j) joints_[j]->local().rotation = blended_[j];
    FollowThrough();
    Fall(glm::mix(from.rise, to.rise, mix));
    PlaceFeet();
  }
  Flash(frame);
}

}  // namespace scenes
