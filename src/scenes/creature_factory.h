// Builds a hunted creature's scene object, ready for a level: the creature class with its
// navigation agent, a rigid body (kinematic while the agent walks it), an upright capsule
// collider on the creature layer, an animator with the parameters its pose set writes (and
// "isDeath"), a floating health bar whose image is the creature's life, a marker on the
// minimap and a body to look at.
//
// The object's origin is at the creature's feet; the capsule and the body stand on it.
//
//   Creature (tag)        NavAgent, RigidBody, CapsuleCollider, Animator, <class>Collision,
//                         CreatureBody (the strike cycle; flight for the pterosaurs)
//     Model               the body (a placeholder unless `build_model` makes one)
//     HealthBar           floats above the head
//       HealthBarBack     Image
//       HealthBarFill     Image, horizontal fill: the life image
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Image;
class MinimapOverlay;
class NavAgent;
class Scene;
class SceneObject;
}  // namespace engine

namespace game {
class HuntedCreature;
}

namespace scenes {

struct HuntedCreatureSetup {
  std::string_view class_name;  // one of the 41 ("AnkyCollision", "DimeCollision2", ...)
  std::string name;             // the object's name
  std::string tag;              // "Enemy".."Enemy4" for a level's target; may be empty
  glm::vec3 position{0.0f};     // its feet; also its home point once it starts
  float yaw_degrees = 0.0f;
  engine::SceneObject* parent = nullptr;  // e.g. a level's content; nullptr: a scene root

  // The player characters, one per shop index (the creature's Player array; its chase targets
  // start empty).
  std::vector<engine::SceneObject*> players;
  // The turntable rig the creature shows when it kills the player.
  engine::SceneObject* camera_rotate = nullptr;
  // The minimap that shows the creature; nullptr for none.
  engine::MinimapOverlay* minimap = nullptr;

  // Size of the capsule (world units) and how the agent walks. A creature turns and stops
  // sharply (high acceleration): one that is still closing in when the player's attack lands
  // must be able to turn away before it is on top of the character, or the point it runs to
  // (as far beyond itself as the character is) falls inside its stopping distance.
  float radius = 0.6f;
  float height = 2.0f;
  float speed = 3.5f;
  float acceleration = 40.0f;
  float stopping_distance = 0.8f;
  float mass = 200.0f;
  // The share of an overlap with the character that the creature gives way (NavAgent::give):
  // the character is held back the rest. Below 0: by the body's size (GiveOfBody).
  float give = -1.0f;
  glm::vec4 colour{0.45f, 0.55f, 0.35f, 1.0f};  // the placeholder body's colour

  // Builds the creature's look under the object instead of the placeholder (it should add a
  // child named "Model" first).
  std::function<void(engine::SceneObject& creature)> build_model;
};

struct BuiltCreature {
  engine::SceneObject* object = nullptr;
  game::HuntedCreature* creature = nullptr;
  engine::Image* life = nullptr;  // the life image (fill 1)
  engine::SceneObject* health_bar = nullptr;
};

// How much a body of capsule radius `radius` gives way to the character running into it: a
// big body is pushed a little and slows the character, a small one is shouldered aside.
float GiveOfBody(float radius);

// Builds the creature; an unknown class name gives an empty result and builds nothing.
BuiltCreature BuildHuntedCreature(engine::Scene& scene, const HuntedCreatureSetup& setup);

// What a creature that only runs away carries (a grazing animal, a villager): an upright
// capsule on the creature layer that follows the object, so zones notice it, and the
// navigation agent that walks it at `speed`.
engine::NavAgent& AddRunner(engine::SceneObject& o, float radius, float height, float speed);

}  // namespace scenes
