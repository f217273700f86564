// The level scene's map: the outdoor world every level shares, with the level start points on
// its ground and the characters standing where level 0 begins.
#include "engine/core/scene_object.h"
#include "scenes/main_scene/main_scene_parts.h"
#include "scenes/world/outdoor_world.h"

namespace scenes {

void BuildWorld(MainSceneParts& parts) {
  const OutdoorWorld world = BuildOutdoorWorld(parts.scene);
  for (size_t i = 0; i < parts.player_cols.size() && i < world.start_points.size(); ++i) {
    parts.player_cols[i]->set_position(world.start_points[i]);
  }
  for (engine::SceneObject* player : parts.players) player->set_position(world.player_start);
}

}  // namespace scenes
