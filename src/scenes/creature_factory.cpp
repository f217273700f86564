#include "scenes/creature_factory.h"

#include "engine/core/invariant.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/minimap.h"
#include "engine/ui/image.h"
#include "game/creatures/creature_body.h"
#include "game/creatures/hunted_creatures.h"

namespace scenes {

namespace {

// "isRunAttack" plays the state "RunAttack".
std::string StateOf(std::string_view parameter) {
  return std::string(parameter.substr(parameter.rfind("is", 0) == 0 ? 2 : 0));
}

// The pose set's parameters (and "isDeath"), all false, with a state named after each. The
// body reads the parameters themselves (as the creature poser does), so the machine needs no
// transitions, and a frame's animation pass costs the creature nothing.
void SetUpAnimator(engine::Animator& animator, const game::PoseSet& poses) {
  bool has_idle = false;
  for (int i = 0; i < poses.parameter_count; ++i) {
    const std::string parameter(poses.parameters[static_cast<size_t>(i)]);
    has_idle = has_idle || parameter == "isIdle";
    animator.AddState(StateOf(parameter), 1.0f, true);
    animator.SetBool(parameter, false);
  }
  animator.AddState("Death", 1.5f, false);
  animator.SetBool(std::string(game::kDeathParameter), false);
  animator.set_default_state(has_idle ? "Idle" : StateOf(poses.parameters[0]));
}

void BuildPlaceholderBody(engine::SceneObject& creature, const HuntedCreatureSetup& setup) {
  engine::SceneObject& model = creature.AddChild("Model");
  model.local().position = glm::vec3(0.0f, setup.height * 0.5f, 0.0f);
  model.Add<engine::MeshRenderer>(
      engine::shapes::Capsule(setup.radius, setup.height),
      engine::Material::Colored(setup.colour, engine::Pattern::kScales));
  // A snout, so the way it faces shows.
  engine::SceneObject& snout = model.AddChild("Snout");
  snout.local().position = glm::vec3(0.0f, setup.height * 0.3f, setup.radius * 0.9f);
  snout.Add<engine::MeshRenderer>(
      engine::shapes::Box(glm::vec3(setup.radius * 0.6f, setup.radius * 0.4f, setup.radius)),
      engine::Material::Colored(glm::vec4(glm::vec3(setup.colour) * 0.7f, 1.0f)));
}

// A head that reaches past the body: the capsule lies along the creature from its rump to its
// snout instead of standing up, so nothing walks into the head and a strike touches with the
// jaws; the agent keeps capsules in front of it as far off as the snout reaches.
void FitBodyToModel(engine::SceneObject& creature, engine::CapsuleCollider& capsule,
                    engine::NavAgent& agent) {
  engine::SceneObject* snout = creature.FindDescendant("Snout");
  if (snout == nullptr) return;
  // In the creature's own space (it stands unscaled): the tip of the snout.
  const glm::vec3 tip = creature.InverseTransformPoint(snout->TransformPoint({0.0f, 0.0f, 0.5f}));
  const float r = capsule.radius;
  if (tip.z <= r) return;
  capsule.axis = 2;
  capsule.height = tip.z + r;
  capsule.center = glm::vec3(0.0f, std::max(r, capsule.center.y), 0.5f * (tip.z - r));
  agent.front_reach = tip.z;
}

}  // namespace

namespace {
constexpr float kHeavyRadius = 0.9f;
}  // namespace

float GiveOfBody(float radius) {
  // A big body (an ankylosaur, a triceratops, a dimetrodon: 1 and more) gives about a
  // twentieth of an overlap; a slim one (a raptor, a compy: below 0.9) is shouldered aside, so
  // a crowd of them never holds the character.
  if (radius < kHeavyRadius) return 1.0f;
  return std::clamp(0.06f / (radius * radius), 0.05f, 0.3f);
}

BuiltCreature BuildHuntedCreature(engine::Scene& scene, const HuntedCreatureSetup& setup) {
  const game::CreatureMember* member = game::FindHuntedMember(setup.class_name);
  if (!ENGINE_INVARIANT(member != nullptr, "a hunted creature of a class with no member row")) {
    return {};
  }

  engine::SceneObject& o =
      setup.parent != nullptr ? setup.parent->AddChild(setup.name) : scene.Create(setup.name);
  o.set_tag(setup.tag);
  o.set_position(setup.position);
  o.set_euler_degrees(glm::vec3(0.0f, setup.yaw_degrees, 0.0f));

  auto& agent = o.Add<engine::NavAgent>();
  agent.radius = setup.radius;
  agent.height = setup.height;
  agent.set_speed(setup.speed);
  agent.set_acceleration(setup.acceleration);
  agent.stopping_distance = setup.stopping_distance;
  agent.give = setup.give >= 0.0f ? setup.give : GiveOfBody(setup.radius);

  auto& body = o.Add<engine::RigidBody>();
  body.set_mass(setup.mass);
  auto& capsule = o.Add<engine::CapsuleCollider>();
  capsule.radius = setup.radius;
  capsule.height = setup.height;
  capsule.center = glm::vec3(0.0f, setup.height * 0.5f, 0.0f);
  capsule.layer = engine::layer::kCreature;

  SetUpAnimator(o.Add<engine::Animator>(), game::PoseSetOf(member->pose_set));

  if (setup.build_model) {
    setup.build_model(o);
  } else {
    BuildPlaceholderBody(o, setup);
  }
  FitBodyToModel(o, capsule, agent);

  engine::SceneObject& bar = o.AddChild("HealthBar");
  bar.local().position = glm::vec3(0.0f, setup.height + 0.6f, 0.0f);
  auto& back = bar.AddChild("HealthBarBack").Add<engine::Image>();
  back.sprite = {"bar_back"};
  back.rect.size = {120.0f, 14.0f};
  back.color = {0.1f, 0.1f, 0.1f, 0.8f};
  auto& life = bar.AddChild("HealthBarFill").Add<engine::Image>();
  life.sprite = {"bar_life"};
  life.rect.size = {120.0f, 14.0f};
  life.color = {0.2f, 0.85f, 0.25f, 1.0f};
  life.fill_method = engine::Image::Fill::kHorizontal;
  life.set_fill_amount(1.0f);

  game::HuntedCreature* creature = game::AddHuntedCreature(o, setup.class_name);
  creature->Player.assign(setup.players.begin(), setup.players.end());
  creature->Player1.assign(setup.players.size(), nullptr);
  creature->HealthBar = &bar;
  creature->set_life_image(&life);
  creature->cameraRotate = setup.camera_rotate;
  // Strikes in a cycle once it reaches its target; pterosaurs fly while they chase.
  auto& moves = o.Add<game::CreatureBody>();
  moves.flies = member->species == "Ptera";

  if (setup.minimap != nullptr) setup.minimap->AddMarker(&o, {"marker"}, {0.9f, 0.2f, 0.15f, 1.0f});
  return {&o, creature, &life, &bar};
}

engine::NavAgent& AddRunner(engine::SceneObject& o, float radius, float height, float speed) {
  auto& body = o.Add<engine::CapsuleCollider>();
  body.radius = radius;
  body.height = height;
  body.center = glm::vec3(0.0f, height * 0.5f, 0.0f);
  body.layer = engine::layer::kCreature;
  body.follow_object = true;
  auto& agent = o.Add<engine::NavAgent>();
  agent.radius = radius;
  agent.height = height;
  agent.set_speed(speed);
  return agent;
}

}  // namespace scenes
