/*
 * Builds a creature from a CreatureStyle: a tree of joint objects under the model, one skinned
 * mesh around them, and the renderer and poser that use both. The skeleton comes first, because
 * the mesh pieces are placed through its rest matrices and bound by its joint numbers. Creatures
 * of the same style share a mesh from a cache, while each has joints of its own. The table near
 * the end describes the species, and StyleOf turns one of its rows into the style that
 * BuildCreatureModel takes.
 */
#include "scenes/models/dinosaur_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "scenes/models/creature_mesh.h"
#include "scenes/models/model_poser.h"

namespace scenes {

namespace {

using engine::SceneObject;

// The skeleton as it is built: every joint with its parent among them and where it stands in
// the rest pose, in the model's own space.
struct Skeleton {
  // The three lists run in step: a joint's number is its place in each of them, and that number is
  // what the mesh's anchors store.
  std::vector<SceneObject*> joints;
  std::vector<int> parents;
  std::vector<glm::mat4> rest;  // model space

  // `parent_object` and `parent` must name the same joint; the root passes the model itself and
  // -1. A parent has to be added before its children, because its rest matrix is read here.
  int Add(SceneObject& parent_object, int parent, const char* name, glm::vec3 position,
          glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
    SceneObject& o = parent_object.AddChild(name);
    o.local().position = position;
    o.local().rotation = rotation;
    joints.push_back(&o);
    parents.push_back(parent);
    const glm::mat4 local = o.local().Matrix();
    // The root's own matrix is its rest matrix, so the model's placement in the world stays out of
    // the mesh.
    rest.push_back(parent < 0 ? local : rest[static_cast<size_t>(parent)] * local);
    return static_cast<int>(joints.size() - 1);
  }
  SceneObject& operator[](int j) const { return *joints[static_cast<size_t>(j)]; }
  // A point given in joint j's own space, in the model's.
  glm::vec3 At(int j, glm::vec3 local) const {
    return glm::vec3(rest[static_cast<size_t>(j)] * glm::vec4(local, 1.0f));
  }
};

// Joint numbers in the Skeleton, sorted by body part. Entry i of hips, knees and feet is the same
// leg, and entry i of wings and wing_tips the same wing. Parts that a style lacks leave their
// lists empty.
struct Joints {
  int root = 0, body = 0, neck = 0, head = 0, jaw = 0;
  std::vector<int> tail;
  std::vector<int> hips, knees, feet;
  std::vector<int> arms, wings, wing_tips;
};

// Binds a point wholly to one joint: with both numbers equal the builder gives it full weight.
SkinAnchor On(int joint) {
  return {joint, joint, 0.0f};
}
SkinAnchor Between(int a, int b, float blend) {
  return {a, b, blend};
}

glm::vec3 Rgb(glm::vec4 c) {
  return glm::vec3(c);
}

// The paints of one creature.
struct Paints {
  CreaturePaint skin, limbs, accent, dark, bone, sail;
};

Paints MakePaints(const CreatureStyle& s) {
  Paints p;
  // The kinds are the values the skin vertices carry: 0 for none, 128 for stripes, 255 for spots.
  uint8_t kind = 0;
  if (s.markings == CreatureStyle::Markings::kStripes) kind = 128;
  if (s.markings == CreatureStyle::Markings::kSpots) kind = 255;
  p.skin = {Rgb(s.skin), Rgb(s.belly), Rgb(s.accent), kind, s.marking_frequency};
  p.limbs = p.skin;
  // Limbs go less than halfway to the belly colour, so their lighter side is weaker than the
  // body's.
  p.limbs.belly = glm::mix(Rgb(s.skin), Rgb(s.belly), 0.45f);
  p.accent = {Rgb(s.accent), Rgb(s.accent) * 0.8f, Rgb(s.accent), 0, 1.0f};
  p.dark = {glm::vec3(0.04f), glm::vec3(0.04f), glm::vec3(0.04f), 0, 1.0f};
  p.bone = {glm::vec3(0.93f, 0.9f, 0.8f), glm::vec3(0.85f, 0.8f, 0.7f), glm::vec3(0.0f), 0, 1.0f};
  // The sail's ribs, darker bands across it.
  p.sail = {Rgb(s.accent), Rgb(s.accent), Rgb(s.accent) * 0.55f, 128, 7.0f};
  return p;
}

// The tail's segments taper from the body's width to a point.
constexpr int kTailSegments = 4;

// Adds the joints in an order that depends on the style alone. The shared mesh relies on this: its
// joint numbers have to mean the same parts in each creature of that style.
Joints BuildSkeleton(SceneObject& model, const CreatureStyle& s, Skeleton& k, CreatureRig& rig) {
  Joints j;
  const float hip = s.hip_height;
  const float body_front = s.body_size.z * 0.5f;
  const float h = s.head_size;
  // The poser turns and lowers this pivot on death, so the model's own placement stays free
  // for whoever faces it along the direction of travel.
  j.root = k.Add(model, -1, "PoseRoot", glm::vec3(0.0f));
  // LoftSpine and BackTop use the same 0.15 of the body's height for the middle of the body;
  // change all three together, or skin and joint part.
  j.body = k.Add(k[j.root], j.root, "Body", {0, hip + s.body_size.y * 0.15f, 0});
  j.neck = k.Add(k[j.root], j.root, "Neck", {0, hip + s.body_size.y * 0.3f, body_front * 0.8f});
  // A biped carries its head high and a quadruped nearly level: the rise is 0.45 * 1.6 = 0.72 of
  // the neck's length against 0.16.
  const float neck_rise = s.plan == BodyPlan::kBiped ? 0.45f : 0.1f;
  j.head =
      k.Add(k[j.neck], j.neck, "Head", {0, neck_rise * s.neck_length * 1.6f, s.neck_length * 0.9f});
  j.jaw = k.Add(k[j.head], j.head, "Jaw", {0, -0.2f * h, 0.3f * h});
  // The snout's end: where the creature's reach is measured from (not a joint).
  SceneObject& snout = k[j.head].AddChild("Snout");
  snout.local().position = {0, -0.02f * h, 0.85f * h};
  snout.local().scale = {0.55f * h, 0.35f * h, 0.7f * h};
  if (s.tail_length > 0.0f) {
    // "Tail" is a fixed base that does not go into j.tail. The first tail joint sits right on it
    // and the others one segment behind each other, so the tip lies one segment past the last
    // joint.
    int parent =
        k.Add(k[j.root], j.root, "Tail", {0, hip + s.body_size.y * 0.2f, -body_front * 0.8f});
    const float seg = s.tail_length / kTailSegments;
    // Each joint turns within its parent, so the droop adds up: 6, 12, 18, then 24 degrees at the
    // last one.
    for (int i = 0; i < kTailSegments; ++i) {
      // A slight droop along the tail.
      parent = k.Add(k[parent], parent, "TailJoint", {0, 0, i == 0 ? 0.0f : -seg},
                     engine::RotationFromEulerDegrees({-6.0f, 0.0f, 0.0f}));
      j.tail.push_back(parent);
    }
  }
  // Legs: hip, knee, ankle. Hind knees bend forward, a quadruped's front elbows back.
  const float leg_top = hip + 0.05f;
  const float spread = s.body_size.x * 0.35f;
  const float t = s.leg_thickness;
  // The height of the ankle above the ground. BuildLimbs puts the sole the same 0.45 of the
  // thickness below the ankle, which brings the foot to the ground.
  rig.sole_height = t * 0.45f;
  auto leg = [&](const char* name, glm::vec3 at, bool front) {
    // Two equal drops reach from the hip to the ankle. With hip height 1.1 and thickness 0.28 the
    // top is 1.15, the sole height 0.126 and a drop 0.512, which leaves the ankle at 1.15 - 1.024
    // = 0.126.
    const float drop = (leg_top - rig.sole_height) * 0.5f;
    // Forward is +z. The knee moves by this much and the ankle moves back by the same, so the foot
    // stands straight below the hip.
    const float bend = (front && s.plan == BodyPlan::kQuadruped ? -0.12f : 0.12f) * leg_top;
    const int hip_joint = k.Add(k[j.root], j.root, name, at);
    const int knee = k.Add(k[hip_joint], hip_joint, "Knee", {0, -drop, bend});
    const int foot = k.Add(k[knee], knee, "Ankle", {0, -drop, -bend});
    j.hips.push_back(hip_joint);
    j.knees.push_back(knee);
    j.feet.push_back(foot);
  };
  // The order of these calls is the order of the rig's legs: left, right for a biped; front left,
  // front right, back left, back right for a quadruped.
  if (s.plan == BodyPlan::kBiped) {
    leg("LegL", {-spread, leg_top, -0.05f}, false);
    leg("LegR", {spread, leg_top, -0.05f}, false);
    for (float side : {-1.0f, 1.0f}) {
      j.arms.push_back(
          k.Add(k[j.root], j.root, side < 0 ? "ArmL" : "ArmR",
                {side * spread * 0.8f, hip + s.body_size.y * 0.1f, body_front * 0.7f}));
    }
  } else {
    const float z = s.body_size.z * 0.32f;
    leg("LegFL", {-spread, leg_top, z}, true);
    leg("LegFR", {spread, leg_top, z}, true);
    leg("LegBL", {-spread, leg_top, -z}, false);
    leg("LegBR", {spread, leg_top, -z}, false);
  }
  if (s.wing_span > 0.0f) {
    const float half = s.wing_span * 0.5f;
    // Left goes first, and BuildWings takes the side of a wing from its place in the list.
    for (float side : {-1.0f, 1.0f}) {
      const int shoulder =
          k.Add(k[j.root], j.root, side < 0 ? "WingL" : "WingR",
                {side * s.body_size.x * 0.35f, hip + s.body_size.y * 0.3f, body_front * 0.3f});
      j.wings.push_back(shoulder);
      // The tip joint stands at 0.45 of the half span, the same share at which BuildWings starts
      // to blend the membrane towards it.
      j.wing_tips.push_back(k.Add(k[shoulder], shoulder, "WingTip", {side * half * 0.45f, 0, 0}));
    }
  }
  // The rig points at the very objects the renderer gets as joints, so turning one through the rig
  // moves the skin bound to it.
  rig.root = &k[j.root];
  rig.body = &k[j.body];
  rig.neck = &k[j.neck];
  rig.head = &k[j.head];
  rig.jaw = &k[j.jaw];
  for (int i : j.tail) rig.tail.push_back(&k[i]);
  for (int i : j.hips) rig.legs.push_back(&k[i]);
  for (int i : j.knees) rig.knees.push_back(&k[i]);
  for (int i : j.feet) rig.feet.push_back(&k[i]);
  for (int i : j.arms) rig.arms.push_back(&k[i]);
  for (int i : j.wings) rig.wings.push_back(&k[i]);
  return j;
}

// The spine's tube, from the tail's tip through the body and the neck to the snout.
void LoftSpine(CreatureMeshBuilder& b, const CreatureStyle& s, const Skeleton& k, const Joints& j,
               const Paints& p, int detail) {
  const glm::vec3 size = s.body_size;
  const float h = s.head_size;
  const float body_y = s.hip_height + size.y * 0.15f;
  // The tube passes through the sections in list order, so they have to be added from back to
  // front.
  std::vector<LoftSection> spine;
  if (!j.tail.empty()) {
    const float seg = s.tail_length / kTailSegments;
    // A point of no size closes the tube at the tail's tip.
    spine.push_back({k.At(j.tail.back(), {0, 0, -seg}), 0.0f, 0.0f, On(j.tail.back())});
    // Half widths from the tail's root backwards, each 0.7 of the one before: for a body 1.0 wide
    // they are 0.31, 0.217, 0.152 and 0.106.
    float girth = size.x * 0.62f * 0.5f;
    std::vector<float> girths;
    for (int i = 0; i < kTailSegments; ++i) {
      girths.push_back(girth);
      girth *= 0.7f;
    }
    // Reversed, because the girths were worked out from the root and the tube starts at the tip.
    for (int i = kTailSegments - 1; i >= 0; --i) {
      const float g = girths[static_cast<size_t>(i)];
      const int joint = j.tail[static_cast<size_t>(i)];
      spine.push_back({k.At(joint, {0, 0, 0}), g, g * 0.95f, On(joint)});
    }
  } else {
    // Without a tail the tube closes at the back of the body instead.
    spine.push_back({{0, body_y, -size.z * 0.5f}, 0.0f, 0.0f, On(j.body)});
  }
  // The neck follows the head's size, but a wide body sets a minimum: head 0.8 and width 1.0 give
  // max(0.24, 0.16) = 0.24.
  const float neck_r = std::max(h * 0.3f, size.x * 0.16f);
  spine.push_back(
      {{0, body_y + size.y * 0.02f, -size.z * 0.27f}, size.x * 0.46f, size.y * 0.46f, On(j.body)});
  spine.push_back({{0, body_y, 0.0f}, size.x * 0.5f, size.y * 0.5f, On(j.body)});
  spine.push_back(
      {{0, body_y + size.y * 0.03f, size.z * 0.25f}, size.x * 0.45f, size.y * 0.46f, On(j.body)});
  const glm::vec3 neck_base = k.At(j.neck, {0, 0, 0});
  const glm::vec3 head_base = k.At(j.head, {0, 0, 0});
  // The shoulders lie halfway between the body's front and the neck. Loft counts a blend of 0.5 as
  // the second joint, so the skin passes from body to neck over the rings leading up to here.
  spine.push_back({glm::mix(neck_base, {0, body_y + size.y * 0.1f, size.z * 0.4f}, 0.5f),
                   glm::mix(neck_r * 1.5f, size.x * 0.36f, 0.5f), size.y * 0.32f,
                   Between(j.body, j.neck, 0.5f)});
  spine.push_back({neck_base, neck_r * 1.25f, neck_r * 1.3f, On(j.neck)});
  // A blend of 0.4 counts as the neck in Loft, so the change to the head falls between this
  // section and the skull's base.
  spine.push_back({glm::mix(neck_base, head_base, 0.5f), neck_r, neck_r * 1.05f,
                   Between(j.neck, j.head, 0.4f)});
  spine.push_back(
      {head_base + glm::vec3(0, 0.02f * h, -0.05f * h), h * 0.33f, h * 0.32f, On(j.head)});
  spine.push_back({k.At(j.head, {0, 0.06f * h, 0.35f * h}), h * 0.4f, h * 0.34f, On(j.head)});
  spine.push_back({k.At(j.head, {0, 0.02f * h, 0.8f * h}), h * 0.27f, h * 0.2f, On(j.head)});
  spine.push_back({k.At(j.head, {0, -0.01f * h, 1.12f * h}), h * 0.16f, h * 0.12f, On(j.head)});
  spine.push_back({k.At(j.head, {0, -0.02f * h, 1.22f * h}), 0.0f, 0.0f, On(j.head)});
  // With a tail there are 16 sections. Detail 3 makes 15 * 3 + 1 = 46 rings of 20 sides, detail 1
  // makes 16 rings of 12.
  b.Loft(spine, detail, 8 + 4 * detail, p.skin);
}

void BuildHeadParts(CreatureMeshBuilder& b, const CreatureStyle& s, const Skeleton& k,
                    const Joints& j, const Paints& p, int detail) {
  const float h = s.head_size;
  // The lower jaw, hinged under the skull.
  CreaturePaint jaw = p.skin;
  // The jaw is paler than the skull and unmarked, so its edge shows along the mouth.
  jaw.color = glm::mix(Rgb(s.skin), Rgb(s.belly), 0.6f);
  jaw.marking_kind = 0;
  const LoftSection jaw_sections[] = {
      {k.At(j.jaw, {0, 0.02f * h, -0.1f * h}), 0.0f, 0.0f, On(j.jaw)},
      {k.At(j.jaw, {0, 0.0f, 0.05f * h}), 0.22f * h, 0.1f * h, On(j.jaw)},
      {k.At(j.jaw, {0, -0.02f * h, 0.45f * h}), 0.22f * h, 0.09f * h, On(j.jaw)},
      {k.At(j.jaw, {0, 0.0f, 0.78f * h}), 0.14f * h, 0.06f * h, On(j.jaw)},
      {k.At(j.jaw, {0, 0.02f * h, 0.88f * h}), 0.0f, 0.0f, On(j.jaw)},
  };
  // A closed tube of its own, bound to the jaw joint alone, so the mouth can open without
  // stretching the skull.
  b.Loft(jaw_sections, detail, 6 + 2 * detail, jaw);
  for (float side : {-1.0f, 1.0f}) {
    b.Ellipsoid(k.At(j.head, {side * 0.33f * h, 0.2f * h, 0.55f * h}), glm::vec3(0.08f * h),
                On(j.head), p.dark, 6 + 2 * detail, 4 + detail);
    // Teeth go only into the detailed mesh. They hang from the head joint, five a side, and stay
    // with the skull when the jaw drops.
    if (s.plan == BodyPlan::kBiped && detail > 1) {
      for (int i = 0; i < 5; ++i) {
        const float z = (0.55f + 0.12f * static_cast<float>(i)) * h;
        const glm::vec3 root = k.At(j.head, {side * 0.19f * h, -0.13f * h, z});
        b.Cone(root, root + glm::vec3(0, -0.08f * h, 0.01f * h), 0.025f * h, On(j.head), p.bone, 4);
      }
    }
  }
  if (s.horns) {
    // Two brow horns sweeping forward, and a short one on the nose.
    for (float side : {-1.0f, 1.0f}) {
      // Each horn rises 0.55 of the head's size and reaches 0.43 forward, leaning slightly
      // outwards.
      const glm::vec3 base = k.At(j.head, {side * 0.24f * h, 0.3f * h, 0.42f * h});
      b.Cone(base, k.At(j.head, {side * 0.3f * h, 0.85f * h, 0.85f * h}), 0.085f * h, On(j.head),
             p.bone, 4 + 2 * detail);
    }
    b.Cone(k.At(j.head, {0, 0.12f * h, 0.95f * h}), k.At(j.head, {0, 0.36f * h, 1.08f * h}),
           0.07f * h, On(j.head), p.bone, 4 + 2 * detail);
  }
  if (s.frill) {
    // A fan of bone behind the skull, its rim in the accent colour.
    constexpr int kColumns = 7;
    std::vector<glm::vec3> points;
    std::vector<SkinAnchor> anchors;
    for (int r = 0; r < 2; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        // The fan runs from 18 to 162 degrees, leaving it open below, where the neck passes.
        const float a = 3.14159265f * (0.1f + 0.8f * static_cast<float>(c) / (kColumns - 1));
        // The inner row sits near the skull; the outer one is wider and lies 0.3 of the head's
        // size further back, so the frill leans backwards.
        const float radius = (r == 0 ? 0.25f : 0.85f) * h;
        points.push_back(
            k.At(j.head, {-std::cos(a) * radius * 1.1f, 0.1f * h + std::sin(a) * radius,
                          -0.05f * h - 0.3f * r * h}));
        anchors.push_back(On(j.head));
      }
    }
    // A copy of the accent paint, given spots in a darker skin colour; the shared paint stays
    // plain for the other parts.
    CreaturePaint frill = p.accent;
    frill.marking_kind = 255;
    frill.marking = Rgb(s.skin) * 0.6f;
    frill.marking_frequency = 3.0f;
    b.Sheet(points, anchors, 2, kColumns, 0.05f * h, frill);
  }
  if (s.crest) {
    // A thin fin along the top of the skull.
    constexpr int kColumns = 5;
    std::vector<glm::vec3> points;
    std::vector<SkinAnchor> anchors;
    const bool flyer = s.wing_span > 0.0f;
    for (int r = 0; r < 2; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        const float u = static_cast<float>(c) / (kColumns - 1);
        // A flyer's crest runs from above the snout to 0.8 of the head's size behind the head
        // joint and keeps rising to 0.37. On others it stays over the skull and arches, from 0.08
        // at the ends to 0.36 in the middle.
        const float z = flyer ? (0.5f - 1.3f * u) * h : (0.85f - 0.75f * u) * h;
        const float rise = flyer ? 0.12f + 0.25f * u : 0.08f + 0.28f * std::sin(3.14159f * u);
        points.push_back(k.At(j.head, {0, 0.3f * h + (r == 0 ? 0.0f : rise * h), z}));
        anchors.push_back(On(j.head));
      }
    }
    b.Sheet(points, anchors, 2, kColumns, 0.04f * h, p.accent);
  }
}

