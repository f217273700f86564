// The background life of the levels, under each level's content (Levels child N): the herds
// of grazing animals, each with the "AnimalRunFast" zone around its grounds that makes it bolt
// when the character comes through, and the villages with their people, houses and church.
// Nothing here is a target: the kill record and the win do not look at any of it.
//
//   LevelN
//     Herd<Kind>          at the herd's grounds
//       RunFast           zone tagged "AnimalRunFast" around them
//       <Kind> ...        Animator, CapsuleCollider (follows), NavAgent, the grazer class
//     Village             at the village's middle
//       RunFast           zone tagged "AnimalRunFast" around the village and its church
//       Church            zone tagged "Church" inside the chapel
//       House ...         cottages (they block the character; people and creatures walk
//                         round them, as the navigation mesh leaves them out)
//       Civilian_Male ... Civilian_Female ...
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/invariant.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "game/creatures/civilian.h"
#include "game/creatures/grazer_collision.h"
#include "scenes/creature_factory.h"
#include "scenes/main_scene/hunting_grounds.h"
#include "scenes/main_scene/main_scene_parts.h"
#include "scenes/models/ground_ring.h"
#include "scenes/models/wildlife_models.h"

namespace scenes {

namespace {

using engine::SceneObject;

// How each grazing kind is built: its object's name, size and running speed.
struct Kind {
  std::string_view class_name;
  const char* name;
  float model_scale;
  float radius;
  float height;
  float speed;
};

constexpr Kind kKinds[] = {
    {"ZebraCollision", "Zebra", 1.0f, 0.6f, 1.8f, 12.0f},
    {"BuffaloCollision", "Buffalo", 1.1f, 0.9f, 1.9f, 10.0f},
    {"CrocodileCollision", "Crocodile", 1.1f, 0.6f, 0.8f, 6.0f},
    {"GazelleCollision", "Gazelle", 1.0f, 0.45f, 1.4f, 15.0f},
    {"GiraffeCollision", "Giraffe", 1.0f, 0.7f, 4.5f, 9.0f},
    {"GorillaCollision1", "Gorilla", 1.1f, 0.6f, 1.7f, 8.0f},
};

const Kind& KindOf(std::string_view class_name) {
  for (const Kind& k : kKinds) {
    if (k.class_name == class_name) return k;
  }
  ENGINE_INVARIANT(false, "a herd of a kind with no row in the wildlife kinds");
  return kKinds[0];
}

// Past a herd's grazing grounds (or a village) the character is noticed from this far.
constexpr float kHerdAlarmReach = 22.0f;
constexpr float kVillageAlarmReach = 6.0f;
// A villager runs from a character this near (Civilian::EnemyDistanceRun), and stands at
// first within this share of the village's radius from its middle.
constexpr float kCivilianFright = 24.0f;
constexpr float kSquareShare = 0.6f;
// The rings: the fright zone's edge (red) and the village's own (pale), a little above the
// ground, wide enough to read on the minimap.
constexpr float kFrightRingWidth = 1.6f;
constexpr float kEdgeRingWidth = 0.8f;
constexpr float kRingLift = 0.25f;
const glm::vec4 kFrightRingColour{0.95f, 0.2f, 0.15f, 1.0f};
const glm::vec4 kEdgeRingColour{0.95f, 0.9f, 0.7f, 1.0f};
constexpr float kChurchSize = 9.0f;
constexpr float kCivilianSpeed = 5.0f;
// A cottage: its walls' footprint (across its front, and deep) and height. The cottages stand
// round the square, their middles on the edge of the village's ground.
constexpr glm::vec3 kHouseWalls{5.0f, 3.0f, 4.0f};
// Trees and rocks keep this far clear of a village's houses and its chapel.
constexpr float kVillageSiteMargin = 3.0f;

const glm::vec4 kCoats[] = {
    {0.35f, 0.22f, 0.18f, 1.0f}, {0.2f, 0.3f, 0.45f, 1.0f}, {0.3f, 0.35f, 0.2f, 1.0f}};
const glm::vec4 kDresses[] = {
    {0.6f, 0.15f, 0.2f, 1.0f}, {0.75f, 0.6f, 0.25f, 1.0f}, {0.4f, 0.25f, 0.5f, 1.0f}};
const glm::vec4 kHouseColours[] = {{0.85f, 0.8f, 0.7f, 1.0f}, {0.75f, 0.62f, 0.5f, 1.0f}};

// A zone tagged `tag`, a sphere of `radius` around its object's origin.
SceneObject& AddZone(SceneObject& parent, const char* name, const char* tag, float radius) {
  SceneObject& zone = parent.AddChild(name);
  zone.set_tag(tag);
  auto& sphere = zone.Add<engine::SphereCollider>();
  sphere.radius = radius;
  sphere.is_zone = true;
  sphere.layer = engine::layer::kZone;
  return zone;
}

void BuildHerd(SceneObject& content, const Herd& herd, GroundPlacer& placer,
               const std::vector<engine::Ref<SceneObject>>& players) {
  const Kind& kind = KindOf(herd.kind);
  SceneObject& root = content.AddChild(std::string("Herd") + kind.name);
  root.set_position(OnGround(herd.ground.centre.x, herd.ground.centre.y));
  AddZone(root, "RunFast", "AnimalRunFast", herd.ground.radius + kHerdAlarmReach);
  const auto footing = herd.kind == std::string_view("CrocodileCollision")
                           ? GroundPlacer::Footing::kWater
                           : GroundPlacer::Footing::kDryLand;
  for (int i = 0; i < herd.count; ++i) {
    const Placement place = placer.Place(herd.ground, 2.0f, footing);
    SceneObject& animal = root.AddChild(kind.name);
    animal.set_position(OnGround(place.at.x, place.at.y));
    animal.set_euler_degrees({0.0f, place.yaw_degrees, 0.0f});
    SceneObject& model = animal.AddChild("Model");
    model.local().scale = glm::vec3(kind.model_scale);
    BuildCreatureModel(model, GrazerStyle(kind.class_name));
    animal.Add<engine::Animator>();
    AddRunner(animal, kind.radius, kind.height, kind.speed).set_acceleration(30.0f);
    if (game::GrazerCollision* grazer = game::AddGrazer(animal, kind.class_name)) {
      grazer->Player = players;
    }
  }
}

void BuildVillage(SceneObject& content, const Village& village, GroundPlacer& placer,
                  const std::vector<engine::Ref<SceneObject>>& players) {
  const glm::vec2 centre = village.ground.centre;
  SceneObject& root = content.AddChild("Village");
  root.set_position(OnGround(centre.x, centre.y));
  const float fright = VillageFrightRadius(village);
  AddZone(root, "RunFast", "AnimalRunFast", fright);
  // The fright zone's edge, a red ring on the ground and on the minimap; and the village's
  // own edge, round its houses and church, a pale one inside it.
  AddRing(root, "FrightRing",
          DrapedRing(centre, fright, kFrightRingWidth, kRingLift, TerrainHeight), kFrightRingColour,
          /*on_minimap=*/true);
  AddRing(root, "VillageEdge",
          DrapedRing(centre, VillageSite(village).radius, kEdgeRingWidth, kRingLift, TerrainHeight),
          kEdgeRingColour, /*on_minimap=*/true);

  // The church: a zone inside the chapel, its open front towards the village.
  SceneObject& church = root.AddChild("Church");
  church.set_tag("Church");
  church.set_position(OnGround(village.church.x, village.church.y));
  const glm::vec2 towards_village = centre - village.church;
  church.set_euler_degrees(
      {0.0f, glm::degrees(std::atan2(-towards_village.x, -towards_village.y)), 0.0f});
  auto& zone = church.Add<engine::BoxCollider>();
  zone.size = {kChurchSize - 1.0f, 6.0f, kChurchSize - 1.0f};
  zone.center = {0.0f, 2.0f, 0.0f};
  zone.is_zone = true;
  zone.layer = engine::layer::kZone;
  BuildChapel(church.AddChild("Chapel"), kChurchSize);

  // Cottages round the village square, clear of the way to the church.
  for (int i = 0; i < 4; ++i) {
    const float a = glm::radians(45.0f + 90.0f * static_cast<float>(i)) +
                    std::atan2(towards_village.y, towards_village.x);
    const glm::vec2 at = centre + village.ground.radius * glm::vec2(std::cos(a), std::sin(a));
    SceneObject& house = root.AddChild("House");
    house.set_position(OnGround(at.x, at.y));
    house.set_euler_degrees({0.0f, glm::degrees(-a) + 90.0f, 0.0f});
    BuildHouse(house, kHouseWalls.x, kHouseColours[i % 2]);
    // Static, so the navigation mesh, built when the level's content is out, leaves it out.
    auto& walls = house.Add<engine::BoxCollider>();
    walls.size = kHouseWalls;
    walls.center = {0.0f, kHouseWalls.y * 0.5f, 0.0f};
    walls.layer = engine::layer::kGround;
  }

  // The people, about the square.
  const Ground square{centre, village.ground.radius * kSquareShare};
  auto person = [&](const char* name, glm::vec4 coat) -> SceneObject& {
    const Placement place = placer.Place(square, 1.5f);
    SceneObject& o = root.AddChild(name);
    o.set_position(OnGround(place.at.x, place.at.y));
    o.set_euler_degrees({0.0f, place.yaw_degrees, 0.0f});
    BuildPerson(o, coat);
    o.Add<engine::Animator>();
    AddRunner(o, 0.4f, 1.8f, kCivilianSpeed).set_acceleration(30.0f);
    return o;
  };
  for (int i = 0; i < village.men; ++i) {
    person("Civilian_Male", kCoats[i % 3]).Add<game::Civilian_Male>().Player = players;
  }
  for (int i = 0; i < village.women; ++i) {
    person("Civilian_Female", kDresses[i % 3]).Add<game::Civilian_Female>().Player = players;
  }
}

}  // namespace

float VillageFrightRadius(const Village& village) {
  // Its people take fright only at a character within their run distance; so that a player
  // who keeps outside the ring never frightens anyone in the square, the ring lies that far
  // out from the square's edge and then some, and past the church.
  const float square = village.ground.radius * kSquareShare;
  const float church = glm::length(village.church - village.ground.centre) + kChurchSize * 0.5f;
  return std::max({village.ground.radius, church, square + kCivilianFright}) + kVillageAlarmReach;
}

SceneryClearing VillageSite(const Village& village) {
  const glm::vec2 centre = village.ground.centre;
  const float houses =
      village.ground.radius + 0.5f * glm::length(glm::vec2(kHouseWalls.x, kHouseWalls.z));
  const float chapel = glm::length(village.church - centre) + kChurchSize * 0.75f;
  return {centre, std::max(houses, chapel) + kVillageSiteMargin};
}

void BuildWildlife(MainSceneParts& parts) {
  const std::vector<engine::Ref<SceneObject>> players(parts.players.begin(), parts.players.end());
  // The wildlife's spots change with the run's seed, like the targets'.
  const uint64_t run_seed = parts.scene.engine().random().NextU32();
  for (int level = 0; level < game::kLevelCount; ++level) {
    const game::LevelInfo& record = game::LevelOf(level);
    SceneObject& content = *parts.levels.child(static_cast<size_t>(level));
    GroundPlacer placer(run_seed * 16u + static_cast<uint64_t>(level), parts.world.lakes,
                        parts.scenery);
    for (const Herd& herd : record.herds) BuildHerd(content, herd, placer, players);
    for (const Village& village : record.villages) BuildVillage(content, village, placer, players);
  }
}

}  // namespace scenes
