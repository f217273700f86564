// The game's sounds, synthesised in code (mono, 44.1 kHz): the same clip every time, built on
// first use and shared.
//
//   click      a short button tick
//   roar       a creature's roar; `pitch` > 1 for smaller creatures
//   bite       a snap of jaws with a crunch
//   footstep   a soft thud on grass
//   coin       a bright two-note chime
//   whoosh     a swipe (an attack)
//   splash     water
//   hurt       a short grunt
//   win, lose  end-of-level jingles
//   wind       a seamless loop of wind, for ambience
//   impact     a blow landing (a crack and a knock)
//   slam       a heavy body falling to the ground
//   rustle     leaves shaken in a tree
#pragma once

#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine::synth {

ClipRef Click();
ClipRef Roar(float pitch = 1.0f);
ClipRef Bite();
ClipRef Footstep();
ClipRef Coin();
ClipRef Whoosh();
ClipRef Splash();
ClipRef Hurt();
ClipRef Win();
ClipRef Lose();
ClipRef Wind();
ClipRef Impact();
ClipRef Slam();
ClipRef Rustle();

// A clip by the names above ("roar" is pitch 1); nullptr for an unknown name.
ClipRef ByName(std::string_view name);

}  // namespace engine::synth
