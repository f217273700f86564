#include "scenes/scene_catalogue.h"

#include "engine/core/engine.h"
#include "scenes/placeholder_screen.h"

namespace scenes {

void RegisterScenes(engine::Engine& engine) {
  engine::SceneRegistry& registry = engine.registry();
  for (const char* name :
       {"Splash", "Mainmenu", "InAppurchase", "LevelSelection", "Loading", "MainScene"}) {
    if (!registry.Has(name)) {
      registry.Register(name,
                        [name](engine::Scene& scene) { BuildPlaceholderScreen(scene, name); });
    }
  }
}

}  // namespace scenes
