// The level's bodies stand on the land and its effects answer the hunt: the ground, lakes and
// woods the creatures' feet, splashes and leaves read, and the effects themselves.
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "scenes/effects/hunt_effects.h"
#include "scenes/effects/surroundings.h"
#include "scenes/main_scene/main_scene_parts.h"
#include "scenes/world/outdoor_world.h"

namespace scenes {

void BuildLevelEffects(MainSceneParts& parts) {
  Surroundings& around = parts.scene.System<Surroundings>();
  around.ground = &TerrainHeight;
  around.lakes = parts.world.lakes;
  around.trees = parts.scenery;
  auto& effects = parts.scene.Create("HuntEffects").Add<HuntEffects>();
  effects.camera = parts.player_cam.Get<engine::Camera>();
}

}  // namespace scenes