void BuildLimbs(CreatureMeshBuilder& b, const CreatureStyle& s, const Skeleton& k, const Joints& j,
                const Paints& p, int detail) {
  const float t = s.leg_thickness;
  const int around = 6 + 2 * detail;
  // Hips, knees and feet are read with one index, so the three lists must stay equally long.
  for (size_t i = 0; i < j.hips.size(); ++i) {
    const int hip = j.hips[i];
    const int knee = j.knees[i];
    const int foot = j.feet[i];
    const glm::vec3 knee_at = k.At(knee, {0, 0, 0});
    const glm::vec3 foot_at = k.At(foot, {0, 0, 0});
    // Loft counts the blends of 0.5 and 0.7 as the lower joint, so the skin passes to the knee
    // joint along the lower thigh and to the foot joint along the lower shin. Both ends close
    // inside the neighbouring parts.
    const LoftSection leg[] = {
        {k.At(hip, {0, 0.2f * t, 0}), 0.0f, 0.0f, On(hip)},
        {k.At(hip, {0, 0.0f, 0}), 0.62f * t, 0.7f * t, On(hip)},
        {glm::mix(k.At(hip, {0, 0, 0}), knee_at, 0.5f), 0.55f * t, 0.62f * t, On(hip)},
        {knee_at, 0.42f * t, 0.45f * t, Between(hip, knee, 0.5f)},
        {glm::mix(knee_at, foot_at, 0.5f), 0.34f * t, 0.36f * t, On(knee)},
        {foot_at, 0.3f * t, 0.3f * t, Between(knee, foot, 0.7f)},
        {k.At(foot, {0, -0.2f * t, 0.1f * t}), 0.0f, 0.0f, On(foot)},
    };
    b.Loft(leg, detail, around, p.limbs);
    // The foot, flat on the ground, its toes forward.
    const float sole = -s.leg_thickness * 0.45f;
    // In the two middle sections the centre stands one half height above the sole, so the
    // underside there does not sink into the ground.
    const LoftSection toes[] = {
        {k.At(foot, {0, sole + 0.25f * t, -0.25f * t}), 0.0f, 0.0f, On(foot)},
        {k.At(foot, {0, sole + 0.22f * t, 0.05f * t}), 0.5f * t, 0.22f * t, On(foot)},
        {k.At(foot, {0, sole + 0.15f * t, 0.75f * t}), 0.55f * t, 0.15f * t, On(foot)},
        {k.At(foot, {0, sole + 0.08f * t, 1.2f * t}), 0.0f, 0.0f, On(foot)},
    };
    // The division drops the fraction: detail 3 gives two rings a span and detail 1 gives one.
    b.Loft(toes, 1 + detail / 2, around, p.accent);
  }
  // Arm sizes are fixed in model units and do not grow with the body; the list is empty for
  // quadrupeds.
  for (int arm : j.arms) {
    const LoftSection sections[] = {
        {k.At(arm, {0, 0.06f, -0.02f}), 0.0f, 0.0f, On(arm)},
        {k.At(arm, {0, -0.02f, 0.02f}), 0.06f, 0.065f, On(arm)},
        {k.At(arm, {0, -0.18f, 0.08f}), 0.045f, 0.05f, On(arm)},
        {k.At(arm, {0, -0.3f, 0.16f}), 0.03f, 0.03f, On(arm)},
        {k.At(arm, {0, -0.33f, 0.22f}), 0.0f, 0.0f, On(arm)},
    };
    b.Loft(sections, detail, around, p.limbs);
  }
}

