// The creatures of the level scene's levels, each under its level's content (Levels child N,
// active only while level N is played), and PlayerCollision's creature slots.
//
// Every level's targets come from the contact handling's slot table: the creature class of each
// tag, in its slot, standing in the tag's ground of the level's hunting grounds
// (hunting_grounds.cpp) at a spot the run's seed picks. Level 0: two ankylosaurs in slots 0
// and 1, tagged "Enemy" and "Enemy1", with the carcass that replaces one when it is eaten.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/minimap.h"
#include "engine/ui/image.h"
#include "game/level/level_catalogue.h"
#include "game/player/player_collision.h"
#include "game/player/player_contact.h"
#include "game/screens/in_app_purchase.h"
#include "scenes/creature_factory.h"
#include "scenes/main_scene/hunting_grounds.h"
#include "scenes/main_scene/level_sounds.h"
#include "scenes/main_scene/main_scene_parts.h"
#include "scenes/models/dinosaur_model.h"
#include "scenes/models/health_bar_view.h"
#include "scenes/world/outdoor_world.h"

namespace scenes {

namespace {

using game::HuntedField;

// How each creature of the levels looks and how big it is.
struct Species {
  HuntedField field;
  const char* class_name;
  const char* name;  // the object's name (also "<name>Life" for its life image)
  StyleId style;
  float model_scale;
  float radius;
  float height;
};

constexpr Species kSpecies[] = {
    {HuntedField::kAnky, "AnkyCollision", "Anky", StyleId::kAnky, 1.6f, 1.1f, 2.2f},
    {HuntedField::kAnky1, "AnkyCollision1", "Anky1", StyleId::kAnky, 1.6f, 1.1f, 2.2f},
    {HuntedField::kComp, "CompCollision", "Comp", StyleId::kComp, 1.0f, 0.5f, 1.4f},
    {HuntedField::kComp1, "CompCollision1", "Comp1", StyleId::kComp, 1.0f, 0.5f, 1.4f},
    {HuntedField::kComp2, "CompCollision2", "Comp2", StyleId::kComp, 1.0f, 0.5f, 1.4f},
    {HuntedField::kDime, "DimeCollision", "Dime", StyleId::kDime, 1.5f, 1.0f, 2.0f},
    {HuntedField::kDime1, "DimeCollision1", "Dime1", StyleId::kDime, 1.5f, 1.0f, 2.0f},
    {HuntedField::kDime2, "DimeCollision2", "Dime2", StyleId::kDime, 1.5f, 1.0f, 2.0f},
    {HuntedField::kDilo, "DiloCollision", "Dilo", StyleId::kDilo, 1.2f, 0.7f, 2.2f},
    {HuntedField::kDilo1, "DiloCollision1", "Dilo1", StyleId::kDilo, 1.2f, 0.7f, 2.2f},
    {HuntedField::kDilo2, "DiloCollision2", "Dilo2", StyleId::kDilo, 1.2f, 0.7f, 2.2f},
    {HuntedField::kRaptor, "RaptorCollision", "Raptor", StyleId::kRaptor, 1.0f, 0.6f, 2.0f},
    {HuntedField::kRaptor1, "RaptorCollision1", "Raptor1", StyleId::kRaptor, 1.0f, 0.6f, 2.0f},
    {HuntedField::kPtera, "PteraCollision", "Ptera", StyleId::kPtera, 1.2f, 0.6f, 1.8f},
    {HuntedField::kPtera1, "PteraCollision1", "Ptera1", StyleId::kPtera, 1.2f, 0.6f, 1.8f},
    {HuntedField::kOvi, "OviCollision", "Ovi", StyleId::kOvi, 1.0f, 0.6f, 2.0f},
    {HuntedField::kOvi1, "OviCollision1", "Ovi1", StyleId::kOvi, 1.0f, 0.6f, 2.0f},
    {HuntedField::kTric, "TricCollision", "Tric", StyleId::kTric, 1.7f, 1.1f, 2.4f},
    {HuntedField::kTric1, "TricCollision1", "Tric1", StyleId::kTric, 1.7f, 1.1f, 2.4f},
};

const Species* SpeciesOf(HuntedField field) {
  for (const Species& s : kSpecies) {
    if (s.field == field) return &s;
  }
  return nullptr;
}

const Species* SpeciesOf(std::string_view class_name) {
  for (const Species& s : kSpecies) {
    if (class_name == s.class_name) return &s;
  }
  return nullptr;
}

}  // namespace

std::vector<std::string_view> LevelCreatureClasses() {
  std::vector<std::string_view> classes;
  for (const Species& s : kSpecies) classes.emplace_back(s.class_name);
  return classes;
}

BuiltCreature BuildLevelCreature(engine::Scene& scene, HuntedCreatureSetup setup,
                                 const HealthBarCoversFn& bar_covers) {
  const Species* species = SpeciesOf(setup.class_name);
  if (species == nullptr) return {};
  setup.name = species->name;
  setup.radius = species->radius;
  setup.height = species->height;
  setup.build_model = [species](engine::SceneObject& creature) {
    engine::SceneObject& model = creature.AddChild("Model");
    model.local().scale = glm::vec3(species->model_scale);
    BuildCreatureModel(model, StyleOf(species->style));
  };
  const BuiltCreature built = BuildHuntedCreature(scene, setup);
  if (built.object == nullptr) return built;
  // Each creature's life image gets a name of its own, so a dump tells the bars apart.
  built.life->object().set_name(std::string(species->name) + "Life");
  HealthBarView::Attach(*built.health_bar, *built.life).keep_clear_of = bar_covers;
  // Just above its back, where the follow camera keeps it in view above the timer.
  built.health_bar->local().position.y = species->height + 0.15f;
  return built;
}

void BuildCreatures(MainSceneParts& parts) {
  for (game::PlayerCollision* collision : parts.player_collisions) {
    collision->Animals.resize(game::PlayerCollision::kAnimalSlots);
    collision->EatAnimals.resize(game::PlayerCollision::kAnimalSlots);
  }
  // Creatures that kill the player show the selected character's own orbiting camera.
  const size_t selected = std::min<size_t>(
      static_cast<size_t>(std::max(0, game::InAppurchase::count)), parts.rotate_cameras.size() - 1);
  for (size_t c = 0; c < parts.player_collisions.size(); ++c) {
    parts.player_collisions[c]->cameraRotate = parts.rotate_cameras[c];
  }
  auto* minimap = parts.minimap.Get<engine::MinimapOverlay>();
  const auto bar_covers = HealthBarCovers(parts.minimap);
  // One number from the run's random source picks this load's spots in every ground.
  const uint64_t run_seed = parts.scene.engine().random().NextU32();
  glm::vec2 level0_anky{0.0f};

  for (int level = 0; level < game::kLevelCount; ++level) {
    const game::LevelSlots& slots = *game::SlotsOf(level);
    const LevelGrounds& grounds = GroundsOf(level);
    engine::SceneObject& content = *parts.levels.child(static_cast<size_t>(level));
    GroundPlacer placer(run_seed * 16u + static_cast<uint64_t>(level), parts.world.lakes,
                        parts.scenery);
    for (int k = 0; k < game::kContactTags; ++k) {
      const game::TagSlot& cell = slots.tags[static_cast<size_t>(k)];
      const Species* species = SpeciesOf(cell.field);
      if (cell.empty() || species == nullptr) continue;
      const Placement place = placer.Place(grounds.targets[static_cast<size_t>(k)]);
      const glm::vec2 at = place.at;
      const float yaw = place.yaw_degrees;
      if (level == 0 && k == 0) level0_anky = at;
      HuntedCreatureSetup setup;
      setup.class_name = species->class_name;
      setup.tag = std::string(game::kContactTagNames[static_cast<size_t>(k)]);
      setup.position = OnGround(at.x, at.y);
      setup.yaw_degrees = yaw;
      setup.parent = &content;
      setup.players = parts.players;
      setup.camera_rotate = parts.rotate_cameras[selected];
      setup.minimap = minimap;
      // The targets move at their level's prey speed from the start, as they do after a pause.
      setup.speed = game::LevelOf(level).prey_speed;
      const BuiltCreature built = BuildLevelCreature(parts.scene, std::move(setup), bar_covers);
      if (built.object == nullptr) continue;
      for (game::PlayerCollision* collision : parts.player_collisions) {
        collision->Animals[static_cast<size_t>(cell.slot)] = built.object;
      }
    }
  }

  // The level's sound cues (they only listen).
  engine::SceneObject& sounds = parts.scene.Create("LevelSounds");
  sounds.Add<engine::AudioSource>();
  sounds.Add<LevelSounds>();

  // The carcass the eat action shows in level 0 (carcass 0), lying on its side.
  engine::SceneObject& level0 = *parts.levels.child(0);
  engine::SceneObject& carcass = level0.AddChild("AnkyCarcass");
  carcass.set_position(OnGround(level0_anky.x, level0_anky.y));
  engine::SceneObject& body = carcass.AddChild("Model");
  body.local().scale = glm::vec3(1.6f);
  body.set_euler_degrees({0.0f, 0.0f, 85.0f});
  CreatureStyle dead = StyleOf(StyleId::kAnky);
  dead.skin *= glm::vec4(0.6f, 0.45f, 0.45f, 1.0f);
  BuildCreatureModel(body, dead);
  carcass.SetActive(false);
  for (game::PlayerCollision* collision : parts.player_collisions) {
    collision->EatAnimals[0] = &carcass;
  }
}

}  // namespace scenes
