// The level scene's map: the outdoor world every level shares, with each level's start point
// where its record (level_catalogue.h) puts it, and the characters standing where
// level 0 begins. Trees and rocks keep clear of every level's start point and villages.
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "scenes/main_scene/hunting_grounds.h"
#include "scenes/main_scene/main_scene_parts.h"
#include "scenes/world/outdoor_world.h"

namespace scenes {

namespace {

// A character starts in an open glade: nothing stands within this many units of its start.
constexpr float kStartClearing = 18.0f;

std::vector<SceneryClearing> ClearingsOfTheLevels() {
  std::vector<SceneryClearing> clearings;
  for (int level = 0; level < game::kLevelCount; ++level) {
    const game::LevelInfo& record = game::LevelOf(level);
    clearings.push_back({record.start, kStartClearing});
    for (const Village& village : record.villages) clearings.push_back(VillageSite(village));
  }
  return clearings;
}

}  // namespace

void BuildWorld(MainSceneParts& parts) {
  parts.world = BuildOutdoorWorld(parts.scene, ClearingsOfTheLevels());
  if (engine::SceneObject* scenery = parts.scene.Find("Scenery")) {
    for (size_t i = 0; i < scenery->child_count(); ++i) {
      const glm::vec3 p = scenery->child(i)->position();
      parts.scenery.emplace_back(p.x, p.z);
    }
  }
  for (size_t i = 0; i < parts.player_cols.size(); ++i) {
    const glm::vec2 start = game::LevelOf(static_cast<int>(i)).start;
    parts.player_cols[i]->set_position(OnGround(start.x, start.y) + glm::vec3(0.0f, 0.2f, 0.0f));
  }
  for (engine::SceneObject* player : parts.players) {
    player->set_position(parts.player_cols.front()->position());
  }
}

}  // namespace scenes
