/*
 * Turns a species id into a style, and a style into a tree of primitive shapes that a poser can
 * move. StyleOf finds the species' table row and unpacks it into a CreatureStyle.
 * BuildCreatureModel makes one kit of materials and meshes from a style and hands it to the
 * builders for head, tail, back, limbs and wings. Head, jaw, tail, legs, arms and wings turn on
 * empty joints, which the builders record in a shared CreatureRig. The poser gets that rig last,
 * once every builder has filled it.
 */
#include "scenes/models/dinosaur_model.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "scenes/models/model_poser.h"

namespace scenes {

namespace {

using engine::Material;
using engine::MeshRef;
using engine::SceneObject;

// The scale stays on the new object, so whatever is later hung from the returned part is stretched
// with it. The belly and back decorations rely on this: their numbers are fractions of the body.
// Joints that must keep true lengths come from Pivot.
SceneObject& Part(SceneObject& parent, const char* name, const MeshRef& mesh,
                  const Material& material, glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f),
                  glm::vec3 euler = glm::vec3(0.0f)) {
  SceneObject& part = parent.AddChild(name);
  part.local().position = position;
  part.local().scale = scale;
  part.local().rotation = engine::RotationFromEulerDegrees(euler);
  part.Add<engine::MeshRenderer>(mesh, material);
  return part;
}

// An empty joint: the poser turns it, its children follow.
SceneObject& Pivot(SceneObject& parent, const char* name, glm::vec3 position) {
  // Only the position is set. With no scale here, lengths given to the children stay in creature
  // units.
  SceneObject& pivot = parent.AddChild(name);
  pivot.local().position = position;
  return pivot;
}

}  // namespace

