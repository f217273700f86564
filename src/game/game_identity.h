// The game's own words for the engine's platform layer: its name (the window's title, the house
// ads' brand), its folders, its error prefix, its class on a phone's share bridge and the lines
// of its house ads. The app gives them to the engine first thing (engine::SetIdentity).
#pragma once

#include "engine/core/identity.h"

namespace game {

const engine::Identity& GameIdentity();

}  // namespace game
