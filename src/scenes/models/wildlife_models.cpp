/*
 * Supplies the looks of the background life in two ways. Animal looks are plain data: a class name
 * is matched against a fixed table, with one upright animal handled apart, and a CreatureStyle
 * comes back by value for the caller to build from. People and buildings are put together at once
 * from simple shapes, as named children of the object passed in. Those builders only add: they
 * keep no state and remove nothing, so a second call on the same object stacks a second set of
 * parts on the first.
 */
#include "scenes/models/wildlife_models.h"

#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace scenes {

using engine::Material;
using engine::Pattern;
using engine::SceneObject;

namespace {

// A quadruped grazer's look; the fields it leaves alone keep CreatureStyle's defaults.
constexpr CreatureStyle Grazer(glm::vec4 skin, glm::vec4 belly, glm::vec4 accent, Pattern pattern,
                               glm::vec3 body, float hip, float head, float neck, float tail,
                               float legs, bool horns = false, bool studs = false) {
  // Most arguments are bare floats in a row, so a swapped pair still compiles; keep their order in
  // step with the column header over kLooks.
  CreatureStyle style;
  style.plan = BodyPlan::kQuadruped;
  style.skin = skin;
  style.belly = belly;
  style.accent = accent;
  style.pattern = pattern;
  style.body_size = body;
  style.hip_height = hip;
  style.head_size = head;
  style.neck_length = neck;
  style.tail_length = tail;
  style.leg_thickness = legs;
  style.horns = horns;
  style.armour_studs = studs;
  return style;
}

// The same look with markings of its accent colour.
constexpr CreatureStyle Marked(CreatureStyle style, CreatureStyle::Markings markings,
                               float frequency) {
  // `style` is a copy, so this can wrap a Grazer call inside a table row. The markings have no
  // colour argument: they take the accent already set.
  style.markings = markings;
  style.marking_frequency = frequency;
  return style;
}
constexpr auto kStriped = CreatureStyle::Markings::kStripes;
constexpr auto kSpotted = CreatureStyle::Markings::kSpots;

// The name is a view, not a copy: rows must point at text that outlives the table, as string
// literals do.
struct GrazerLook {
  std::string_view class_name;
  CreatureStyle style;
};

// clang-format off
const GrazerLook kLooks[] = {
    //                    skin                        belly                       accent                      pattern          body                 hip   head  neck  tail  legs
    {"ZebraCollision",    Marked(Grazer({0.92f, 0.92f, 0.88f, 1}, {0.95f, 0.95f, 0.93f, 1}, {0.08f, 0.08f, 0.08f, 1}, Pattern::kBark,   {0.7f, 0.8f, 1.6f},  1.1f, 0.45f, 0.7f, 0.6f, 0.14f), kStriped, 3.5f)},
    {"BuffaloCollision",  Grazer({0.22f, 0.17f, 0.13f, 1}, {0.3f, 0.24f, 0.18f, 1},  {0.12f, 0.1f, 0.08f, 1},  Pattern::kNoise,  {1.1f, 1.1f, 1.9f},  1.0f, 0.6f,  0.3f, 0.6f, 0.22f, true)},
    {"CrocodileCollision",Marked(Grazer({0.25f, 0.35f, 0.18f, 1}, {0.6f, 0.6f, 0.42f, 1},   {0.18f, 0.24f, 0.12f, 1}, Pattern::kScales, {0.7f, 0.4f, 1.8f},  0.35f, 0.45f, 0.2f, 1.8f, 0.14f, false, true), kStriped, 1.8f)},
    {"GazelleCollision",  Grazer({0.72f, 0.5f, 0.28f, 1},  {0.93f, 0.88f, 0.8f, 1},  {0.2f, 0.14f, 0.1f, 1},   Pattern::kNoise,  {0.45f, 0.55f, 1.1f}, 0.95f, 0.32f, 0.55f, 0.25f, 0.08f, true)},
    {"GiraffeCollision",  Marked(Grazer({0.86f, 0.66f, 0.3f, 1},  {0.93f, 0.85f, 0.65f, 1}, {0.45f, 0.25f, 0.1f, 1},  Pattern::kScales, {0.8f, 0.9f, 1.5f},  2.0f, 0.38f, 2.2f, 0.7f, 0.14f), kSpotted, 2.6f)},
};
// clang-format on

}  // namespace

// Matching is exact and case-sensitive, so "Gorilla" without its full suffix gets the fallback
// look.
CreatureStyle GrazerStyle(std::string_view class_name) {
  if (class_name == "GorillaCollision1") {
    // Upright, heavy-shouldered and tailless.
    CreatureStyle style;
    // Built by hand because Grazer fixes the plan to four legs. Horns and studs aren't set here
    // and keep CreatureStyle's defaults.
    style.plan = BodyPlan::kBiped;
    style.skin = {0.12f, 0.12f, 0.13f, 1.0f};
    style.belly = {0.3f, 0.28f, 0.27f, 1.0f};
    style.accent = {0.5f, 0.5f, 0.52f, 1.0f};
    style.pattern = Pattern::kNoise;
    style.body_size = {1.0f, 1.2f, 0.9f};
    style.hip_height = 0.8f;
    style.head_size = 0.45f;
    style.neck_length = 0.1f;
    style.tail_length = 0.0f;
    style.leg_thickness = 0.24f;
    return style;
  }
  for (const GrazerLook& look : kLooks) {
    if (look.class_name == class_name) return look.style;
  }
  // The fallback is whichever row stands first, so a new row belongs further down the table.
  return kLooks[0].style;
}

