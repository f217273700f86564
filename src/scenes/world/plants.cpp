/*
 * Builds tree, grass and flower meshes in code, and decides where and how each plant is drawn. All
 * variation comes from one hash of whole numbers, so equal seeds or grid cells give equal plants
 * on each run and no random state is kept. Tree meshes and materials are made once per kind and
 * then shared, either as child objects of a single tree or as lists of copies for a forest. The
 * ground cover creates two empty renderers first, then watches the camera late in each frame and
 * refills their copy lists when it has moved far enough.
 */
#include "scenes/world/plants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_set.h"

namespace scenes {

namespace {

using engine::Material;
using engine::MeshRef;
using engine::Pattern;

// Mixes two whole numbers and a salt into a repeatable value from 0 to 1. The arithmetic is
// unsigned, so negative coordinates and overflow simply wrap. The top end is included: the largest
// hashes round up to 2^32 as floats, as does the divisor, and give exactly 1, so a caller that
// turns the result into an index must guard against that. Different salts give unrelated values
// for the same pair.
float Hash01(int x, int z, uint32_t salt) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u +
               salt * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>(h ^ (h >> 16)) / 4294967295.0f;
}

struct Part {
  MeshRef mesh;
  glm::mat4 place{1.0f};
};

// One mesh of several shapes, each moved into place.
MeshRef Merge(std::initializer_list<Part> parts, const char* name) {
  engine::Mesh m;
  m.name = name;
  for (const Part& p : parts) {
    // Indices of each part count from its own first vertex, so they are shifted by the vertices
    // already merged: if 20 are there, index 3 becomes 23.
    const auto base = static_cast<uint32_t>(m.vertices.size());
    // The inverse transpose keeps normals perpendicular to the surface under uneven scales such as
    // (0.05, 0.6, 0.05). It needs an invertible matrix, so no scale in `place` may be zero.
    const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(p.place)));
    // Taken by value, because the source mesh must stay as it is while the copy is moved.
    for (engine::Vertex v : p.mesh->vertices) {
      v.position = glm::vec3(p.place * glm::vec4(v.position, 1.0f));
      v.normal = glm::normalize(normal_matrix * v.normal);
      m.vertices.push_back(v);
    }
    for (uint32_t i : p.mesh->indices) m.indices.push_back(base + i);
  }
  return engine::MakeMesh(std::move(m));
}

// Scales first, then moves, so `position` is not scaled itself: with position y 0.3 and scale y
// 0.6, a point at y 0.5 lands at 0.3 + 0.6 * 0.5 = 0.6.
glm::mat4 At(glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f)) {
  return glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
}

// Every kind's meshes, made once: a trunk and a crown each, for a tree one unit tall.
struct TreeMeshes {
  MeshRef trunk;
  MeshRef crown;
  Material bark;
  Material leaves;
};

