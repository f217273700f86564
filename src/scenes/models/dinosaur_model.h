// Procedural creatures: a skeleton of joints (a body, a neck and head with a hinged jaw, a tail,
// legs with knees and ankles, arms or wings) as child objects, and one smooth skinned mesh
// lofted over it (creature_mesh.h) with the creature's marks and its skin's colours and markings,
// so every species is recognisable at a glance without asset files. Sizes are in the creature's
// own units (about 1 = a raptor's hip height); scale the root to size the creature in the world.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/material.h"

namespace engine {
class SceneObject;
}

namespace scenes {

enum class BodyPlan {
  kBiped,      // a theropod: two strong legs, small arms, long tail
  kQuadruped,  // four legs under a broad body
};

// What sets one species apart.
struct CreatureStyle {
  BodyPlan plan = BodyPlan::kBiped;
  glm::vec4 skin{0.4f, 0.5f, 0.3f, 1.0f};
  glm::vec4 belly{0.8f, 0.75f, 0.6f, 1.0f};
  glm::vec4 accent{0.3f, 0.2f, 0.15f, 1.0f};  // stripes, plates, sail, horns
  engine::Pattern pattern = engine::Pattern::kScales;
  glm::vec3 body_size{0.9f, 0.9f, 1.6f};  // ellipsoid extents (x wide, y tall, z long)
  float hip_height = 1.0f;
  float head_size = 0.55f;
  float neck_length = 0.5f;
  float tail_length = 1.6f;
  float leg_thickness = 0.22f;
  bool back_plates = false;  // stegosaur-like plates, or an ankylosaur's armour studs
  bool armour_studs = false;
  bool tail_club = false;
  bool sail = false;
  bool horns = false;
  bool crest = false;
  bool frill = false;      // a bony shield behind the head
  float wing_span = 0.0f;  // tip to tip; 0: no wings (a flyer's arms are its wings)
  // Markings of the accent colour over the back and flanks (the belly stays plain).
  enum class Markings { kNone, kStripes, kSpots };
  Markings markings = Markings::kNone;
  float marking_frequency = 1.5f;  // stripes, or spots, per unit along the body
};

// The parts a poser moves. Every pointer is a child of the model root.
struct CreatureRig {
  engine::SceneObject* root = nullptr;  // the model: the first child of the creature object
  engine::SceneObject* body = nullptr;
  engine::SceneObject* head = nullptr;
  engine::SceneObject* jaw = nullptr;
  std::vector<engine::SceneObject*> tail;   // base to tip
  std::vector<engine::SceneObject*> legs;   // hip pivots: front left, front right, (back l, r)
  std::vector<engine::SceneObject*> knees;  // per leg: its knee, child of the hip
  std::vector<engine::SceneObject*> feet;   // per leg: its ankle, child of the knee
  std::vector<engine::SceneObject*> arms;   // shoulder pivots of a biped
  std::vector<engine::SceneObject*> wings;  // shoulder pivots of a flyer: left, right
  engine::SceneObject* neck = nullptr;
  float sole_height = 0.0f;  // how far an ankle stands above the ground at rest (model units)
};

// Builds the model's parts under `model` (the creature's model object) and gives it a
// CreaturePoser, which follows the Animator on `model` or, failing that, on its parent.
CreatureRig BuildCreatureModel(engine::SceneObject& model, const CreatureStyle& style);

// The three shop characters and the prey. Each species is one row of a table in
// dinosaur_model.cpp: its body plan, colours, proportions and decorations.
enum class StyleId {
  kRaptor,
  kRex,
  kSpino,
  kAnky,
  kComp,   // a small, quick biped
  kDime,   // a sprawling sail-back
  kDilo,   // a crested biped
  kPtera,  // a long-headed, crested flyer with wide wings
  kOvi,    // a beaked, crested biped
  kTric,   // a horned quadruped
  kSteg,   // a plated quadruped
};
CreatureStyle StyleOf(StyleId id);

}  // namespace scenes