// Parts are placed by their centres above the person's origin at the feet. They hang under "Model"
// rather than the person itself, so the whole figure can be moved or turned apart from its owner.
void BuildPerson(SceneObject& person, glm::vec4 coat) {
  SceneObject& model = person.AddChild("Model");
  SceneObject& body = model.AddChild("Coat");
  body.local().position = {0.0f, 0.8f, 0.0f};
  body.Add<engine::MeshRenderer>(engine::shapes::Capsule(0.3f, 1.3f), Material::Colored(coat));
  SceneObject& head = model.AddChild("Head");
  head.local().position = {0.0f, 1.6f, 0.0f};
  head.Add<engine::MeshRenderer>(engine::shapes::Sphere(0.2f),
                                 Material::Colored({0.9f, 0.72f, 0.58f, 1.0f}));
  SceneObject& hat = model.AddChild("Hat");
  hat.local().position = {0.0f, 1.82f, 0.0f};
  hat.Add<engine::MeshRenderer>(engine::shapes::Cylinder(0.26f, 0.12f),
                                Material::Colored({0.12f, 0.12f, 0.14f, 1.0f}));
}

namespace {

// `position` is the box's centre relative to the parent and `size` its full extent: a wall 4 high
// centred at y = 2 stands on the floor.
struct Block {
  const char* name;
  glm::vec3 position, size;
};

void AddBlocks(SceneObject& parent, std::initializer_list<Block> blocks, const Material& m) {
  for (const Block& b : blocks) {
    SceneObject& o = parent.AddChild(b.name);
    o.local().position = b.position;
    o.Add<engine::MeshRenderer>(engine::shapes::Box(b.size), m);
  }
}

}  // namespace

// `size` scales only the plan. Wall height, wall thickness, the tower and the spire stay fixed, so
// a small chapel looks taller for its width.
void BuildChapel(SceneObject& chapel, float size) {
  const Material stone = Material::Colored({0.78f, 0.74f, 0.66f, 1.0f}, Pattern::kRock, 0.5f);
  const Material roof = Material::Colored({0.45f, 0.16f, 0.12f, 1.0f});
  const float s = size;
  // The two front pieces leave the doorway between them. With s = 10 they are 3 wide and centred
  // at x = -3.5 and 3.5, covering -5 to -2 and 2 to 5, which leaves a gap of 4.
  AddBlocks(chapel,
            {
                {"BackWall", {0.0f, 2.0f, s * 0.5f}, {s, 4.0f, 0.4f}},
                {"WestWall", {-s * 0.5f, 2.0f, 0.0f}, {0.4f, 4.0f, s}},
                {"EastWall", {s * 0.5f, 2.0f, 0.0f}, {0.4f, 4.0f, s}},
                {"FrontLeft", {-s * 0.35f, 2.0f, -s * 0.5f}, {s * 0.3f, 4.0f, 0.4f}},
                {"FrontRight", {s * 0.35f, 2.0f, -s * 0.5f}, {s * 0.3f, 4.0f, 0.4f}},
                {"Tower", {0.0f, 5.0f, s * 0.5f}, {1.6f, 10.0f, 1.6f}},
            },
            stone);
  SceneObject& top = chapel.AddChild("Roof");
  top.local().position = {0.0f, 5.5f, 0.0f};
  top.Add<engine::MeshRenderer>(engine::shapes::Cone(s * 0.75f, 3.0f, 4), roof);
  SceneObject& spire = chapel.AddChild("Spire");
  // The spire shares the tower's x and z; its centre is half its height of 3 above the tower's top
  // at y = 10.
  spire.local().position = {0.0f, 11.5f, s * 0.5f};
  spire.Add<engine::MeshRenderer>(engine::shapes::Cone(1.2f, 3.0f, 4), roof);
}

// The plan is `size` wide but only 0.8 of that deep; heights and the door don't scale.
void BuildHouse(SceneObject& house, float size, glm::vec4 walls) {
  const Material wall = Material::Colored(walls, Pattern::kBark, 0.4f);
  SceneObject& body = house.AddChild("Walls");
  body.local().position = {0.0f, 1.4f, 0.0f};
  body.Add<engine::MeshRenderer>(engine::shapes::Box({size, 2.8f, size * 0.8f}), wall);
  SceneObject& roof = house.AddChild("Roof");
  // The roof's base comes at 3.6 - 0.9 = 2.7, just under the wall top at 2.8, so no gap shows.
  roof.local().position = {0.0f, 3.6f, 0.0f};
  roof.Add<engine::MeshRenderer>(engine::shapes::Cone(size * 0.8f, 1.8f, 4),
                                 Material::Colored({0.5f, 0.3f, 0.15f, 1.0f}));
  SceneObject& door = house.AddChild("Door");
  // The door stands slightly proud of the front wall so the two faces don't coincide and flicker.
  // With size 5 the wall face is at z = -2 and the door spans -2.05 to -1.99.
  door.local().position = {0.0f, 0.9f, -size * 0.4f - 0.02f};
  door.Add<engine::MeshRenderer>(engine::shapes::Box({0.8f, 1.8f, 0.06f}),
                                 Material::Colored({0.25f, 0.15f, 0.08f, 1.0f}));
}

}  // namespace scenes