// The table is built on the first call and lives until the program ends, so callers may hold the
// reference. `kind` must be a real kind: kCount would index past the end. A new kind needs its own
// block below, or its meshes stay unset.
const TreeMeshes& MeshesOf(TreeKind kind) {
  static const std::array<TreeMeshes, static_cast<size_t>(TreeKind::kCount)> kinds = [] {
    namespace shapes = engine::shapes;
    std::array<TreeMeshes, static_cast<size_t>(TreeKind::kCount)> k;
    const Material bark = Material::Colored({0.36f, 0.25f, 0.16f, 1.0f}, Pattern::kBark, 2.0f);
    // A pine: three tiers of cone on a tall trunk.
    auto& pine = k[static_cast<size_t>(TreeKind::kPine)];
    pine.trunk =
        Merge({{shapes::Cone(0.5f, 1.0f, 7, 0.5f), At({0, 0.3f, 0}, {0.05f, 0.6f, 0.05f})}},
              "pine trunk");
    pine.crown =
        Merge({{shapes::Cone(0.5f, 1.0f, 9, 0.0f), At({0, 0.42f, 0}, {0.46f, 0.4f, 0.46f})},
               {shapes::Cone(0.5f, 1.0f, 9, 0.0f), At({0, 0.6f, 0}, {0.36f, 0.34f, 0.36f})},
               {shapes::Cone(0.5f, 1.0f, 9, 0.0f), At({0, 0.8f, 0}, {0.25f, 0.3f, 0.25f})}},
              "pine crown");
    pine.bark = bark;
    pine.leaves = Material::Colored({0.13f, 0.32f, 0.17f, 1.0f}, Pattern::kNoise, 3.0f);
    // A broadleaf: a short trunk under a wide, lumpy crown.
    auto& broad = k[static_cast<size_t>(TreeKind::kBroadleaf)];
    broad.trunk =
        Merge({{shapes::Cone(0.5f, 1.0f, 7, 0.55f), At({0, 0.25f, 0}, {0.08f, 0.5f, 0.08f})}},
              "broadleaf trunk");
    broad.crown =
        Merge({{shapes::Rock(1.0f, 0.35f, 7), At({0, 0.62f, 0}, {0.36f, 0.28f, 0.36f})},
               {shapes::Rock(1.0f, 0.35f, 8), At({0.16f, 0.74f, 0.08f}, {0.24f, 0.2f, 0.24f})},
               {shapes::Rock(1.0f, 0.35f, 9), At({-0.14f, 0.76f, -0.1f}, {0.22f, 0.19f, 0.22f})}},
              "broadleaf crown");
    broad.bark = bark;
    broad.leaves = Material::Colored({0.24f, 0.42f, 0.16f, 1.0f}, Pattern::kNoise, 2.0f);
    // A poplar: a slim column of leaves.
    auto& poplar = k[static_cast<size_t>(TreeKind::kPoplar)];
    poplar.trunk =
        Merge({{shapes::Cone(0.5f, 1.0f, 6, 0.5f), At({0, 0.2f, 0}, {0.05f, 0.4f, 0.05f})}},
              "poplar trunk");
    poplar.crown = Merge({{shapes::Sphere(0.5f, 9, 7), At({0, 0.6f, 0}, {0.26f, 0.8f, 0.26f})}},
                         "poplar crown");
    poplar.bark = bark;
    poplar.leaves = Material::Colored({0.28f, 0.40f, 0.14f, 1.0f}, Pattern::kNoise, 2.5f);
    // A birch: a pale trunk and a light, open crown.
    auto& birch = k[static_cast<size_t>(TreeKind::kBirch)];
    birch.trunk =
        Merge({{shapes::Cone(0.5f, 1.0f, 6, 0.6f), At({0, 0.35f, 0}, {0.045f, 0.7f, 0.045f})}},
              "birch trunk");
    birch.crown =
        Merge({{shapes::Rock(1.0f, 0.4f, 11), At({0, 0.7f, 0}, {0.26f, 0.3f, 0.26f})},
               {shapes::Rock(1.0f, 0.4f, 12), At({0.05f, 0.88f, 0}, {0.17f, 0.16f, 0.17f})}},
              "birch crown");
    birch.bark = Material::Colored({0.82f, 0.80f, 0.74f, 1.0f}, Pattern::kBark, 3.0f);
    birch.leaves = Material::Colored({0.42f, 0.55f, 0.20f, 1.0f}, Pattern::kNoise, 2.5f);
    return k;
  }();
  return kinds[static_cast<size_t>(kind)];
}

// The matrices apply to a point from last to first: scale, lean, turn, move. The foot at the
// origin therefore lands exactly on `foot`, and the lean of at most 0.04 radians to either side
// points a different way for each yaw.
glm::mat4 TreePlace(glm::vec3 foot, float height, uint32_t seed) {
  const float yaw = 6.2831853f * Hash01(static_cast<int>(seed), 3, 5);
  const float lean = (Hash01(static_cast<int>(seed), 9, 7) - 0.5f) * 0.08f;
  glm::mat4 m = glm::translate(glm::mat4(1.0f), foot);
  m = glm::rotate(m, yaw, glm::vec3(0, 1, 0));
  m = glm::rotate(m, lean, glm::vec3(1, 0, 0));
  return glm::scale(m, glm::vec3(height));
}

