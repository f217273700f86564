#include "scenes/world/outdoor_world.h"

#include "scenes/world/ground.h"
#include "scenes/world/plants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "engine/core/scene.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace scenes {

namespace {

using engine::Material;
using engine::Pattern;
using engine::SceneObject;

// Smooth value noise on an integer lattice: reproducible everywhere, no tables.
float Hash(int x, int z) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>(h ^ (h >> 16)) / 4294967295.0f;
}

float Noise(float x, float z) {
  const float fx = std::floor(x);
  const float fz = std::floor(z);
  const int ix = static_cast<int>(fx);
  const int iz = static_cast<int>(fz);
  const float tx = x - fx;
  const float tz = z - fz;
  const float sx = tx * tx * (3.0f - 2.0f * tx);
  const float sz = tz * tz * (3.0f - 2.0f * tz);
  const float a = Hash(ix, iz);
  const float b = Hash(ix + 1, iz);
  const float c = Hash(ix, iz + 1);
  const float d = Hash(ix + 1, iz + 1);
  return (a + (b - a) * sx) * (1.0f - sz) + (c + (d - c) * sx) * sz;  // 0..1
}

// The edge walls stand this far inside the map's border, where the ridge has barely begun.
constexpr float kEdgeWallInset = 20.0f;
// Past the walls, the edge forest stands on the ridge's foot, and the cliff rises from here.
constexpr float kCliffFoot = OutdoorWorld::kSize * 0.5f - 13.0f;
// Lakes are waded: the bed lies at most this far below the water. The basin reaches this many
// lake radii from the centre, and the water covers all of it.
constexpr float kWadingDepth = 0.9f;
constexpr float kBasinReach = 1.25f;

// The lakes: basins dug into the terrain, each with a flat water surface.
constexpr OutdoorWorld::Lake kLakes[] = {
    {{-120.0f, 90.0f}, 38.0f},
    {{140.0f, -110.0f}, 32.0f},
    {{60.0f, 150.0f}, 26.0f},
};

float Clearing(float x, float z, glm::vec2 centre, float radius) {
  const float d = glm::length(glm::vec2(x, z) - centre) / radius;
  return d < 1.0f ? 1.0f - d * d * (3.0f - 2.0f * d) : 0.0f;  // 1 at the centre, 0 at the edge
}

// Trees and rocks keep out of lakes and out of the clearings the world's caller asks for.
bool FreeForScenery(float x, float z, std::span<const SceneryClearing> clearings) {
  for (const auto& lake : kLakes) {
    if (glm::length(glm::vec2(x, z) - lake.centre) < lake.radius + 6.0f) return false;
  }
  for (const SceneryClearing& c : clearings) {
    if (glm::length(glm::vec2(x, z) - c.centre) < c.radius) return false;
  }
  return std::abs(x) < OutdoorWorld::kSize * 0.5f - 8.0f &&
         std::abs(z) < OutdoorWorld::kSize * 0.5f - 8.0f;
}

// Builds the navigation mesh when the scene starts. Not at load: a level scene puts out the
// content of the level it plays (its houses, which people and creatures must walk round) when
// its controller starts, and the controller is made first, so it starts before this object.
// Agents that came before the mesh wait for it, and join it, with any destination they were
// given, as it is built.
class NavMeshAtStart : public engine::Behaviour {
 protected:
  void OnStarted() override {
    engine::NavBuildSettings settings;
    settings.cell_size = 0.5f;
    settings.agent_radius = 0.8f;
    settings.agent_max_climb = 1.2f;
    scene().System<engine::NavigationSystem>().Build(settings);
  }
};

}  // namespace

