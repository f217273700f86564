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
#include "game/creatures/creature_body.h"
#include "game/creatures/hunted_creature.h"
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

// Seconds from one strike of a guard to the next.
constexpr float kGuardStrike = 0.6f;
// A target lets a character go once it is this far off, and walks home.
constexpr int kTargetGiveUp = 60;

// How each kind of guard looks and behaves. A pack's members are the three classes that hunt
// as one (a killing bite stops the others too); an ambusher notices only a character close by
// (it lies hidden) but springs fast; a diver sees far from the sky and flies fast. None of them
// can be outrun by standing still, and all of them give up a chase in the end.
struct GuardLook {
  std::string_view class_names[3];
  const char* name;
  StyleId style;
  glm::vec4 skin;
  glm::vec4 accent;
  float model_scale;
  float radius;
  float height;
  float speed;
  float notice;  // its run radius: it notices a running character this near
  int give_up;   // its give-up distance
  float spread;  // the ground its members stand in
};

const GuardLook& GuardLookOf(game::GuardKind kind) {
  static const GuardLook kPack{{"HyenaCollision", "HyenaCollision1", "HyenaCollision2"},
                               "PackHunter",
                               StyleId::kDilo,
                               {0.22f, 0.2f, 0.18f, 1.0f},
                               {0.75f, 0.12f, 0.08f, 1.0f},
                               1.1f,
                               0.7f,
                               2.0f,
                               14.0f,
                               24.0f,
                               42,
                               7.0f};
  static const GuardLook kAmbush{{"LionessCollision", "LionessCollision", "LionessCollision"},
                                 "Ambusher",
                                 StyleId::kRex,
                                 {0.3f, 0.28f, 0.16f, 1.0f},
                                 {0.12f, 0.1f, 0.06f, 1.0f},
                                 0.9f,
                                 0.9f,
                                 2.4f,
                                 17.0f,
                                 13.0f,
                                 34,
                                 4.0f};
  static const GuardLook kBrute{{"BearCollision", "BearCollision", "BearCollision"},
                                "Brute",
                                StyleId::kRex,
                                {0.2f, 0.17f, 0.12f, 1.0f},
                                {0.5f, 0.1f, 0.05f, 1.0f},
                                1.0f,
                                1.0f,
                                2.6f,
                                15.0f,
                                20.0f,
                                32,
                                4.0f};
  static const GuardLook kDiver{{"PteraCollision", "PteraCollision1", "PteraCollision"},
                                "Diver",
                                StyleId::kPtera,
                                {0.28f, 0.26f, 0.3f, 1.0f},
                                {0.8f, 0.15f, 0.1f, 1.0f},
                                1.3f,
                                0.6f,
                                1.8f,
                                21.0f,
                                30.0f,
                                55,
                                4.0f};
  switch (kind) {
    case game::GuardKind::kPack:
      return kPack;
    case game::GuardKind::kAmbush:
      return kAmbush;
    case game::GuardKind::kBrute:
      return kBrute;
    case game::GuardKind::kDiver:
      return kDiver;
  }
  return kAmbush;
}

// The guards of level `level` as its hunt runs in `variant`, tagged "Guard": no target, no
// health bar, no mark on the minimap.
// `placed`: where each target (by index) stands.
void BuildGuards(MainSceneParts& parts, int level, int variant, engine::SceneObject& content,
                 GroundPlacer& placer, engine::SceneObject* camera_rotate,
                 const std::vector<glm::vec2>& placed) {
  const game::LevelInfo& record = game::LevelOf(level);
  const std::vector<int> route = RouteOrder(record, variant);
  for (const game::Guard& guard : record.guards) {
    const GuardLook& look = GuardLookOf(guard.kind);
    glm::vec2 at = PointOnRoute(record, variant, guard.leg, guard.along, guard.aside);
    if (guard.escort && !route.empty()) {
      const int stop =
          route[static_cast<size_t>(std::clamp(guard.leg, 0, static_cast<int>(route.size()) - 1))];
      if (static_cast<size_t>(stop) < placed.size()) at = placed[static_cast<size_t>(stop)];
    }
    const int count = std::clamp(guard.count, 1, 3);
    for (int i = 0; i < count; ++i) {
      const Placement place = placer.Place(game::Ground{at, look.spread});
      HuntedCreatureSetup setup;
      setup.class_name = look.class_names[i];
      setup.name = look.name;
      setup.tag = "Guard";
      setup.position = OnGround(place.at.x, place.at.y);
      setup.yaw_degrees = place.yaw_degrees;
      setup.parent = &content;
      setup.players = parts.players;
      setup.camera_rotate = camera_rotate;
      setup.radius = look.radius;
      setup.height = look.height;
      setup.speed = look.speed;
      // Guards come at the character from every side: they are shouldered aside, never a wall.
      setup.give = 1.0f;
      setup.build_model = [&look](engine::SceneObject& creature) {
        engine::SceneObject& model = creature.AddChild("Model");
        model.local().scale = glm::vec3(look.model_scale);
        CreatureStyle style = StyleOf(look.style);
        style.skin = look.skin;
        style.accent = look.accent;
        BuildCreatureModel(model, style);
      };
      const BuiltCreature built = BuildHuntedCreature(parts.scene, setup);
      if (built.creature == nullptr) continue;
      built.creature->EnemyDistanceRun = look.notice;
      // A guard strikes faster than a target (its bites still come at most every 0.5 s).
      if (auto* body = built.object->Get<game::CreatureBody>()) body->strike_period = kGuardStrike;
      built.creature->range1 = look.give_up;
      if (built.health_bar != nullptr) built.health_bar->SetActive(false);
    }
  }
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
    // The seed picks the way the hunt runs: every target's ground, and so the route.
    const int variant = GroundVariant(run_seed, level);
    std::vector<glm::vec2> placed;
    for (int k = 0; k < record.target_count; ++k) {
      const game::LevelTarget& target = record.targets[static_cast<size_t>(k)];
      const Placement place = placer.Place(game::GroundIn(target, variant));
      const glm::vec2 at = place.at;
      placed.push_back(at);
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
      // A target chases far, but not for ever.
      built.creature->range1 = kTargetGiveUp;
      for (game::PlayerCollision* collision : parts.player_collisions) {
        collision->Animals[static_cast<size_t>(target.slot)] = built.object;
      }
    }
    BuildGuards(parts, level, variant, content, placer, parts.rotate_cameras[selected], placed);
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