// The back's top line at z (model space), on the body's ellipsoid.
float BackTop(const CreatureStyle& s, float z) {
  // Clamping keeps the root below from going negative for points beyond the body's ends, where the
  // height is then that of the body's middle line.
  const float u = std::clamp(z / (s.body_size.z * 0.5f), -1.0f, 1.0f);
  // The 0.47 is a little less than the tube's half height of 0.5, so what stands on this line
  // starts slightly inside the skin. A body 0.9 high on hips at 0.7 has its top at 0.835 + 0.423 =
  // 1.258.
  return s.hip_height + s.body_size.y * 0.15f + s.body_size.y * 0.47f * std::sqrt(1.0f - u * u);
}

void BuildBackMarks(CreatureMeshBuilder& b, const CreatureStyle& s, const Skeleton& k,
                    const Joints& j, const Paints& p, int detail) {
  const glm::vec3 size = s.body_size;
  if (s.sail) {
    // A membrane on spines from the hips to the shoulders, tallest in the middle.
    const int columns = 5 + 2 * detail;
    std::vector<glm::vec3> points;
    std::vector<SkinAnchor> anchors;
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < columns; ++c) {
        const float u = static_cast<float>(c) / static_cast<float>(columns - 1);
        // The sail covers the middle 0.8 of the body's length.
        const float z = (-0.4f + 0.8f * u) * size.z * 0.5f;
        // The power below 1 makes the outline fuller than a plain arch. The constant is slightly
        // less than pi on purpose of the maths: at u = 1 the sine stays just above zero, and a
        // negative base would give no number.
        const float rise = size.y * 1.05f * std::pow(std::sin(3.14159f * u), 0.7f);
        points.push_back(
            {0, BackTop(s, z) - 0.05f * size.y + rise * 0.5f * static_cast<float>(r), z});
        // The sail hangs on the body joint alone, so it stays stiff when neck or tail bend.
        anchors.push_back(On(j.body));
      }
    }
    b.Sheet(points, anchors, 3, columns, 0.05f * size.x, p.sail);
  }
  if (s.back_plates) {
    // Plates in two staggered rows from the shoulders down the tail.
    constexpr int kPlates = 7;
    for (int i = 0; i < kPlates; ++i) {
      // Runs from 0 at the shoulders to 1 at the last plate, and sets both place and height.
      const float u = static_cast<float>(i) / (kPlates - 1);
      const float z = (0.35f - 0.95f * u) * size.z * 0.5f;
      // Tallest near the middle of the row: the sine peaks where 0.2 + 0.7 * u = 0.5, at u = 0.43,
      // giving 0.58 of the body's height.
      const float tall = size.y * (0.28f + 0.3f * std::sin(3.14159f * (0.2f + 0.7f * u)));
      const float wide = size.z * 0.09f;
      // Even plates stand left of the middle line and odd ones right, which staggers the two rows.
      const float x = (i % 2 == 0 ? -1.0f : 1.0f) * size.x * 0.06f;
      const float base = BackTop(s, z) - 0.04f;
      // Two rows of three points: a straight foot sunk slightly into the back, and a narrower top
      // whose middle point is highest. The top lies further from the middle line, so the plate
      // leans outwards.
      const std::vector<glm::vec3> points = {
          {x, base, z - wide},        {x, base, z},
          {x, base, z + wide},        {x * 1.3f, base + tall * 0.6f, z - wide * 0.7f},
          {x * 1.4f, base + tall, z}, {x * 1.3f, base + tall * 0.6f, z + wide * 0.7f}};
      const SkinAnchor a = z < -size.z * 0.4f && !j.tail.empty() ? On(j.tail.front()) : On(j.body);
      const std::vector<SkinAnchor> anchors(6, a);
      b.Sheet(points, anchors, 2, 3, 0.04f * size.x, p.accent);
    }
  }
  if (s.armour_studs) {
    // Three rows of four studs: one along the spine and one on either side of it.
    for (int row = -1; row <= 1; ++row) {
      for (int i = 0; i < 4; ++i) {
        const float z = (0.3f - 0.2f * static_cast<float>(i)) * size.z;
        const float x = 0.28f * static_cast<float>(row) * size.x;
        // BackTop gives the height on the middle line only; the outer rows sit 0.12 of the body's
        // height lower to follow the curve of the back.
        const float base =
            BackTop(s, z) - 0.03f - 0.12f * std::abs(static_cast<float>(row)) * size.y;
        b.Cone({x, base, z}, {x * 1.15f, base + 0.14f, z}, 0.09f, On(j.body), p.accent, 4 + detail);
      }
    }
  }
  // The club hangs on the last tail joint, so a style without a tail goes without one.
  if (s.tail_club && !j.tail.empty()) {
    const float seg = s.tail_length / kTailSegments;
    b.Ellipsoid(k.At(j.tail.back(), {0, 0, -seg * 0.9f}), {0.28f, 0.2f, 0.26f}, On(j.tail.back()),
                p.accent, 8 + 2 * detail, 5 + detail);
  }
}