namespace {

// The land before the lakes are dug into it.
float LandHeight(float x, float z) {
  // Broad hills and valleys, rounded knolls, then finer bumps; gentler in the middle of the
  // map. No slope of it is too steep to run up (about 30 degrees at the most).
  float h = 22.0f * (Noise(x / 120.0f + 11.3f, z / 120.0f - 4.1f) - 0.5f) +
            7.0f * (Noise(x / 45.0f - 2.7f, z / 45.0f + 8.9f) - 0.5f) +
            1.2f * (Noise(x / 12.0f, z / 12.0f) - 0.5f);
  const float knoll = Noise(x / 70.0f + 5.5f, z / 70.0f + 1.7f);
  const float rise = std::max(knoll - 0.5f, 0.0f);  // smooth where it starts: no crease
  h += 20.0f * rise * rise;
  h *= 1.0f - 0.6f * Clearing(x, z, {0.0f, 0.0f}, 90.0f);
  return h;
}

// A lake's surface: the usual water level, or lower where the land round the basin lies lower
// (a lake in a hollow), so the water always fills its basin to the rim and never stands above
// the land round it.
float SurfaceOf(const OutdoorWorld::Lake& lake) {
  float rim = OutdoorWorld::kWaterLevel;
  constexpr int kRimSamples = 64;
  for (int i = 0; i < kRimSamples; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kRimSamples;
    const glm::vec2 p =
        lake.centre + lake.radius * kBasinReach * glm::vec2(std::cos(a), std::sin(a));
    rim = std::min(rim, LandHeight(p.x, p.y) - 0.1f);
  }
  return rim;
}

const std::array<float, std::size(kLakes)>& LakeSurfaces() {
  static const std::array<float, std::size(kLakes)> surfaces = [] {
    std::array<float, std::size(kLakes)> s{};
    for (size_t i = 0; i < std::size(kLakes); ++i) s[i] = SurfaceOf(kLakes[i]);
    return s;
  }();
  return surfaces;
}

}  // namespace

float TerrainHeight(float x, float z) {
  float h = LandHeight(x, z);
  for (size_t i = 0; i < std::size(kLakes); ++i) {
    const OutdoorWorld::Lake& lake = kLakes[i];
    const float dig = Clearing(x, z, lake.centre, lake.radius * kBasinReach);
    if (dig <= 0.0f) continue;
    // Under the water the bed is flat at wading depth, so a character wades in and stays in
    // sight; the basin's slope runs down into it.
    h = std::max(h - 9.0f * dig, LakeSurfaces()[i] - kWadingDepth);
  }
  // The world is closed by its land: a ridge rises along the edge under a band of dense
  // forest, then a cliff of rock.
  const float out = std::max(std::abs(x), std::abs(z));
  const float edge = out - (OutdoorWorld::kSize * 0.5f - 25.0f);
  if (edge > 0.0f) h += edge * edge * 0.05f;
  const float cliff = out - kCliffFoot;
  if (cliff > 0.0f) h += cliff * (2.2f + 0.8f * Noise(x / 9.0f, z / 9.0f));
  return h;
}

glm::vec3 OnGround(float x, float z) {
  return {x, TerrainHeight(x, z), z};
}

