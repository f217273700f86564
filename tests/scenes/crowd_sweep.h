// "Walk at the creatures, stop, walk away", played in-process in the level scene as the game
// builds it: the character runs at one of the level's creatures, stands still while they
// gather round it, then pushes the stick back the way it came (turned a little). Every frame of the
// try, each creature's body is measured against the character's capsule.
//
// A short fixed set of tries runs with the tests; the whole sweep (324 tries over levels 1 to
// 9) runs with tools/crowd_sweep.sh and prints its figures.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/movement_controller.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/joystick.h"
#include "game/creatures/hunted_creature.h"
#include "game/level/game_manager.h"
#include "support/fake_ad_sdk.h"

namespace crowd_sweep {

inline constexpr double kFrame = 1.0 / 60.0;

inline glm::vec2 Flat(const glm::vec3& v) {
  return {v.x, v.z};
}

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

// The level scene loaded in-process at `level`, its instruction panel confirmed, the stick
// in hand; every frame measures the bodies (Outcome::smallest_gap).
class LevelRun {
 public:
  // `keep_alive`: the life bar is filled again every frame (for tries about bodies only).
  // `character`: the shop character played.
  explicit LevelRun(int level, bool keep_alive = true, int character = 0);
  ~LevelRun();

  bool ready() const { return player_ && controller_ && stick_ && !creatures_.empty(); }
  glm::vec3 player() const { return player_->position(); }
  engine::SceneObject& character() const { return *player_; }
  const std::vector<game::HuntedCreature*>& creatures() const { return creatures_; }
  game::GameManager& game() const { return *game_; }
  float life() const;
  // One frame with the stick at `axes`; measures every body against the capsule.
  void Frame(glm::vec2 axes, Outcome& outcome);
  // Runs straight at `creature` (steering at where it is now) until within `distance`, for
  // at most `seconds`; returns whether it got there.
  bool RunAt(const game::HuntedCreature& creature, float distance, float seconds, Outcome& outcome);
  int CreaturesWithin(float distance) const;

 private:
  bool keep_alive_ = true;
  std::unique_ptr<engine::PreferenceStore> prefs_;
  engine::FakeAdSdk ads_;
  engine::SilentAudioBackend backend_;
  engine::Audio audio_{backend_, nullptr};
  engine::Engine e_;
  game::GameManager* game_ = nullptr;
  engine::SceneObject* player_ = nullptr;
  engine::MovementController* controller_ = nullptr;
  engine::Joystick* stick_ = nullptr;
  std::vector<game::HuntedCreature*> creatures_;
  std::vector<engine::NavAgent*> agents_;
};

Outcome Run(const Try& t);

// The whole sweep: levels 1 to 9, each with every creature, approach angle and pause.
std::vector<Try> FullSweep();

std::string Describe(const Try& t, const Outcome& o);

}  // namespace crowd_sweep
