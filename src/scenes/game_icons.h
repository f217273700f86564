// The game's own icons and sprite words: the hunt's actions (attack, walk, run, swim, creep,
// eat, jump) with their colours, the character portrait, the minimap's player and creature
// markers, and the house ads' emblem (a dinosaur's head). Added to the engine's icon set by
// scenes::RegisterScenes, before any renderer is made.
#pragma once

namespace scenes {

// Adds the game's icons and words to the engine's; calling it again changes nothing.
void AddGameIcons();

}  // namespace scenes
