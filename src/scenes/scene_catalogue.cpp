#include "scenes/scene_catalogue.h"

#include "engine/core/engine.h"
#include "game/game_statics.h"
#include "scenes/creature_test_scene.h"
#include "scenes/grazer_test_scene.h"
#include "scenes/main_scene/main_scene.h"
#include "scenes/physics_test_scene.h"
#include "scenes/screens/screens.h"
#include "scenes/showcase_scene.h"

namespace scenes {

void RegisterScenes(engine::Engine& engine) {
  game::RegisterGameStatics(engine.statics());
  engine::SceneRegistry& registry = engine.registry();
  registry.Register(kMainSceneName, BuildMainScene);
  registry.Register(kPhysicsTestSceneName, BuildPhysicsTestScene);
  registry.Register(kGrazerTestSceneName, BuildGrazerTestScene);
  registry.Register(kSplashSceneName, BuildSplashScreen);
  registry.Register(kLoadingSceneName, BuildLoadingScreen);
  registry.Register(kMainMenuSceneName, BuildMainMenu);
  registry.Register(kShopSceneName, BuildShop);
  registry.Register(kLevelSelectionSceneName, BuildLevelSelection);
  registry.Register(kCreatureTestSceneName, BuildCreatureTestScene);
  // The renderer's own example: forty creatures, trees and rocks on a meadow.
  registry.Register("Showcase", [](engine::Scene& scene) { scenes::BuildShowcaseScene(scene); });
}

}  // namespace scenes