namespace {

// The materials and meshes every part of one creature is made of.
struct CreatureKit {
  Material skin;
  Material belly;
  Material accent;
  Material dark;
  Material teeth;
  // The sphere and the cones are one unit across before scaling, so the scale passed to Part reads
  // as a size: a sphere of radius 0.5 scaled by 0.6 is 0.6 wide.
  MeshRef sphere;
  MeshRef cone;
  MeshRef limb;
  MeshRef box;
};

CreatureKit MakeCreatureKit(const CreatureStyle& s) {
  // Designated initialisers must follow the order in which CreatureKit declares its members. The
  // dark and teeth colours are fixed, so they are the same for every species.
  return CreatureKit{
      .skin = Material::Colored(s.skin, s.pattern, 3.0f),
      .belly = Material::Colored(s.belly, engine::Pattern::kNoise, 2.0f),
      .accent = Material::Colored(s.accent, engine::Pattern::kNoise, 2.0f),
      .dark = Material::Colored({0.05f, 0.05f, 0.05f, 1.0f}),
      .teeth = Material::Colored({0.95f, 0.93f, 0.85f, 1.0f}),
      .sphere = engine::shapes::Sphere(0.5f, 16, 10),
      .cone = engine::shapes::Cone(0.5f, 1.0f, 10, 0.0f),
      .limb = engine::shapes::Cone(0.5f, 1.0f, 8, 0.6f),
      .box = engine::shapes::Box(),
  };
}

// Neck and head, forward of the body.
void BuildNeckAndHead(SceneObject& pose_root, const CreatureStyle& s, const CreatureKit& k,
                      CreatureRig& rig) {
  const float hip = s.hip_height;
  const float body_front = s.body_size.z * 0.5f;
  // The neck starts at 80% of the body's half length so that its root is buried in the ellipsoid
  // and no gap shows. For the raptor that is y = 0.9 + 0.65 * 0.3 = 1.095 and z = 0.65 * 0.8 =
  // 0.52.
  SceneObject& neck_pivot =
      Pivot(pose_root, "Neck", {0, hip + s.body_size.y * 0.3f, body_front * 0.8f});
  // A biped carries its head high, a quadruped nearly level. The raptor's head joint sits 0.45 *
  // 0.4 * 1.6 = 0.288 above the neck joint, the anky's only 0.1 * 0.3 * 1.6 = 0.048.
  const float neck_rise = s.plan == BodyPlan::kBiped ? 0.45f : 0.1f;
  Part(neck_pivot, "NeckMesh", k.limb, k.skin,
       {0, neck_rise * s.neck_length, s.neck_length * 0.45f},
       {s.head_size * 0.55f, s.neck_length * 1.1f, s.head_size * 0.55f}, {70, 0, 0});
  SceneObject& head =
      Pivot(neck_pivot, "Head", {0, neck_rise * s.neck_length * 1.6f, s.neck_length * 0.9f});
  rig.head = &head;
  // Everything on the head is a multiple of h, so changing head_size resizes the face without
  // moving its features out of place.
  const float h = s.head_size;
  Part(head, "Skull", k.sphere, k.skin, {0, 0.05f * h, 0.35f * h}, {0.8f * h, 0.7f * h, 1.3f * h});
  Part(head, "Snout", k.box, k.skin, {0, -0.02f * h, 0.85f * h}, {0.55f * h, 0.35f * h, 0.7f * h});
  Part(head, "EyeL", k.sphere, k.dark, {-0.33f * h, 0.22f * h, 0.55f * h}, glm::vec3(0.14f * h));
  Part(head, "EyeR", k.sphere, k.dark, {0.33f * h, 0.22f * h, 0.55f * h}, glm::vec3(0.14f * h));
  // The hinge is at the back of the mouth and the jaw mesh lies wholly in front of it, from 0.025h
  // to 0.875h, so turning this joint swings the front of the jaw open.
  SceneObject& jaw = Pivot(head, "Jaw", {0, -0.2f * h, 0.3f * h});
  rig.jaw = &jaw;
  Part(jaw, "JawMesh", k.box, k.belly, {0, -0.05f * h, 0.45f * h},
       {0.5f * h, 0.16f * h, 0.85f * h});
  // The teeth are children of the jaw and open with it. They span 0.02h to 0.08h in height while
  // the jaw's top is at 0.03h, so they stand just proud of it.
  if (s.plan == BodyPlan::kBiped) {
    Part(jaw, "Teeth", k.box, k.teeth, {0, 0.05f * h, 0.5f * h}, {0.45f * h, 0.06f * h, 0.75f * h});
  }
  if (s.horns) {
    Part(head, "HornL", k.cone, k.teeth, {-0.25f * h, 0.45f * h, 0.45f * h},
         glm::vec3(0.18f * h, 0.6f * h, 0.18f * h), {-30, 0, 0});
    Part(head, "HornR", k.cone, k.teeth, {0.25f * h, 0.45f * h, 0.45f * h},
         glm::vec3(0.18f * h, 0.6f * h, 0.18f * h), {-30, 0, 0});
  }
  if (s.crest) {
    Part(head, "Crest", k.box, k.accent, {0, 0.45f * h, 0.3f * h}, {0.08f * h, 0.4f * h, 0.9f * h});
  }
}

// Tail: segments that taper, each a child of the one before so a sway bends the whole tail.
void BuildTail(SceneObject& pose_root, const CreatureStyle& s, const CreatureKit& k,
               CreatureRig& rig) {
  const float body_front = s.body_size.z * 0.5f;
  SceneObject* tail_parent =
      &Pivot(pose_root, "Tail", {0, s.hip_height + s.body_size.y * 0.2f, -body_front * 0.8f});
  const int segments = 3;
  // The length is shared equally, so tail_length sets the whole tail: 1.8 for the raptor gives
  // three segments of 0.6.
  const float seg_length = s.tail_length / segments;
  // Each segment starts as thick as the last one ended, so the tail tapers smoothly.
  constexpr float kTaper = 0.62f;
  const auto tail_cone = engine::shapes::Cone(0.5f, 1.0f, 10, 0.5f * kTaper);
  float girth = s.body_size.x * 0.62f;
  for (int i = 0; i < segments; ++i) {
    // The first joint sits right on the tail root; each later one sits a full segment behind its
    // parent. Because rotations are inherited, the droop adds up to 6, 12 and then 18 degrees.
    SceneObject& seg = Pivot(*tail_parent, "TailJoint", {0, 0, i == 0 ? 0.0f : -seg_length});
    // A slight droop along the tail.
    seg.local().rotation = engine::RotationFromEulerDegrees({-6.0f, 0.0f, 0.0f});
    // The -90 degree turn lays the cone's long axis backwards, so the y scale is the length. The
    // extra 8% makes neighbouring segments overlap and hides the seams when the tail bends.
    Part(seg, "TailMesh", tail_cone, k.skin, {0, 0, -seg_length * 0.5f},
         {girth, seg_length * 1.08f, girth * 0.85f}, {-90, 0, 0});
    rig.tail.push_back(&seg);
    tail_parent = &seg;
    girth *= kTaper;
  }
  if (s.tail_club) {
    // Uses the last joint pushed by the loop, so it must come after it. The offset puts the club's
    // centre just beyond the mesh's end at 1.04 segment lengths, and it moves with the tip.
    Part(*rig.tail.back(), "Club", k.sphere, k.accent, {0, 0, -seg_length * 1.05f},
         {0.55f, 0.4f, 0.5f});
  }
}

// Back decorations: a sail, plates or armour studs along the body.
void BuildBackDecorations(SceneObject& body, const CreatureStyle& s, const CreatureKit& k) {
  // Positions and sizes here are fractions of the body, whose surface is 0.5 from its centre along
  // each axis. The sail's centre at 0.62 with height 0.9 starts at 0.17, so its lower part is
  // hidden inside.
  if (s.sail) {
    Part(body, "Sail", k.sphere, k.accent, {0, 0.62f, -0.05f}, {0.06f, 0.9f, 0.85f});
  }
  if (s.back_plates) {
    for (int i = 0; i < 5; ++i) {
      const float z = 0.35f - 0.17f * static_cast<float>(i);
      Part(body, "Plate", k.cone, k.accent, {0, 0.48f, z}, {0.05f, 0.3f, 0.18f});
    }
  }
  if (s.armour_studs) {
    const MeshRef stud = engine::shapes::Rock(0.5f, 0.25f, 7);
    // Three rows of four studs. The outer rows sit lower, at 0.38 instead of 0.44, to follow the
    // curve of the back. The body's scale stretches each stud: on the anky 0.14 becomes about 0.18
    // wide, 0.11 tall and 0.27 long.
    for (int row = -1; row <= 1; ++row) {
      for (int i = 0; i < 4; ++i) {
        const float z = 0.3f - 0.2f * static_cast<float>(i);
        Part(
            body, "Stud", stud, k.accent,
            {0.28f * static_cast<float>(row), 0.44f - 0.06f * std::abs(static_cast<float>(row)), z},
            glm::vec3(0.14f));
      }
    }
  }
}

// Legs (two or four) and, on a biped, the small arms.
void BuildLimbs(SceneObject& pose_root, const CreatureStyle& s, const CreatureKit& k,
                CreatureRig& rig) {
  const float hip = s.hip_height;
  const float body_front = s.body_size.z * 0.5f;
  // Legs: a pivot at the hip with a thigh and a shin below it, and a foot.
  auto leg = [&](const char* name, glm::vec3 hip_at, float length, float thickness) {
    SceneObject& pivot = Pivot(pose_root, name, hip_at);
    // The thigh covers the top 56% of the leg and the shin runs from 47% to 97%, so they overlap
    // at the knee. Both belong to one pivot: the leg swings stiffly from the hip.
    Part(pivot, "Thigh", k.limb, k.skin, {0, -length * 0.28f, 0},
         {thickness * 1.3f, length * 0.56f, thickness * 1.3f}, {180, 0, 0});
    Part(pivot, "Shin", k.limb, k.skin, {0, -length * 0.72f, 0},
         {thickness, length * 0.5f, thickness}, {180, 0, 0});
    Part(pivot, "Foot", k.box, k.accent, {0, -length + 0.04f, thickness * 0.5f},
         {thickness * 1.3f, 0.08f, thickness * 2.2f});
    rig.legs.push_back(&pivot);
  };
  // The same value is the hip joint's height and the leg's length, which brings the soles to y =
  // 0. Changing one without the other would make the creature float or sink.
  const float leg_top = hip + 0.05f;
  const float spread = s.body_size.x * 0.35f;
  // The calls fix the order of rig.legs, which carries no names: left, right for a biped; front
  // left, front right, back left, back right for a quadruped. Keep to it when adding or moving
  // legs.
  if (s.plan == BodyPlan::kBiped) {
    leg("LegL", {-spread, leg_top, -0.05f}, leg_top, s.leg_thickness);
    leg("LegR", {spread, leg_top, -0.05f}, leg_top, s.leg_thickness);
    auto arm = [&](const char* name, float x) {
      SceneObject& pivot =
          Pivot(pose_root, name, {x, hip + s.body_size.y * 0.1f, body_front * 0.7f});
      Part(pivot, "ArmMesh", k.limb, k.skin, {0, -0.15f, 0.06f}, {0.09f, 0.32f, 0.09f},
           {160, 0, 0});
      rig.arms.push_back(&pivot);
    };
    arm("ArmL", -spread * 0.8f);
    arm("ArmR", spread * 0.8f);
  } else {
    const float z = s.body_size.z * 0.32f;
    leg("LegFL", {-spread, leg_top, z}, leg_top, s.leg_thickness);
    leg("LegFR", {spread, leg_top, z}, leg_top, s.leg_thickness);
    leg("LegBL", {-spread, leg_top, -z}, leg_top, s.leg_thickness);
    leg("LegBR", {spread, leg_top, -z}, leg_top, s.leg_thickness);
  }
}

// Wings: a membrane from the shoulder out to the tip, hinged at the shoulder so a beat
// swings the whole wing up and down.
void BuildWings(SceneObject& pose_root, const CreatureStyle& s, const CreatureKit& k,
                CreatureRig& rig) {
  // Written as a negated test so that zero, negative and NaN spans all leave rig.wings empty.
  if (!(s.wing_span > 0.0f)) return;
  const float half = s.wing_span * 0.5f;
  const float body_front = s.body_size.z * 0.5f;
  for (float side : {-1.0f, 1.0f}) {
    SceneObject& shoulder = Pivot(
        pose_root, side < 0.0f ? "WingL" : "WingR",
        {side * s.body_size.x * 0.35f, s.hip_height + s.body_size.y * 0.3f, body_front * 0.3f});
    // Centred half a wing out and one wing wide, the membrane runs from the hinge to the tip. With
    // a span of 4.2, half is 2.1 and the centre is 1.05 from the shoulder.
    Part(shoulder, "WingMembrane", k.sphere, k.accent, {side * half * 0.5f, 0.0f, -0.1f},
         {half, 0.05f, s.body_size.z * 0.75f});
    // The turn about z lays the bone along the wing; its sign follows the side, which keeps the
    // two bones mirror images.
    Part(shoulder, "WingBone", k.limb, k.skin, {side * half * 0.5f, 0.02f, 0.2f},
         {0.06f, half, 0.06f}, {0.0f, 0.0f, side * 90.0f});
    rig.wings.push_back(&shoulder);
  }
}

}  // namespace

