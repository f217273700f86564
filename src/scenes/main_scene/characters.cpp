// The playable characters' bodies, movement and animation. Until they come, each character is
// the placeholder made in main_scene.cpp: a "Model" child and a "CameraTarget" child.
#include "scenes/main_scene/main_scene_parts.h"

namespace scenes {

void BuildCharacters(MainSceneParts& /*parts*/) {}

}  // namespace scenes
