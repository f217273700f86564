// "Walk at the creatures, stop, walk away", played in-process in the level scene as the game
// builds it: the character runs at one of the level's creatures, stands still while they
// gather round it, then pushes the stick back the way it came (turned a little). Every frame of the
// try, each creature's body is measured against the character's capsule.
//
// A short fixed set of tries runs with the tests; the whole sweep (324 tries over levels 1 to
// 9) runs with tools/crowd_sweep.sh and prints its figures.
#pragma once

#include <string>
#include <vector>

namespace crowd_sweep {

struct Try {
  int level = 1;
  int creature = 0;            // which of the level's creatures to run at (wraps round)
  float approach_degrees = 0;  // turned off the straight line to it
  float stop_seconds = 4;      // standing still among them
  float away_degrees = 0;      // turned off the way back
  float away_seconds = 3;
};

struct Outcome {
  float moved_away = 0;       // how far the character got while walking away (units)
  float smallest_gap = 1e9f;  // centre distance less the two radii, over the whole try
  int creatures_near = 0;     // creatures within 4 units of the character when it set off
  bool pinned() const { return moved_away < 10.0f; }
};

// The tolerance on the gap between bodies: the capsule may press this far into a body for a
// physics step before the body is pushed out.
inline constexpr float kGapTolerance = 0.05f;

Outcome Run(const Try& t);

// The whole sweep: levels 1 to 9, each with every creature, approach angle and pause.
std::vector<Try> FullSweep();

std::string Describe(const Try& t, const Outcome& o);

}  // namespace crowd_sweep
