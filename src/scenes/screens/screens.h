// The front-end screens, one builder each, registered under their scene names:
//   "Splash"          the first scene: title art; SplashScreen opens the menu after 5 s
//   "Loading"         the progress bar before the level scene
//   "Mainmenu"        the nine menu buttons, the rate-us and exit dialogs, the sound switch
//   "InAppurchase"    the character shop: three characters on a turntable
//   "LevelSelection"  the ten level buttons, the sound switch and the reset
#pragma once

#include "game/screens/scene_names.h"

namespace engine {
class Scene;
}

namespace scenes {

inline constexpr const char* kSplashSceneName = game::kSplashScene;
inline constexpr const char* kLoadingSceneName = game::kLoadingScene;
inline constexpr const char* kMainMenuSceneName = game::kMainMenuScene;
inline constexpr const char* kShopSceneName = game::kShopScene;
inline constexpr const char* kLevelSelectionSceneName = game::kLevelSelectionScene;

void BuildSplashScreen(engine::Scene& scene);
void BuildLoadingScreen(engine::Scene& scene);
void BuildMainMenu(engine::Scene& scene);
void BuildShop(engine::Scene& scene);
void BuildLevelSelection(engine::Scene& scene);

}  // namespace scenes
