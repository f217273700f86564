// Civilians: people of the level who run away from the selected character, and fail the level
// when one of them reaches a church (a zone tagged "Church"). They never attack and nothing
// hurts them.
//
// Civilian_Female runs while PlayerCollision::isRunFast1 is set, Civilian_Male while
// isRunFast is set, each only from a character within EnemyDistanceRun; otherwise they are
// alike.
//
// The church step fails the level in the step the civilian enters the zone (GameManager's
// fail, fail_canvas, and timecheck off) and starts Success, the end-of-level routine (despite
// its name it runs for a lost level): 0.5 s later the HUD is put away, the visible action
// buttons, the controls, the minimap and the follow camera are hidden and the player contact
// component's turntable rig is shown.
#pragma once

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/nav/nav_agent.h"
#include "game/player/player_collision.h"

namespace game {

class GameManager;

class Civilian : public engine::Behaviour {
 public:
  // Found when it starts: its own animation state machine (nothing is written to it) and
  // navigation agent, the scene's PlayerCollision and GameManager.
  engine::Ref<engine::Animator> m_animator;
  // Scene: one player character per shop index; SelectedCharacter (player_state.h) picks the one
  // played.
  std::vector<engine::Ref<engine::SceneObject>> Player;
  engine::Ref<engine::NavAgent> _agent;
  float EnemyDistanceRun = 24.0f;  // runs only from a character this close
  engine::Ref<PlayerCollision> playercol;
  engine::Ref<GameManager> Game;

  // The flag of PlayerCollision that makes this class run.
  bool PlayerCollision::*run_flag() const { return run_flag_; }

  // The end-of-level routine the church step starts.
  engine::Routine Success();

 protected:
  explicit Civilian(bool PlayerCollision::*run_flag) : run_flag_(run_flag) {}

  void OnStarted() override;
  // The run-away step: while the run flag is set and the character is near, the destination
  // is renewed every frame.
  void OnFrame() override;
  // The church step.
  void OnZoneEntered(engine::SceneObject& zone) override;

 private:
  bool PlayerCollision::*run_flag_;
};

class Civilian_Female final : public Civilian {
 public:
  Civilian_Female() : Civilian(&PlayerCollision::isRunFast1) {}
};

class Civilian_Male final : public Civilian {
 public:
  Civilian_Male() : Civilian(&PlayerCollision::isRunFast) {}
};

}  // namespace game
