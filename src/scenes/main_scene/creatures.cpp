// The creatures of the level scene's levels, each under its level's content (Levels child N,
// active only while level N is played), and PlayerCollision's creature slots.
//
// Every level's targets come from its record (level_catalogue.h): the creature class of each
// tag, in its slot, standing in the tag's ground at a spot the run's seed picks, with the look
// of its species (hunted_looks.cpp). Level 0: two ankylosaurs in slots 0
// and 1, tagged "Enemy" and "Enemy1", with the carcass that replaces one when it is eaten.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/invariant.h"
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
#include "scenes/models/hunted_looks.h"
#include "scenes/models/model_poser.h"
#include "scenes/world/outdoor_world.h"

namespace scenes {

namespace {

// The member row and the look of a target class, and the field it is addressed by (also its
// object's name).
struct TargetKind {
  const game::CreatureMember* member = nullptr;
  const HuntedLook* look = nullptr;
  std::string_view field;
};

TargetKind KindOf(std::string_view class_name) {
  TargetKind kind;
  for (size_t i = 1; i < game::kHuntedFieldNames.size(); ++i) {
    if (game::kHuntedFieldNames[i].class_name == class_name)
      kind.field = game::kHuntedFieldNames[i].field;
  }
  kind.member = game::FindHuntedMember(class_name);
  if (kind.member != nullptr) kind.look = HuntedLookOf(kind.member->species);
  return kind;
}

}  // namespace

std::vector<std::string_view> LevelCreatureClasses() {
  std::vector<std::string_view> classes;
  for (size_t i = 1; i < game::kHuntedFieldNames.size(); ++i) {
    classes.push_back(game::kHuntedFieldNames[i].class_name);
  }
  return classes;
}

BuiltCreature BuildLevelCreature(engine::Scene& scene, HuntedCreatureSetup setup,
                                 const HealthBarCoversFn& bar_covers) {
  const TargetKind kind = KindOf(setup.class_name);
  if (!ENGINE_INVARIANT(kind.look != nullptr && !kind.field.empty(),
                        "a level's target creature has no look or no PlayerCollision field")) {
    return {};
  }
  const HuntedLook* look = kind.look;
  setup.name = std::string(kind.field);
  setup.radius = look->radius;
  setup.height = look->height;
  setup.build_model = [look](engine::SceneObject& creature) {
    engine::SceneObject& model = creature.AddChild("Model");
    model.local().scale = glm::vec3(look->model_scale);
    BuildCreatureModel(model, look->style);
  };
  const BuiltCreature built = BuildHuntedCreature(scene, setup);
  if (built.object == nullptr) return built;
  // Each creature's life image gets a name of its own, so a dump tells the bars apart.
  built.life->object().set_name(std::string(kind.field) + "Life");
  HealthBarView::Attach(*built.health_bar, *built.life).keep_clear_of = bar_covers;
  // Just above its back, where the follow camera keeps it in view above the timer.
  built.health_bar->local().position.y = look->height + 0.15f;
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
    const game::LevelInfo& record = game::LevelOf(level);
    engine::SceneObject& content = *parts.levels.child(static_cast<size_t>(level));
    GroundPlacer placer(run_seed * 16u + static_cast<uint64_t>(level), parts.world.lakes,
                        parts.scenery);
    for (int k = 0; k < record.target_count; ++k) {
      const game::LevelTarget& target = record.targets[static_cast<size_t>(k)];
      const Placement place = placer.Place(target.ground);
      const glm::vec2 at = place.at;
      const float yaw = place.yaw_degrees;
      if (level == 0 && k == 0) level0_anky = at;
      HuntedCreatureSetup setup;
      setup.class_name = game::NamesOf(target.creature).class_name;
      setup.tag = std::string(game::kContactTagNames[static_cast<size_t>(k)]);
      setup.position = OnGround(at.x, at.y);
      setup.yaw_degrees = yaw;
      setup.parent = &content;
      setup.players = parts.players;
      setup.camera_rotate = parts.rotate_cameras[selected];
      setup.minimap = minimap;
      // The targets move at their level's prey speed from the start, as they do after a pause.
      setup.speed = record.prey_speed;
      const BuiltCreature built = BuildLevelCreature(parts.scene, std::move(setup), bar_covers);
      if (built.object == nullptr) continue;
      for (game::PlayerCollision* collision : parts.player_collisions) {
        collision->Animals[static_cast<size_t>(target.slot)] = built.object;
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
  CreatureStyle dead = StyleOf(StyleId::kAnky);
  dead.skin *= glm::vec4(0.6f, 0.45f, 0.45f, 1.0f);
  BuildCreatureModel(body, dead);
  body.Get<CreaturePoser>()->lies_dead = true;
  carcass.SetActive(false);
  for (game::PlayerCollision* collision : parts.player_collisions) {
    collision->EatAnimals[0] = &carcass;
  }
}

}  // namespace scenes
