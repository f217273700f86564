// A stand-in button click: a short synthesised tick, until the game's sound set is made.
#pragma once

#include "engine/audio/audio_clip.h"

namespace game {

// A 40 ms decaying 1.6 kHz tick named "click". The same clip is returned on every call.
engine::ClipRef ClickSound();

}  // namespace game
