/*
 * Prepares the icons and static fields, then hands the engine a named builder for each scene.
 * Builders are only wrapped and stored here; their scene content is created when one is called.
 */
#include "scenes/scene_catalogue.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/cameras/take_screenshot_urp.h"
#include "game/game_statics.h"
#include "scenes/creature_test_scene.h"
#include "scenes/game_icons.h"
#include "scenes/grazer_test_scene.h"
#include "scenes/main_scene/main_scene.h"
#include "scenes/physics_test_scene.h"
#include "scenes/screens/screens.h"
#include "scenes/showcase_scene.h"

namespace scenes {

namespace {

// Every scene carries the screenshot component: T saves a capture on any screen.
engine::SceneRegistry::Builder WithScreenshots(engine::SceneRegistry::Builder build) {
  // The builder is moved into the returned function because the parameter is gone by the time a
  // scene is built. It runs first, so the screenshot object joins a finished scene.
  return [build = std::move(build)](engine::Scene& scene) {
    build(scene);
    scene.Create("Screenshots").Add<game::TakeScreenshotURP>();
  };
}

}  // namespace

void RegisterScenes(engine::Engine& engine) {
  AddGameIcons();
  game::RegisterGameStatics(engine.statics());
  engine::SceneRegistry& registry = engine.registry();
  // Registering through this helper is what adds the screenshot object; a direct call to the
  // registry would leave it out.
  auto add = [&registry](const char* name, engine::SceneRegistry::Builder build) {
    registry.Register(name, WithScreenshots(std::move(build)));
  };
  add(kMainSceneName, BuildMainScene);
  add(kPhysicsTestSceneName, BuildPhysicsTestScene);
  add(kGrazerTestSceneName, BuildGrazerTestScene);
  add(kSplashSceneName, BuildSplashScreen);
  add(kLoadingSceneName, BuildLoadingScreen);
  add(kMainMenuSceneName, BuildMainMenu);
  add(kShopSceneName, BuildShop);
  add(kLevelSelectionSceneName, BuildLevelSelection);
  add(kCreatureTestSceneName, BuildCreatureTestScene);
  // The renderer's own example: forty creatures, trees and rocks on a meadow.
  add("Showcase", [](engine::Scene& scene) { scenes::BuildShowcaseScene(scene); });
}

}  // namespace scenes
