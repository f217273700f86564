// The built-in player (--autopilot). It plays the level scene through the same controls a
// person uses: it clicks buttons, holds the action buttons, pushes the on-screen joystick and
// closes ads. It finds its way as a person does: it goes for the targets the minimap shows
// and, while the map shows none, runs the way the minimap's rim arrow points; it keeps to dry
// land, going round the lakes, and gives the villages a wide berth so as not to scare their
// people into the church. It never reads where a target out of the map's range stands.
//
// It finds what it needs (the level controller, the character, the joystick, the buttons,
// the minimap's target finder, the lakes and villages) once when a level scene loads; each
// frame it only reads their fields.
//
// With no script to lead it, it goes through the screens as a person does, from whichever one
// it starts on (autopilot_screens.cpp): the menu's Play, the shop's Play, the highest level
// open on the level selection; after a win Next (on to the next level), after a loss Restart.
// The run is over once it has won the last level.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine_module.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class HoldButton;
class Joystick;
class LocalAdNetwork;
class Scene;
class SceneObject;
}  // namespace engine

namespace game {
class GameManager;
class HuntedCreature;
class PlayerCamera;
class TargetFinder;
}  // namespace game

namespace app {

class Autopilot : public engine::EngineModule {
 public:
  // How it hunts. Careful, as a good player: it swings its line a little, looks at the map
  // after each kill, keeps clear of creatures that guard the grounds (walking past them, so
  // they notice it later, and running from one that gives chase until it gives up). Reckless:
  // straight at the nearest target, attacking, never backing off from anything.
  enum class Style { kCareful, kReckless };

  // Progress lines go to `out` (standard output, or standard error when the trace is there).
  // `seed` varies how it plays (how fast it reacts, the line it takes), not the game's own
  // random numbers.
  // `leads_screens`: it also presses its way through the screens and from level to level
  // (no script leads it). `style`: how it hunts.
  Autopilot(engine::LocalAdNetwork& ads, std::FILE* out, uint64_t seed, bool leads_screens = false,
            Style style = Style::kCareful)
      : ads_(ads),
        out_(out),
        random_(seed ^ 0x5ca4f01du),
        style_(style),
        leads_screens_(leads_screens) {}

  void BeginFrame(engine::Engine& engine) override;

  // Its level is over (won or lost).
  bool finished() const { return finished_; }
  // Nothing is left to play: the last level is won (only when it leads the screens).
  bool run_over() const { return run_over_; }
  // The moments worth a picture, in the order they happened ("start", "hunting", "bite",
  // "kill", "won" or "lost"); the windowed driver takes them to save screenshots. Empties the
  // list.
  std::vector<std::string> TakeMoments() { return std::exchange(moments_, {}); }
  bool won() const { return won_; }

  // A round place it does not run through: a lake, or a village and the ground around it.
  struct KeepOff {
    glm::vec2 centre;
    float radius;
  };
  // The way to run from `from` towards `goal_direction` (unit, world x, z) for a goal
  // `distance` away: straight, or past the edge of the first place to keep off that lies in the
  // way. Public for tests.
  static glm::vec2 WayAround(glm::vec2 from, glm::vec2 goal_direction, float distance,
                             const std::vector<KeepOff>& keep_off);

 private:
  // What it found in the level scene when it loaded.
  struct Level {
    engine::Ref<game::GameManager> manager;
    engine::Ref<engine::SceneObject> character;
    engine::Ref<engine::Joystick> stick;
    engine::Ref<engine::HoldButton> attack;
    engine::Ref<engine::HoldButton> walk;  // on land: the quiet gait, noticed nearer
    engine::Ref<engine::Button> start;
    engine::Ref<game::TargetFinder> finder;
    engine::Ref<game::PlayerCamera> view;  // the follow camera, whose view the stick is read in
    std::vector<KeepOff> keep_off;
    // The creatures that guard the hunt (tagged "Guard"); the careful player keeps clear.
    std::vector<engine::Ref<game::HuntedCreature>> guards;
  };
  void FindLevel(engine::Scene& scene);
  // The screens other than a level: presses on towards the next level.
  void Navigate(engine::Engine& engine);
  // A level that is over: on from its end panel.
  void LeaveLevel(engine::Engine& engine);
  // Clicks the clickable button bound to `op` (and `argument`) once a person would have found
  // it; true when it clicked.
  bool Press(engine::Engine& engine, const std::string& op, std::optional<int> argument = {});
  void PlayLevel(engine::Engine& engine);
  void Hunt(engine::Engine& engine);
  void Say(engine::Engine& engine, const std::string& line);
  // True once a person's reaction time has passed since this was first asked (then resets).
  bool Ready(engine::Engine& engine);
  void HoldAttack(bool hold);
  void HoldWalk(bool hold);
  // The careful player's watch on the guards: true when it has dealt with them this frame
  // (running from a pack that gives chase, or from any guard once hurt); otherwise it walks
  // while one is near, so that it is noticed later.
  bool WatchGuards(engine::Engine& engine, const glm::vec3& me, const engine::SceneObject* target);
  void Push(glm::vec2 axes);
  // Adds the frame's time to the time spent within a run radius of a live target the map shows.
  void CountNearTime(engine::Engine& engine, const glm::vec3& me);
  // A fight that goes nowhere (the creature backed against the map's edge or up a slope, out
  // of reach): it backs off for a moment and comes at it again from another side.
  void WatchStalledFight(engine::Engine& engine, bool in_reach);

  engine::LocalAdNetwork& ads_;
  std::FILE* out_;
  engine::Random random_;
  Style style_;
  std::optional<Level> level_;
  double reaction_ = 0.0;        // seconds a person needs before the next click
  double waiting_since_ = -1.0;  // when the current thing to click appeared
  float approach_angle_ = 0.0f;  // degrees off the straight line to the target
  double next_angle_change_ = 0.0;
  uint64_t scene_loads_ = 0;
  bool started_ = false;
  bool finished_ = false;
  bool won_ = false;
  bool leads_screens_ = false;
  bool run_over_ = false;
  bool attacking_ = false;
  bool walking_ = false;
  double near_seconds_ = 0.0;  // time spent within 24 units of a live target so far
  double last_hunt_time_ = -1.0;
  bool fleeing_ = false;
  float fight_life_ = -1.0f;  // the target's life when the current stretch of fighting began
  double fight_since_ = 0.0;
  double backing_until_ = -1.0;
  int flights_from_target_ = 0;  // times it ran from guards in the fight with this target
  engine::Ref<engine::SceneObject> flight_target_;
  // A moment is noted once, `delay` seconds after it happens (a kill shows best as it falls).
  void Note(engine::Engine& engine, const std::string& moment, double delay);
  std::vector<std::string> moments_;
  std::vector<std::pair<double, std::string>> due_moments_;
  std::vector<std::string> noted_;
  engine::Ref<engine::SceneObject> target_;
  engine::Ref<game::HuntedCreature> target_creature_;
  bool following_arrow_ = false;
  double look_until_ = -1.0;  // after a kill: stands looking at the map until then
  int last_open_targets_ = -1;
  glm::vec3 last_position_{0.0f};
  double stuck_since_ = -1.0;
  double detour_until_ = -1.0;
  float detour_sign_ = 1.0f;
};

}  // namespace app