// A multiplier near white: brightness runs from 0.85 to 1.15, and up to 0.06 moves between red and
// blue. Hashes of 0.5 give (1, 1, 1, 1), which leaves the colour unchanged.
glm::vec4 Tint(uint32_t seed) {
  const float v = 0.85f + 0.3f * Hash01(static_cast<int>(seed), 1, 13);
  const float warm = (Hash01(static_cast<int>(seed), 2, 17) - 0.5f) * 0.12f;
  return {v + warm, v, v - warm, 1.0f};
}

// A tuft of blades, 1 unit tall, seen from both sides.
MeshRef GrassTuft() {
  static const MeshRef tuft = [] {
    engine::Mesh m;
    m.name = "grass tuft";
    constexpr int kBlades = 7;
    for (int b = 0; b < kBlades; ++b) {
      // Each blade strays by at most 0.3 of its seventh of the circle, so blades keep their order
      // and do not bunch up: blade 1 lies between about 51 and 67 degrees.
      const float a = 6.2831853f * (static_cast<float>(b) + 0.3f * Hash01(b, 1, 3)) / kBlades;
      const glm::vec2 out(std::cos(a), std::sin(a));
      const glm::vec2 side(-out.y, out.x);
      const float reach = 0.12f + 0.1f * Hash01(b, 2, 3);
      const float tall = 0.7f + 0.3f * Hash01(b, 3, 3);
      const glm::vec3 root = glm::vec3(out.x, 0.0f, out.y) * 0.05f;
      const glm::vec3 l = root + glm::vec3(side.x, 0.0f, side.y) * 0.07f;
      const glm::vec3 r = root - glm::vec3(side.x, 0.0f, side.y) * 0.07f;
      const glm::vec3 tip = glm::vec3(out.x * reach, tall, out.y * reach);
      // One mostly upward normal for the whole blade instead of the triangle's own, so both faces
      // are lit alike, much like the ground beneath.
      const glm::vec3 up = glm::normalize(glm::vec3(out.x * 0.4f, 1.0f, out.y * 0.4f));
      const auto base = static_cast<uint32_t>(m.vertices.size());
      for (const glm::vec3& p : {l, r, tip}) m.vertices.push_back({p, up, {0.0f, p.y}});
      // The same triangle in both windings, so back-face culling cannot hide the blade from either
      // side.
      m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 1});
    }
    return engine::MakeMesh(std::move(m));
  }();
  return tuft;
}

// A flower: a stalk and a star of petals facing up, 1 unit tall.
MeshRef Flower() {
  static const MeshRef flower = [] {
    engine::Mesh m;
    m.name = "flower";
    const glm::vec3 up(0, 1, 0);
    auto add = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
      const auto base = static_cast<uint32_t>(m.vertices.size());
      for (const glm::vec3& p : {a, b, c}) m.vertices.push_back({p, up, {0.0f, p.y}});
      m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 1});
    };
    add({-0.02f, 0, 0}, {0.02f, 0, 0}, {0, 0.9f, 0});
    constexpr int kPetals = 5;
    const glm::vec3 centre(0, 0.9f, 0);
    for (int p = 0; p < kPetals; ++p) {
      const float a0 = 6.2831853f * static_cast<float>(p) / kPetals;
      // A petal spans 0.9 radians of the 1.257 each has to itself, which leaves a gap of about
      // 0.36 between neighbours.
      const float a1 = a0 + 0.9f;
      add(centre, centre + glm::vec3(std::cos(a0), 0.05f, std::sin(a0)) * 0.22f,
          centre + glm::vec3(std::cos(a1), 0.05f, std::sin(a1)) * 0.22f);
    }
    return engine::MakeMesh(std::move(m));
  }();
  return flower;
}

// Grow picks from these by hash and takes the count from the array, so adding or reordering
// entries recolours flowers already standing in the world.
constexpr std::array<glm::vec4, 5> kFlowerColours{{
    {1.0f, 0.95f, 0.85f, 1.0f},   // white
    {1.0f, 0.85f, 0.2f, 1.0f},    // yellow
    {0.75f, 0.45f, 0.95f, 1.0f},  // purple
    {0.95f, 0.35f, 0.3f, 1.0f},   // red
    {0.45f, 0.6f, 1.0f, 1.0f},    // blue
}};

}  // namespace

