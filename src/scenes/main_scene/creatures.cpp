// The creatures of the level scene's levels, each under its level's content (Levels child N,
// active only while level N is played), and PlayerCollision's creature slots.
//
// Level 0: two ankylosaurs in slots 0 and 1, tagged "Enemy" and "Enemy1", grazing a little way
// north of the start, with the carcass that replaces one when it is eaten.
#include <algorithm>
#include <string>

#include "engine/core/scene.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/minimap.h"
#include "engine/ui/image.h"
#include "game/player/player_collision.h"
#include "game/screens/in_app_purchase.h"
#include "scenes/creature_factory.h"
#include "scenes/main_scene/main_scene_parts.h"
#include "scenes/models/dinosaur_model.h"
#include "scenes/models/health_bar_view.h"
#include "scenes/world/outdoor_world.h"

namespace scenes {

namespace {

struct Placement {
  const char* class_name;
  const char* name;
  const char* tag;
  glm::vec2 at;  // x, z on the map
  float yaw;
  int slot;  // entry of PlayerCollision::Animals
};

constexpr Placement kLevel0[] = {
    {"AnkyCollision", "Anky", "Enemy", {-22.0f, 62.0f}, 160.0f, 0},
    {"AnkyCollision1", "Anky1", "Enemy1", {30.0f, 70.0f}, 200.0f, 1},
};

// The ankylosaur's model, a little larger than the predators.
void BuildAnkyModel(engine::SceneObject& creature) {
  engine::SceneObject& model = creature.AddChild("Model");
  model.local().scale = glm::vec3(1.6f);
  BuildCreatureModel(model, AnkyStyle());
}

}  // namespace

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

  engine::SceneObject& level0 = *parts.levels.child(0);
  for (const Placement& p : kLevel0) {
    HuntedCreatureSetup setup;
    setup.class_name = p.class_name;
    setup.name = p.name;
    setup.tag = p.tag;
    setup.position = OnGround(p.at.x, p.at.y);
    setup.yaw_degrees = p.yaw;
    setup.parent = &level0;
    setup.players = parts.players;
    setup.camera_rotate = parts.rotate_cameras[selected];
    setup.minimap = minimap;
    setup.radius = 1.1f;
    setup.height = 2.2f;
    setup.speed = 9.0f;
    setup.build_model = BuildAnkyModel;
    const BuiltCreature built = BuildHuntedCreature(parts.scene, setup);
    // Each creature's life image gets a name of its own, so a dump tells the bars apart.
    built.life->object().set_name(std::string(p.name) + "Life");
    HealthBarView::Attach(*built.health_bar, *built.life);
    // Just above the armour, where the follow camera keeps it in view above the timer.
    built.health_bar->local().position.y = 2.35f;
    for (game::PlayerCollision* collision : parts.player_collisions) {
      collision->Animals[static_cast<size_t>(p.slot)] = built.object;
    }
  }
  // The carcass the eat action shows in level 0 (carcass 0), lying on its side.
  engine::SceneObject& carcass = level0.AddChild("AnkyCarcass");
  carcass.set_position(OnGround(-22.0f, 62.0f));
  engine::SceneObject& body = carcass.AddChild("Model");
  body.local().scale = glm::vec3(1.6f);
  body.set_euler_degrees({0.0f, 0.0f, 85.0f});
  CreatureStyle dead = AnkyStyle();
  dead.skin *= glm::vec4(0.6f, 0.45f, 0.45f, 1.0f);
  BuildCreatureModel(body, dead);
  carcass.SetActive(false);
  for (game::PlayerCollision* collision : parts.player_collisions) {
    collision->EatAnimals[0] = &carcass;
  }
}

}  // namespace scenes
