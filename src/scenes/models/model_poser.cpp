#include "scenes/models/model_poser.h"

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "game/creatures/creature_body.h"
#include "game/creatures/hunted_creature.h"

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
  if (AnyTrue(a, "Eat") || AnyTrue(a, "Graz")) return Pose::kEat;
  return Pose::kIdle;
}

glm::quat CreaturePoser::RestOf(const engine::SceneObject* part) const {
  for (const Rest& r : rest_) {
    if (r.part == part) return r.rotation;
  }
  return glm::quat(1, 0, 0, 0);
}

void CreaturePoser::OnStarted() {
  animator_ = object().Get<engine::Animator>();
  if (animator_ == nullptr && object().parent() != nullptr) {
    animator_ = object().parent()->Get<engine::Animator>();
  }
  auto remember = [this](engine::SceneObject* p) {
    if (p) rest_.push_back({p, p->local().rotation, p->local().position});
  };
  remember(rig.body);
  remember(rig.head);
  remember(rig.jaw);
  for (auto* p : rig.tail) remember(p);
  for (auto* p : rig.legs) remember(p);
  for (auto* p : rig.arms) remember(p);
  for (auto* p : rig.wings) remember(p);
  remember(rig.root);
  if (object().parent() != nullptr) {
    body_ = object().parent()->Get<game::CreatureBody>();
    hunted_ = object().parent()->Get<game::HuntedCreature>();
  }
  if (hunted_ != nullptr) {
    std::vector<engine::SceneObject*> open{&object()};
    while (!open.empty()) {
      engine::SceneObject* o = open.back();
      open.pop_back();
      if (auto* r = o->Get<engine::MeshRenderer>()) tinted_.push_back({r, r->material.color});
      for (size_t i = 0; i < o->child_count(); ++i) open.push_back(o->child(i));
    }
  }
  // A gait cycle covers about two and a half hip heights of ground.
  if (!rig.legs.empty()) {
    const float hip = rig.legs.front()->position().y - object().position().y;
    if (hip > 0.05f) stride_length_ = 2.5f * hip;
  }
}

void CreaturePoser::OnFrame() {
  const float dt = engine().clock().delta();
  pose_ = animator_ ? PoseFromParameters(*animator_) : Pose::kIdle;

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
  if (has_last_position_ && dt > 0.0f) {
    const float moved = glm::length(glm::vec2(at.x - last_position_.x, at.z - last_position_.z));
    const float k = std::min(1.0f, dt * 10.0f);
    ground_speed_ += (moved / dt - ground_speed_) * k;
  }
  last_position_ = at;
  has_last_position_ = true;
  if (rate > 0.0f && ground_speed_ > 0.3f) {
    rate = ground_speed_ / stride_length_;
    stride = std::min(stride * (0.6f + 0.1f * rate), 45.0f);
  }
  phase_ = std::fmod(phase_ + dt * (rate > 0 ? rate : 0.4f), 1.0f);
  const bool attacking = pose_ == Pose::kAttack || pose_ == Pose::kRunAttack;
  attack_phase_ = attacking ? std::fmod(attack_phase_ + dt * 2.5f, 1.0f) : 0.0f;
  death_ = pose_ == Pose::kDeath ? std::min(1.0f, death_ + dt * 1.5f)
                                 : std::max(0.0f, death_ - dt * 3.0f);

  const float s = std::sin(phase_ * kTau);
  for (size_t i = 0; i < rig.legs.size(); ++i) {
    // Diagonal pairs move together on four legs; two legs alternate.
    const bool odd = rig.legs.size() == 4 ? (i == 1 || i == 2) : (i % 2 == 1);
    const float swing = (odd ? -s : s) * stride * (1.0f - death_);
    rig.legs[i]->local().rotation = RestOf(rig.legs[i]) * AboutX(swing);
  }
  for (size_t i = 0; i < rig.arms.size(); ++i) {
    const float wave = attacking ? 35.0f * std::sin(attack_phase_ * kTau) : 6.0f * s;
    rig.arms[i]->local().rotation = RestOf(rig.arms[i]) * AboutX(i % 2 ? wave : -wave);
  }
  // Wings beat in flight (or whenever the flyer is off the ground), spread to balance in a
  // strike, and lie folded along the body at rest.
  const bool airborne =
      pose_ == Pose::kFly || (body_ != nullptr && body_->height_above_ground() > 0.3f);
  wing_phase_ = std::fmod(wing_phase_ + dt * (airborne ? 2.2f : 0.6f), 1.0f);
  for (size_t i = 0; i < rig.wings.size(); ++i) {
    float lift = 70.0f;  // folded up along the back
    if (airborne) {
      lift = 35.0f * std::sin(wing_phase_ * kTau);
    } else if (attacking) {
      lift = 15.0f + 10.0f * std::sin(wing_phase_ * kTau);
    }
    lift *= 1.0f - death_;
    const float side = i == 0 ? 1.0f : -1.0f;  // left wing turns about -z to rise
    rig.wings[i]->local().rotation = RestOf(rig.wings[i]) * AboutZ(side * lift);
  }
  // The jaw opens and snaps shut through an attack; the head lunges forward and down.
  float bite = attacking ? std::max(0.0f, std::sin(attack_phase_ * kTau)) : 0.0f;
  // A creature striking at its target: the jaw gapes as it draws back and snaps shut as the
  // lunge lands, the head thrust forward with it.
  const bool striking = body_ != nullptr && body_->striking();
  if (striking) bite = game::StrikeOffset(body_->strike_phase());
  if (rig.jaw) rig.jaw->local().rotation = RestOf(rig.jaw) * AboutX(bite * 35.0f);
  if (rig.head) {
    float nod = 4.0f * std::sin(phase_ * kTau * 2.0f);
    if (striking) {
      nod += 22.0f * (1.0f - bite) - 12.0f * bite;  // reared back, then thrust down
    } else if (attacking) {
      nod += 18.0f * bite;
    }
    if (pose_ == Pose::kEat) nod += 35.0f + 8.0f * std::sin(phase_ * kTau * 3.0f);
    rig.head->local().rotation = RestOf(rig.head) * AboutX(nod);
  }
  const float sway = (pose_ == Pose::kIdle ? 6.0f : 12.0f) * std::sin(phase_ * kTau + 1.0f);
  for (size_t i = 0; i < rig.tail.size(); ++i) {
    rig.tail[i]->local().rotation =
        RestOf(rig.tail[i]) * AboutY(sway * (1.0f - death_) / static_cast<float>(i + 1));
  }
  // A hit that lands: the creature flashes and flinches back from the blow.
  const bool hit = hunted_ != nullptr && hunted_->playerHit;
  if (hit && !was_hit_) flash_ = 1.0f;
  was_hit_ = hit;
  const float flinch = flash_ * flash_;
  if (!tinted_.empty() && (flash_ > 0.0f || flash_shown_)) {
    for (const Tinted& t : tinted_) {
      t.renderer->material.color =
          glm::mix(t.colour, glm::vec4(1.0f, 0.35f, 0.25f, t.colour.w), 0.75f * flash_);
    }
    flash_shown_ = flash_ > 0.0f;
  }
  flash_ = std::max(0.0f, flash_ - dt * 4.0f);
  // Death: the model rolls onto its side and sinks a little.
  if (rig.root) {
    rig.root->local().rotation =
        RestOf(rig.root) * AboutZ(death_ * 85.0f) * AboutX(-14.0f * flinch);
    rig.root->local().position = glm::vec3(0.0f, -death_ * 0.35f, -0.25f * flinch);
  }
}

}  // namespace scenes
