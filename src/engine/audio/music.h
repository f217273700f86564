// The game's music, synthesised in code like its sounds (mono, 44.1 kHz), each piece a whole
// number of bars whose notes ring on across the loop point, so it loops without a gap or a
// click. Built on first use and shared.
//
//   MenuTheme         the front end: A minor, 90 beats a minute, plucked melody over pads
//   LevelThemeCalm    the hunt while nothing chases: D minor, 105 a minute, pads, a slow bass
//   LevelThemeTense   the same bars while a creature chases: driving bass, drums, ostinato
//
// The two level layers have the same length and chords, so they play together and cross-fade.
#pragma once

#include "engine/audio/audio_clip.h"

namespace engine::music {

ClipRef MenuTheme();
ClipRef LevelThemeCalm();
ClipRef LevelThemeTense();

}  // namespace engine::music