void BuildWings(CreatureMeshBuilder& b, const CreatureStyle& s, const Skeleton& k, const Joints& j,
                const Paints& p, int detail) {
  const float half = s.wing_span * 0.5f;
  // Without wings the list is empty and nothing is added.
  for (size_t w = 0; w < j.wings.size(); ++w) {
    const int shoulder = j.wings[w];
    const int tip = j.wing_tips[w];
    // The skeleton adds the left wing first, so entry 0 reaches towards -x.
    const float side = w == 0 ? -1.0f : 1.0f;
    // From the body out to the fingertip: the leading edge along the arm, the trailing edge
    // swept back to the flank.
    const int columns = 4 + detail;
    std::vector<glm::vec3> points;
    std::vector<SkinAnchor> anchors;
    for (int r = 0; r < 2; ++r) {
      for (int c = 0; c < columns; ++c) {
        const float u = static_cast<float>(c) / static_cast<float>(columns - 1);
        const float x = side * half * u;
        // The membrane narrows from 0.75 of the body's length at the shoulder to 0.15 at the tip.
        const float chord = s.body_size.z * (0.75f - 0.6f * u);
        const float z = r == 0 ? 0.15f * s.body_size.z - 0.1f * u : 0.15f * s.body_size.z - chord;
        points.push_back(k.At(shoulder, {x, 0.0f, z}));
        // The inner part follows the shoulder alone, and from 0.45 outwards the tip joint gains
        // weight until it has all of it. With seven columns, the one at u = 0.5 gets 0.05 / 0.55 =
        // 0.09.
        anchors.push_back(u < 0.45f ? On(shoulder) : Between(shoulder, tip, (u - 0.45f) / 0.55f));
      }
    }
    CreaturePaint membrane = p.accent;
    membrane.marking_kind = 128;
    membrane.marking = Rgb(s.accent) * 0.7f;
    membrane.marking_frequency = 3.0f;
    b.Sheet(points, anchors, 2, columns, 0.03f, membrane);
    // The arm bone along the leading edge.
    const LoftSection arm[] = {
        {k.At(shoulder, {0, 0, 0.15f * s.body_size.z}), 0.05f, 0.05f, On(shoulder)},
        {k.At(shoulder, {side * half * 0.45f, 0.01f, 0.15f * s.body_size.z - 0.045f}), 0.035f,
         0.035f, Between(shoulder, tip, 0.5f)},
        {k.At(shoulder, {side * half, 0.0f, 0.15f * s.body_size.z - 0.1f}), 0.0f, 0.0f, On(tip)},
    };
    b.Loft(arm, detail, 6, p.limbs, {0, 1, 0});
  }
}

