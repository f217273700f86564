// How a hunted creature's body moves beyond walking its path: the strike cycle of an attacking
// creature, and (for flyers) flight while chasing and the fall when killed.
//
// Strike cycle. A creature in an attack pose that has reached its target does not lean on it:
// it strikes (lunges in until its body touches the target's capsule), draws back a body's
// width, and strikes again, once every `strike_period` seconds. Each strike is a contact that
// begins, so the bite handler runs on it (its own cool-down and attack test unchanged); the
// draw back ends the contact. The cycle works through the navigation agent's `clearance`,
// the gap the agent keeps from movement controllers, and a nudge forward for the lunge.
//
// Flight (`flies`). While the creature chases and is further than its jump radius from the
// target it flies at `flight_height` above the ground (its agent's base offset); inside that
// radius it comes down to strike, where the target can reach it. Killed, it drops to the
// ground and lies there.
//
// Runs every frame after the crowd has moved the agents. Reads the HuntedCreature and the
// NavAgent on its own object; found at start.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/nav/nav_agent.h"

namespace game {

class HuntedCreature;

class CreatureBody : public engine::Behaviour {
 public:
  // Seconds from one strike to the next, and how far the creature draws back between them.
  float strike_period = 1.0f;
  float draw_back = 0.7f;
  // Gap kept from the target's capsule at the height of a strike (touching: the capsule is a
  // skin fatter for contacts).
  float strike_gap = 0.03f;

  bool flies = false;
  float flight_height = 4.5f;  // above the ground while chasing far
  float climb_rate = 4.0f;     // units per second up
  float dive_rate = 9.0f;      // units per second down, coming in to strike

  // Where the strike cycle is: 0 at the start of a lunge, up to 1; 0 while not striking.
  float strike_phase() const { return phase_; }
  bool striking() const { return striking_; }
  // Height above the ground now (flyers; 0 for walkers).
  float height_above_ground() const { return altitude_; }

 protected:
  void OnStarted() override;
  void OnFrame() override;

 private:
  void Strike(float dt);
  void Fly(float dt);

  engine::Ref<HuntedCreature> creature_;
  engine::Ref<engine::NavAgent> agent_;
  float rest_clearance_ = 0.05f;
  float phase_ = 0.0f;
  bool striking_ = false;
  float altitude_ = 0.0f;
  bool fallen_ = false;
};

// The strike cycle's gap (beyond the strike gap) at `phase` in [0, 1): in fast, a short
// hold touching, then back out slowly, as a fraction of the draw back (0 touching, 1 out).
float StrikeOffset(float phase);

}  // namespace game
