// Every scene of the game, registered by name: "Splash", "Mainmenu", "InAppurchase",
// "LevelSelection", "Loading", "MainScene", and the test scenes used by tests and for trying
// things by hand.
#pragma once

namespace engine {
class Engine;
}

namespace scenes {

// Registers every scene builder and the game's static fields with the engine, and adds the
// game's icons (game_icons.h).
void RegisterScenes(engine::Engine& engine);

}  // namespace scenes