void AddTreeParts(engine::SceneObject& tree, TreeKind kind, float height, uint32_t seed) {
  const TreeMeshes& meshes = MeshesOf(kind);
  // The same hash as TreePlace, but in degrees. Trunk and crown both take this yaw, so that
  // off-centre crowns stay matched to their trunk.
  const float yaw = 360.0f * Hash01(static_cast<int>(seed), 3, 5);
  engine::SceneObject& trunk = tree.AddChild("Trunk");
  trunk.local().scale = glm::vec3(height);
  trunk.set_euler_degrees({0.0f, yaw, 0.0f});
  trunk.Add<engine::MeshRenderer>(meshes.trunk, meshes.bark);
  engine::SceneObject& crown = tree.AddChild("Crown");
  crown.local().scale = glm::vec3(height);
  crown.set_euler_degrees({0.0f, yaw, 0.0f});
  // A copy, since the tint belongs to this tree alone and the kind's material is shared.
  Material leaves = meshes.leaves;
  leaves.color *= Tint(seed);
  leaves.color.w = 1.0f;
  crown.Add<engine::MeshRenderer>(meshes.crown, leaves);
}

// Goes through the whole list once per kind, filling that kind's trunk and crown renderers with
// matching copies. A kind with no trees still gets its two child objects, with empty lists.
void AddForestCopies(engine::SceneObject& parent, const std::vector<TreeSpot>& trees, float reach,
                     float low_reach) {
  for (int k = 0; k < static_cast<int>(TreeKind::kCount); ++k) {
    const TreeMeshes& meshes = MeshesOf(static_cast<TreeKind>(k));
    engine::SceneObject& trunks = parent.AddChild("Trunks");
    auto& trunk = trunks.Add<engine::MeshRenderer>(meshes.trunk, meshes.bark);
    engine::SceneObject& crowns = parent.AddChild("Crowns");
    auto& crown = crowns.Add<engine::MeshRenderer>(meshes.crown, meshes.leaves);
    // Plain colours, tinted per tree: a wall of trees seen through haze needs no texture.
    for (engine::MeshRenderer* r : {&trunk, &crown}) {
      r->shadows = engine::MeshRenderer::Shadows::kOff;
      r->copy_distance = reach;
      r->low_copy_distance = low_reach;
      r->material.pattern = Pattern::kNone;
    }
    uint32_t seed = 0;
    for (const TreeSpot& t : trees) {
      // Counted before the kind test, so a tree's seed is its place in the list whichever kind is
      // being gathered: the third tree has seed 3. Inserting a tree early in the list changes the
      // turn and tint of those after it.
      ++seed;
      if (static_cast<int>(t.kind) != k) continue;
      const glm::mat4 place = TreePlace(t.foot, t.height, seed);
      trunk.copies.push_back(place);
      crown.copies.push_back(place);
      // Must stay in step with `copies`: entry n colours crown n.
      crown.copy_colors.push_back(Tint(seed));
    }
  }
}

// Makes the two renderers with no copies yet; Grow fills them. `radius` is read here for the draw
// distances, so a later change reaches Grow but not these.
void GroundCover::OnCreated() {
  Material grass = Material::Colored({0.40f, 0.56f, 0.22f, 1.0f});
  grass.sway = 0.25f;
  grass.specular = 0.0f;
  auto& g = object().AddChild("Grass").Add<engine::MeshRenderer>(GrassTuft(), grass);
  g.shadows = engine::MeshRenderer::Shadows::kOff;
  g.on_minimap = false;
  g.copy_distance = radius;
  grass_ = &g;
  Material petals = Material::Colored({1.0f, 1.0f, 1.0f, 1.0f});
  petals.sway = 0.3f;
  petals.specular = 0.0f;
  auto& f = object().AddChild("Flowers").Add<engine::MeshRenderer>(Flower(), petals);
  f.shadows = engine::MeshRenderer::Shadows::kOff;
  f.on_minimap = false;
  // Flowers stop being drawn before the grass does: at 19.2 units for a radius of 24.
  f.copy_distance = radius * 0.8f;
  flowers_ = &f;
}