engine::MeshRef BuildBodyMesh(const CreatureStyle& s, const Skeleton& k, const Joints& j,
                              int detail) {
  // All pieces go through one builder and end up in a single mesh. `detail` sets how finely they
  // are divided; the skeleton and its joint numbers are the same for each value.
  const Paints paints = MakePaints(s);
  CreatureMeshBuilder b;
  LoftSpine(b, s, k, j, paints, detail);
  BuildHeadParts(b, s, k, j, paints, detail);
  BuildLimbs(b, s, k, j, paints, detail);
  BuildBackMarks(b, s, k, j, paints, detail);
  BuildWings(b, s, k, j, paints, detail);
  return engine::MakeMesh(b.Finish("creature"));
}

// Species built alike share one mesh (and so one instanced draw): kept while anyone shows it.
std::string StyleKey(const CreatureStyle& s) {
  char key[512];
  // The key has to hold everything the mesh pieces read from the style: a field missing here would
  // let two different creatures share a mesh. The pattern is left out because it goes to the
  // material. Numbers are rounded to three decimals, so smaller differences count as alike.
  std::snprintf(
      key, sizeof key,
      "%d|%.3f,%.3f,%.3f|%.3f,%.3f,%.3f|%.3f,%.3f,%.3f|%.3f,%.3f,%.3f|%.3f,%.3f,%.3f,%.3f,"
      "%.3f,%.3f|%d%d%d%d%d%d%d|%d,%.3f",
      static_cast<int>(s.plan), s.skin.x, s.skin.y, s.skin.z, s.belly.x, s.belly.y, s.belly.z,
      s.accent.x, s.accent.y, s.accent.z, s.body_size.x, s.body_size.y, s.body_size.z, s.hip_height,
      s.head_size, s.neck_length, s.tail_length, s.leg_thickness, s.wing_span, s.back_plates,
      s.armour_studs, s.tail_club, s.sail, s.horns, s.crest, s.frill, static_cast<int>(s.markings),
      s.marking_frequency);
  return key;
}