CreatureRig BuildCreatureModel(SceneObject& model, const CreatureStyle& s) {
  CreatureRig rig;
  // The poser turns and lowers this pivot on death, so the model's own placement stays free
  // for whoever faces it along the direction of travel.
  SceneObject& pose_root = model.AddChild("PoseRoot");
  // The rig holds plain pointers into this tree, so its parts must outlive every use of the rig.
  rig.root = &pose_root;
  const CreatureKit kit = MakeCreatureKit(s);

  // The body comes first because the back decorations are hung from it. Neck, tail, limbs and
  // wings go under pose_root instead, where the body's uneven scale can't distort them.
  SceneObject& body = Part(pose_root, "Body", kit.sphere, kit.skin,
                           {0, s.hip_height + s.body_size.y * 0.15f, 0}, s.body_size);
  rig.body = &body;
  // The belly is a flattened sphere under the body, in the lighter colour.
  Part(body, "Belly", kit.sphere, kit.belly, {0, -0.18f, 0.02f}, {0.85f, 0.7f, 0.9f});

  BuildNeckAndHead(pose_root, s, kit, rig);
  BuildTail(pose_root, s, kit, rig);
  BuildBackDecorations(body, s, kit);
  BuildLimbs(pose_root, s, kit, rig);
  BuildWings(pose_root, s, kit, rig);

  // Assigned after all the builders have run, since the poser keeps its own copy of the joint
  // lists; a joint pushed into the local rig later would not reach it.
  auto& poser = model.Add<CreaturePoser>();
  poser.rig = rig;
  return rig;
}