void GroundCover::OnLateFrame() {
  // The screen camera drawn last is the one on screen.
  engine::Camera* seen = nullptr;
  scene().System<engine::RenderSet>().cameras.ForEach([&](engine::Camera& c) {
    if (c.minimap_output || !c.is_active_and_enabled()) return;
    // With equal depths the camera visited later wins.
    if (seen == nullptr || c.depth >= seen->depth) seen = &c;
  });
  // Nothing has drawn the camera yet (or ever, headless): no plants are needed.
  if (seen == nullptr || seen->drawn_size.x <= 0 || !height || !growth) return;
  const glm::vec3 eye = seen->object().position();
  const glm::vec2 centre(eye.x, eye.z);
  // Placed again once the camera has gone a few cells: the grid is fixed in the world, so
  // what stays in reach stays where it was.
  if (glm::length(centre - grown_at_) < spacing * 3.0f) return;
  grown_at_ = centre;
  Grow(centre);
}

// Rebuilds both lists from nothing by visiting the square of cells round `centre`, whose y holds
// the world z. Everything about a plant derives from its cell's numbers, with one salt per
// property, so a cell visited again yields the same plant.
void GroundCover::Grow(glm::vec2 centre) {
  if (!grass_ || !flowers_) return;
  grass_->copies.clear();
  grass_->copy_colors.clear();
  flowers_->copies.clear();
  flowers_->copy_colors.clear();
  // Rounded up so the square covers the whole circle: 24 / 0.6 gives 40 cells each way, 81 by 81
  // in all. `spacing` must be above zero.
  const int reach = static_cast<int>(std::ceil(radius / spacing));
  // Floor rather than a plain cast, which would put -0.5 and 0.5 both in cell 0.
  const int cx = static_cast<int>(std::floor(centre.x / spacing));
  const int cz = static_cast<int>(std::floor(centre.y / spacing));
  for (int j = cz - reach; j <= cz + reach; ++j) {
    for (int i = cx - reach; i <= cx + reach; ++i) {
      const float x = (static_cast<float>(i) + Hash01(i, j, 1)) * spacing;
      const float z = (static_cast<float>(j) + Hash01(i, j, 2)) * spacing;
      // Trims the square to a circle before the callbacks are asked, so corner cells cost only two
      // hashes.
      if (glm::length(glm::vec2(x, z) - centre) > radius) continue;
      const float dense = growth(x, z);
      // A cell survives with a chance equal to its density: 0.25 keeps about a quarter. The test
      // for zero is needed on its own, because a hash of exactly 0 is not greater than 0 and would
      // plant in water.
      if (dense <= 0.0f || Hash01(i, j, 3) > dense) continue;
      const float y = height(x, z);
      const float yaw = 6.2831853f * Hash01(i, j, 4);
      // Density counts twice for flowers: at 0.5, half the cells are planted and 3% of those
      // bloom, so flowers thin out faster than grass.
      const bool flower = Hash01(i, j, 5) < flower_share * dense;
      const float size = flower ? 0.3f + 0.15f * Hash01(i, j, 6) : 0.28f + 0.3f * Hash01(i, j, 6);
      // Sunk by 0.03 so the flat base is less likely to show a gap on sloping ground.
      glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(x, y - 0.03f, z));
      m = glm::rotate(m, yaw, glm::vec3(0, 1, 0));
      m = glm::scale(m, glm::vec3(size * 1.2f, size, size * 1.2f));
      if (flower) {
        flowers_->copies.push_back(m);
        // The remainder catches a hash of exactly 1, which would give index 5, one past the end,
        // and turns it into 0.
        flowers_->copy_colors.push_back(
            kFlowerColours[static_cast<size_t>(Hash01(i, j, 7) * kFlowerColours.size()) %
                           kFlowerColours.size()]);
      } else {
        grass_->copies.push_back(m);
        const float shade = 0.8f + 0.4f * Hash01(i, j, 8);
        // The integer division gives blocks of cells one shared dryness, so yellowing comes in
        // patches: cells 6 to 11 agree. At full dryness and shade 1 the tint is (1.25, 1, 0.8).
        const float dry = Hash01(i / 6, j / 6, 9) * 0.25f;
        grass_->copy_colors.push_back({shade + dry, shade, shade - dry * 0.8f, 1.0f});
      }
    }
  }
}

}  // namespace scenes
