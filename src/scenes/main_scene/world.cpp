// The level scene's map. The terrain comes with its own work; until then the level is an
// empty world and the start points stand where main_scene.cpp put them.
#include "scenes/main_scene/main_scene_parts.h"

namespace scenes {

void BuildWorld(MainSceneParts& /*parts*/) {}

}  // namespace scenes