engine::MeshRef CreatureMesh(const CreatureStyle& s, const Skeleton& k, const Joints& j) {
  // The weak pointers let a mesh go with its last user. Its entry stays behind, fails to lock on
  // the next request and is then replaced.
  static std::map<std::string, std::weak_ptr<const engine::Mesh>> cache;
  const std::string key = StyleKey(s);
  if (auto it = cache.find(key); it != cache.end()) {
    if (engine::MeshRef alive = it->second.lock()) return alive;
  }
  // The full mesh, and a coarse one for far away on the lower quality levels.
  engine::Mesh full = *BuildBodyMesh(s, k, j, 3);
  // The coarse mesh is built from the same skeleton, so its joint numbers suit the same binding.
  full.far_stand_in = BuildBodyMesh(s, k, j, 1);
  full.name = "creature:" + key;
  engine::MeshRef made = engine::MakeMesh(std::move(full));
  cache[key] = made;
  return made;
}

std::shared_ptr<const engine::SkinBinding> BindingOf(const Skeleton& k) {
  auto binding = std::make_shared<engine::SkinBinding>();
  binding->parents = k.parents;
  // The inverse takes a vertex from the model's rest pose into the joint's own space, from where
  // the joint's current matrix brings it back. In the rest pose the two cancel out and the mesh
  // keeps its built shape.
  for (const glm::mat4& rest : k.rest) binding->inverse_bind.push_back(glm::inverse(rest));
  return binding;
}

}  // namespace

