// The sound of the front-end screens: the click played on every button press and the sound
// switch of the main menu and the level selection, which sets the engine's global listener
// volume (it holds across scene changes for the rest of the run and is not saved).
#pragma once

#include "engine/audio/audio_clip.h"

namespace engine {
class Behaviour;
}

namespace game {

// Plays `clip` once at the screen object's position (nothing without an audio service or a
// clip).
void PlayClickSound(engine::Behaviour& screen, const engine::ClipRef& clip);
// The listener volume to 1.
void SoundOn(engine::Behaviour& screen);
// The listener volume to 0, when it is above 0.
void SoundOff(engine::Behaviour& screen);

}  // namespace game
