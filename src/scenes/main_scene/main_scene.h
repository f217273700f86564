// The level scene "MainScene": the level controller with its HUD and panels, the three
// playable characters, the ten level contents and start points, the action buttons and the
// cameras. One scene serves all ten levels; "Level" in the store says which one is played.
#pragma once

#include "game/screens/scene_names.h"

namespace engine {
class Scene;
}

namespace scenes {

inline constexpr const char* kMainSceneName = game::kLevelScene;

void BuildMainScene(engine::Scene& scene);

}  // namespace scenes