CreatureRig BuildCreatureModel(SceneObject& model, const CreatureStyle& s) {
  CreatureRig rig;
  Skeleton skeleton;
  // This fills both the skeleton and the rig, so it must run before the mesh, the binding and the
  // poser use them.
  const Joints joints = BuildSkeleton(model, s, skeleton, rig);
  // The paint is in the vertices, so the material itself is white and adds the pattern.
  auto& renderer =
      model.Add<engine::MeshRenderer>(CreatureMesh(s, skeleton, joints),
                                      engine::Material::Colored(glm::vec4(1.0f), s.pattern, 3.0f));
  renderer.material.pattern_strength = 0.35f;
  renderer.material.specular = 0.2f;
  renderer.skin_binding = BindingOf(skeleton);
  // Same order as the binding's lists and the joint numbers in the mesh; a different order would
  // hang the skin on the wrong joints.
  renderer.joints = skeleton.joints;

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

// One row a species: how it is built and coloured. The flags say which marks it wears, and
// which markings its skin has (how many a unit: `marks`).
enum Wears : unsigned {
  // Each mark is a bit of its own, so a row can combine several with |. The last two choose the
  // skin's markings and are meant one at a time.
  kNothing = 0,
  kPlates = 1,
  kStuds = 2,
  kClub = 4,
  kSail = 8,
  kHorns = 16,
  kCrest = 32,
  kFrill = 64,
  kStripes = 128,
  kSpots = 256,
};

// The table fills this by position, so the order of the fields must match the table's columns.
struct StyleRow {
  StyleId id;
  BodyPlan plan;
  vec4 skin, belly, accent;
  Pattern pattern;
  vec3 body_size;
  float hip_height, head_size, neck_length, tail_length, leg_thickness, wing_span;
  unsigned wears;
  float marks;
};

// clang-format off
const StyleRow kStyleRows[] = {
  // id              plan   skin                        belly                      accent                      pattern           body size             hip    head   neck   tail  leg    wings wears                       marks
  {StyleId::kRaptor, kBi,   {0.55f, 0.42f, 0.22f, 1},  {0.85f, 0.78f, 0.6f, 1},  {0.25f, 0.15f, 0.1f, 1},   Pattern::kScales, {0.6f, 0.65f, 1.3f},  0.9f,  0.42f, 0.4f,  1.8f, 0.2f,  0.0f, kCrest | kStripes,          2.2f},
  {StyleId::kRex,    kBi,   {0.32f, 0.38f, 0.25f, 1},  {0.7f, 0.66f, 0.5f, 1},   {0.2f, 0.16f, 0.12f, 1},   Pattern::kScales, {1.0f, 1.05f, 1.8f},  1.1f,  0.8f,  0.4f,  1.9f, 0.28f, 0.0f, kSpots,                     1.4f},
  {StyleId::kSpino,  kBi,   {0.3f, 0.42f, 0.5f, 1},    {0.78f, 0.78f, 0.7f, 1},  {0.75f, 0.3f, 0.15f, 1},   Pattern::kScales, {0.85f, 0.9f, 1.9f},  1.05f, 0.6f,  0.6f,  2.0f, 0.22f, 0.0f, kSail | kStripes,           1.3f},
  {StyleId::kAnky,   kQuad, {0.55f, 0.5f, 0.35f, 1},   {0.75f, 0.7f, 0.55f, 1},  {0.35f, 0.3f, 0.22f, 1},   Pattern::kRock,   {1.3f, 0.8f, 1.9f},   0.6f,  0.45f, 0.3f,  1.4f, 0.26f, 0.0f, kStuds | kClub | kSpots,    2.4f},
  {StyleId::kComp,   kBi,   {0.45f, 0.55f, 0.3f, 1},   {0.85f, 0.78f, 0.6f, 1},  {0.2f, 0.3f, 0.15f, 1},    Pattern::kScales, {0.5f, 0.5f, 1.0f},   0.7f,  0.35f, 0.4f,  1.8f, 0.2f,  0.0f, kStripes,                   3.0f},
  {StyleId::kDime,   kQuad, {0.5f, 0.35f, 0.3f, 1},    {0.75f, 0.7f, 0.55f, 1},  {0.8f, 0.45f, 0.2f, 1},    Pattern::kScales, {0.9f, 0.6f, 1.8f},   0.45f, 0.45f, 0.3f,  1.4f, 0.26f, 0.0f, kSail | kSpots,             2.0f},
  {StyleId::kDilo,   kBi,   {0.55f, 0.55f, 0.3f, 1},   {0.85f, 0.78f, 0.6f, 1},  {0.8f, 0.2f, 0.15f, 1},    Pattern::kScales, {0.7f, 0.75f, 1.5f},  1.0f,  0.5f,  0.4f,  1.8f, 0.2f,  0.0f, kCrest | kStripes,          2.0f},
  {StyleId::kPtera,  kBi,   {0.5f, 0.45f, 0.5f, 1},    {0.85f, 0.78f, 0.6f, 1},  {0.75f, 0.3f, 0.25f, 1},   Pattern::kScales, {0.55f, 0.55f, 0.9f}, 0.6f,  0.5f,  0.55f, 0.5f, 0.12f, 4.2f, kCrest,                     1.0f},
  {StyleId::kOvi,    kBi,   {0.35f, 0.45f, 0.55f, 1},  {0.85f, 0.78f, 0.6f, 1},  {0.9f, 0.8f, 0.3f, 1},     Pattern::kScales, {0.6f, 0.65f, 1.3f},  0.9f,  0.38f, 0.4f,  1.8f, 0.2f,  0.0f, kCrest | kSpots,            3.0f},
  {StyleId::kTric,   kQuad, {0.45f, 0.5f, 0.4f, 1},    {0.75f, 0.7f, 0.55f, 1},  {0.6f, 0.45f, 0.3f, 1},    Pattern::kScales, {1.3f, 0.8f, 1.9f},   0.6f,  0.7f,  0.3f,  1.4f, 0.26f, 0.0f, kHorns | kFrill | kStripes, 1.4f},
  {StyleId::kSteg,   kQuad, {0.5f, 0.52f, 0.38f, 1},   {0.78f, 0.74f, 0.58f, 1}, {0.7f, 0.35f, 0.2f, 1},    Pattern::kScales, {1.2f, 0.9f, 2.0f},   0.7f,  0.35f, 0.3f,  1.6f, 0.26f, 0.0f, kPlates | kStripes,         1.6f},
};
// clang-format on

CreatureStyle FromRow(const StyleRow& r) {
  // Starts from the style's defaults; the markings keep theirs when a row names neither stripes
  // nor spots.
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
  // Each test picks one bit out of the sum. Horns, frill and stripes make 16 + 64 + 128 = 208,
  // which contains 64 for the frill but not 8 for a sail.
  s.back_plates = (r.wears & kPlates) != 0;
  s.armour_studs = (r.wears & kStuds) != 0;
  s.tail_club = (r.wears & kClub) != 0;
  s.sail = (r.wears & kSail) != 0;
  s.horns = (r.wears & kHorns) != 0;
  s.crest = (r.wears & kCrest) != 0;
  s.frill = (r.wears & kFrill) != 0;
  if ((r.wears & kStripes) != 0) s.markings = CreatureStyle::Markings::kStripes;
  // Comes after the stripes, so spots win if a row names both.
  if ((r.wears & kSpots) != 0) s.markings = CreatureStyle::Markings::kSpots;
  s.marking_frequency = r.marks;
  return s;
}

}  // namespace

CreatureStyle StyleOf(StyleId id) {
  // The first row with the id is used; an id without a row gets the default style.
  for (const StyleRow& row : kStyleRows) {
    if (row.id == id) return FromRow(row);
  }
  return CreatureStyle{};
}

}  // namespace scenes
