// The creatures of the ten levels. Until they come, the level contents are empty.
#include "scenes/main_scene/main_scene_parts.h"

namespace scenes {

void BuildCreatures(MainSceneParts& /*parts*/) {}

}  // namespace scenes
