// The level scene "MainScene": the level controller with its HUD and panels, the three
// playable characters, the ten level contents and start points, the action buttons and the
// cameras. One scene serves all ten levels; "Level" in the store says which one is played.
#pragma once

#include "game/screens/scene_names.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace game {
class GameManager;
}

namespace scenes {

inline constexpr const char* kMainSceneName = game::kLevelScene;

void BuildMainScene(engine::Scene& scene);

// The level's HUD under `canvas`, wired to `game`: coins, timer, life bar with the portrait,
// the pause and camera buttons, each sliding off its edge when put away. The test scenes that
// carry a level controller build theirs with it too, so they show the level's own HUD.
void AddLevelHud(engine::SceneObject& canvas, game::GameManager& game);

}  // namespace scenes