namespace {

using engine::Pattern;
using glm::vec3;
using glm::vec4;
constexpr BodyPlan kBi = BodyPlan::kBiped;
constexpr BodyPlan kQuad = BodyPlan::kQuadruped;

// One row a species: how it is built and coloured. The flags say which decorations it wears.
enum Wears : unsigned {
  // Each flag is a separate bit, so a row can combine them: kStuds | kClub is 2 + 4 = 6.
  kNothing = 0,
  kPlates = 1,
  kStuds = 2,
  kClub = 4,
  kSail = 8,
  kHorns = 16,
  kCrest = 32,
};

// The table fills this by position, so the field order must match its columns. The six floats in a
// row deserve care: swapping two of them still compiles and only shows as a misshapen creature.
struct StyleRow {
  StyleId id;
  BodyPlan plan;
  vec4 skin, belly, accent;
  Pattern pattern;
  vec3 body_size;
  float hip_height, head_size, neck_length, tail_length, leg_thickness, wing_span;
  unsigned wears;
};

// clang-format off
const StyleRow kStyleRows[] = {
  // id              plan   skin                        belly                      accent                      pattern           body size             hip    head   neck   tail  leg    wings wears
  {StyleId::kRaptor, kBi,   {0.55f, 0.42f, 0.22f, 1},  {0.85f, 0.78f, 0.6f, 1},  {0.25f, 0.15f, 0.1f, 1},   Pattern::kScales, {0.6f, 0.65f, 1.3f},  0.9f,  0.42f, 0.4f,  1.8f, 0.2f,  0.0f, kCrest},
  {StyleId::kRex,    kBi,   {0.32f, 0.38f, 0.25f, 1},  {0.7f, 0.66f, 0.5f, 1},   {0.2f, 0.16f, 0.12f, 1},   Pattern::kScales, {1.0f, 1.05f, 1.8f},  1.1f,  0.8f,  0.4f,  1.9f, 0.28f, 0.0f, kNothing},
  {StyleId::kSpino,  kBi,   {0.3f, 0.42f, 0.5f, 1},    {0.78f, 0.78f, 0.7f, 1},  {0.75f, 0.3f, 0.15f, 1},   Pattern::kScales, {0.85f, 0.9f, 1.9f},  1.05f, 0.6f,  0.6f,  2.0f, 0.22f, 0.0f, kSail},
  {StyleId::kAnky,   kQuad, {0.55f, 0.5f, 0.35f, 1},   {0.75f, 0.7f, 0.55f, 1},  {0.35f, 0.3f, 0.22f, 1},   Pattern::kRock,   {1.3f, 0.8f, 1.9f},   0.6f,  0.45f, 0.3f,  1.4f, 0.26f, 0.0f, kStuds | kClub},
  {StyleId::kComp,   kBi,   {0.45f, 0.55f, 0.3f, 1},   {0.85f, 0.78f, 0.6f, 1},  {0.2f, 0.3f, 0.15f, 1},    Pattern::kScales, {0.5f, 0.5f, 1.0f},   0.7f,  0.35f, 0.4f,  1.8f, 0.2f,  0.0f, kNothing},
  {StyleId::kDime,   kQuad, {0.5f, 0.35f, 0.3f, 1},    {0.75f, 0.7f, 0.55f, 1},  {0.8f, 0.45f, 0.2f, 1},    Pattern::kScales, {0.9f, 0.6f, 1.8f},   0.45f, 0.45f, 0.3f,  1.4f, 0.26f, 0.0f, kSail},
  {StyleId::kDilo,   kBi,   {0.55f, 0.55f, 0.3f, 1},   {0.85f, 0.78f, 0.6f, 1},  {0.8f, 0.2f, 0.15f, 1},    Pattern::kScales, {0.7f, 0.75f, 1.5f},  1.0f,  0.5f,  0.4f,  1.8f, 0.2f,  0.0f, kCrest},
  {StyleId::kPtera,  kBi,   {0.5f, 0.45f, 0.5f, 1},    {0.85f, 0.78f, 0.6f, 1},  {0.75f, 0.3f, 0.25f, 1},   Pattern::kScales, {0.55f, 0.55f, 0.9f}, 0.6f,  0.5f,  0.55f, 0.5f, 0.12f, 4.2f, kCrest},
  {StyleId::kOvi,    kBi,   {0.35f, 0.45f, 0.55f, 1},  {0.85f, 0.78f, 0.6f, 1},  {0.9f, 0.8f, 0.3f, 1},     Pattern::kScales, {0.6f, 0.65f, 1.3f},  0.9f,  0.38f, 0.4f,  1.8f, 0.2f,  0.0f, kCrest},
  {StyleId::kTric,   kQuad, {0.45f, 0.5f, 0.4f, 1},    {0.75f, 0.7f, 0.55f, 1},  {0.6f, 0.45f, 0.3f, 1},    Pattern::kScales, {1.3f, 0.8f, 1.9f},   0.6f,  0.7f,  0.3f,  1.4f, 0.26f, 0.0f, kHorns | kCrest},
};
// clang-format on

CreatureStyle FromRow(const StyleRow& r) {
  // Every field of the style is overwritten, so the defaults in CreatureStyle have no effect on a
  // species from the table.
  CreatureStyle s;
  s.plan = r.plan;
  s.skin = r.skin;
  s.belly = r.belly;
  s.accent = r.accent;
  s.pattern = r.pattern;
  s.body_size = r.body_size;
  s.hip_height = r.hip_height;
  s.head_size = r.head_size;
  s.neck_length = r.neck_length;
  s.tail_length = r.tail_length;
  s.leg_thickness = r.leg_thickness;
  s.wing_span = r.wing_span;
  // Unpacks the bits one by one. For the anky's 6, the tests against 2 and 4 succeed and the
  // others give 0, so it gets studs and a club only.
  s.back_plates = (r.wears & kPlates) != 0;
  s.armour_studs = (r.wears & kStuds) != 0;
  s.tail_club = (r.wears & kClub) != 0;
  s.sail = (r.wears & kSail) != 0;
  s.horns = (r.wears & kHorns) != 0;
  s.crest = (r.wears & kCrest) != 0;
  return s;
}

}  // namespace

CreatureStyle StyleOf(StyleId id) {
  // Matches by id, so the rows may stand in any order; if an id appeared twice, the first row
  // would win.
  for (const StyleRow& row : kStyleRows) {
    if (row.id == id) return FromRow(row);
  }
  // An id without a row gets the default style, a plain biped with no decorations or wings, and no
  // error is raised.
  return CreatureStyle{};
}

}  // namespace scenes