namespace {

// The beach round each lake: 1 on the sand by the water, 0 inland and up the banks.
float ShoreWeight(float x, float z) {
  float sand = 0.0f;
  for (size_t i = 0; i < std::size(kLakes); ++i) {
    const OutdoorWorld::Lake& lake = kLakes[i];
    const float d = glm::length(glm::vec2(x, z) - lake.centre) / (lake.radius * kBasinReach);
    const float above = TerrainHeight(x, z) - LakeSurfaces()[i];
    const float beach = 1.0f - std::clamp((d - 0.98f) / 0.22f, 0.0f, 1.0f);
    sand = std::max(sand, beach * (1.0f - std::clamp((above - 1.2f) / 1.0f, 0.0f, 1.0f)));
  }
  return sand;
}

// How densely grass and flowers grow: not in the water, on the sand or up the rock.
float Growth(float x, float z) {
  for (const auto& lake : kLakes) {
    if (glm::length(glm::vec2(x, z) - lake.centre) < lake.radius * kBasinReach) return 0.0f;
  }
  const float out = std::max(std::abs(x), std::abs(z));
  if (out > kCliffFoot) return 0.0f;
  const float sx = TerrainHeight(x + 1.0f, z) - TerrainHeight(x - 1.0f, z);
  const float sz = TerrainHeight(x, z + 1.0f) - TerrainHeight(x, z - 1.0f);
  const float steep = 0.5f * std::sqrt(sx * sx + sz * sz);
  const float patches = 0.55f + 0.6f * Noise(x / 23.0f + 4.0f, z / 23.0f - 7.0f);
  return std::clamp(patches * (1.0f - steep * 2.5f) - ShoreWeight(x, z) * 2.0f, 0.0f, 1.0f);
}

// Which kind of tree grows where: pines on the heights, broadleaves in the valleys, birches
// and poplars in groves between.
TreeKind KindAt(float x, float z, float y, int i) {
  const float grove = Noise(x / 80.0f - 9.0f, z / 80.0f + 2.0f);
  if (y > 5.0f || grove > 0.72f) return i % 5 == 0 ? TreeKind::kBirch : TreeKind::kPine;
  if (grove < 0.3f) return i % 4 == 0 ? TreeKind::kPoplar : TreeKind::kBroadleaf;
  return static_cast<TreeKind>(i % static_cast<int>(TreeKind::kCount));
}

// The band of forest along the map's edge, past the walls, where no one goes: copies, with
// no colliders and no shadows, two deep on the ridge's foot, mostly pines (the cheapest
// crowns). The low quality level draws only the nearest; its fog hides the rest.
void AddEdgeForest(engine::Scene& scene) {
  std::vector<TreeSpot> spots;
  const float half = OutdoorWorld::kSize * 0.5f;
  for (int side = 0; side < 4; ++side) {
    for (int row = 0; row < 2; ++row) {
      const float inset = kEdgeWallInset - 2.5f - 3.2f * static_cast<float>(row);
      for (float along = -half + 2.0f; along < half - 2.0f; along += 5.0f) {
        const int k = side * 10000 + row * 1000 + static_cast<int>(along + half);
        const float a = along + (Hash(k, 3) - 0.5f) * 2.5f;
        const float d = half - inset + (Hash(k, 4) - 0.5f) * 1.6f;
        const glm::vec2 p = side == 0   ? glm::vec2(a, d)
                            : side == 1 ? glm::vec2(a, -d)
                            : side == 2 ? glm::vec2(d, a)
                                        : glm::vec2(-d, a);
        TreeSpot t;
        t.foot = OnGround(p.x, p.y) - glm::vec3(0.0f, 0.3f, 0.0f);
        t.kind = Hash(k, 5) < 0.85f ? TreeKind::kPine : TreeKind::kBroadleaf;
        t.height = 10.0f + 6.0f * Hash(k, 6) + 2.0f * static_cast<float>(row);
        spots.push_back(t);
      }
    }
  }
  AddForestCopies(scene.Create("EdgeForest"), spots, 200.0f, 30.0f);
}

}  // namespace

