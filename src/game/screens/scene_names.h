// The names of the game's scenes, which the screens load, the level scene leaves for, the
// command line's --scene takes and the trace's "scene" events print.
#pragma once

namespace game {

inline constexpr const char* kSplashScene = "Splash";  // the first scene
inline constexpr const char* kMainMenuScene = "Mainmenu";
inline constexpr const char* kShopScene = "InAppurchase";
inline constexpr const char* kLevelSelectionScene = "LevelSelection";
inline constexpr const char* kLoadingScene = "Loading";
inline constexpr const char* kLevelScene = "MainScene";

}  // namespace game