OutdoorWorld BuildOutdoorWorld(engine::Scene& scene, std::span<const SceneryClearing> clearings) {
  OutdoorWorld world;
  const float size = OutdoorWorld::kSize;
  // Creatures do not touch one another (their agents keep them apart, and nothing happens
  // when two meet): a pack or a herd then costs the physics nothing for its crowding.
  scene.System<engine::PhysicsWorld>().SetLayersCollide(engine::layer::kCreature,
                                                        engine::layer::kCreature, false);

  auto& sun = *AddSun(scene).Get<engine::Light>();
  sun.cloud_cover = 0.45f;
  sun.sky_ground = {0.55f, 0.62f, 0.66f};
  GroundSettings ground;
  ground.size = size;
  // The mesh's vertices are the heightfield's samples, split the same way: the ground seen is
  // the ground stood on, and the navigation mesh is built from it.
  ground.collider_spacing = 2.0f;
  ground.mesh_cells = static_cast<int>(size / ground.collider_spacing);
  ground.patches = 4;
  ground.shore = ShoreWeight;
  ground.material = Material::Colored({0.40f, 0.56f, 0.25f, 1.0f});
  ground.material.surface = engine::Surface::kGround;
  ground.material.specular = 0.05f;
  world.terrain = &AddGround(scene, TerrainHeight, ground);

  // Lakes: a flat water surface and a zone that tells who is in the water.
  for (size_t i = 0; i < std::size(kLakes); ++i) {
    OutdoorWorld::Lake lake = kLakes[i];
    lake.surface = LakeSurfaces()[i];
    world.lakes.push_back(lake);
    SceneObject& water = scene.Create("Water");
    water.set_tag("WaterTrigger");
    water.local().position = {lake.centre.x, lake.surface, lake.centre.y};
    Material m = Material::Colored({0.10f, 0.30f, 0.36f, 0.8f});
    m.surface = engine::Surface::kWater;
    auto& surface = water.Add<engine::MeshRenderer>(
        engine::shapes::Cylinder(lake.radius * kBasinReach, 0.1f, 48), m);
    surface.shadows = engine::MeshRenderer::Shadows::kOff;
    auto& zone = water.Add<engine::CapsuleCollider>();
    zone.is_zone = true;
    zone.layer = engine::layer::kZone;
    zone.radius = lake.radius * 0.9f;
    zone.height = zone.radius * 2.0f;  // a sphere: deep enough to reach the lake bed
    zone.center = {0.0f, -zone.radius * 0.75f, 0.0f};
  }

  // Forest and rocks, placed by a fixed sequence so every run sees the same map.
  SceneObject& scenery = scene.Create("Scenery");
  const auto rock = engine::shapes::Rock(1.0f, 0.35f, 3);
  const Material stone = Material::Colored({0.5f, 0.5f, 0.47f, 1.0f}, Pattern::kRock, 0.6f);
  int placed_trees = 0;
  int placed_rocks = 0;
  for (int i = 0; i < 900 && (placed_trees < 140 || placed_rocks < 70); ++i) {
    const float x = (Hash(i, 17) - 0.5f) * (size - 20.0f);
    const float z = (Hash(i, 91) - 0.5f) * (size - 20.0f);
    if (!FreeForScenery(x, z, clearings)) continue;
    const float y = TerrainHeight(x, z);
    if (y < OutdoorWorld::kWaterLevel + 0.5f) continue;
    const bool tree = (i % 3 != 0) ? placed_trees < 140 : placed_rocks >= 70;
    if (tree) {
      // Forests cluster where the noise says so.
      if (Noise(x / 60.0f + 3.0f, z / 60.0f) < 0.45f) continue;
      const float height = 7.0f + 5.0f * Hash(i, 5);
      SceneObject& t = scenery.AddChild("Tree");
      t.local().position = {x, y - 0.2f, z};
      AddTreeParts(t, KindAt(x, z, y, i), height, static_cast<uint32_t>(i));
      auto& blocker = t.Add<engine::CapsuleCollider>();
      blocker.layer = engine::layer::kGround;
      blocker.radius = 0.6f;
      blocker.height = height * 0.6f;
      blocker.center = {0.0f, height * 0.3f, 0.0f};
      ++placed_trees;
    } else {
      const float r = 1.2f + 2.2f * Hash(i, 33);
      SceneObject& rk = scenery.AddChild("Rock");
      rk.local().position = {x, y + r * 0.2f, z};
      rk.local().scale = {r, r * 0.75f, r};
      rk.set_euler_degrees({0.0f, 360.0f * Hash(i, 71), 0.0f});
      rk.Add<engine::MeshRenderer>(rock, stone);
      auto& blocker = rk.Add<engine::SphereCollider>();
      blocker.layer = engine::layer::kGround;
      blocker.radius = 0.85f;
      ++placed_rocks;
    }
  }
  AddEdgeForest(scene);
  auto& cover = scene.Create("GroundCover").Add<GroundCover>();
  cover.height = TerrainHeight;
  cover.growth = Growth;

  // The world's edge: the ridges rise too steeply to climb, and a character running at them
  // fast would be thrown off their slope on the way down. Walls stand on the ridges' gentle
  // foot, just in front of the edge forest, and hold everything there.
  SceneObject& edge = scene.Create("WorldEdge");
  const float wall_at = size * 0.5f - kEdgeWallInset;
  for (int side = 0; side < 4; ++side) {
    SceneObject& wall = edge.AddChild("EdgeWall");
    const float sign = side % 2 == 0 ? 1.0f : -1.0f;
    const bool along_x = side < 2;
    wall.local().position =
        along_x ? glm::vec3(0.0f, 0.0f, sign * wall_at) : glm::vec3(sign * wall_at, 0.0f, 0.0f);
    auto& box = wall.Add<engine::BoxCollider>();
    box.layer = engine::layer::kGround;
    box.size = along_x ? glm::vec3(size, 200.0f, 2.0f) : glm::vec3(2.0f, 200.0f, size);
  }

  scene.Create("NavMesh").Add<NavMeshAtStart>();
  return world;
}

}  // namespace scenes
