// The built-in player (--autopilot). It plays the level scene through the same controls a
// person uses: it clicks buttons, holds the action buttons, pushes the on-screen joystick and
// closes ads. To decide where to go it reads the positions of tagged objects and which targets
// are still open, as a player reads the minimap and the health bars.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine_module.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"

namespace engine {
class LocalAdNetwork;
class SceneObject;
}  // namespace engine

namespace app {

class Autopilot : public engine::EngineModule {
 public:
  // Progress lines go to `out` (standard output, or standard error when the trace is there).
  // `seed` varies how it plays (how fast it reacts, the line it takes), not the game's own
  // random numbers.
  Autopilot(engine::LocalAdNetwork& ads, std::FILE* out, uint64_t seed)
      : ads_(ads), out_(out), random_(seed ^ 0x5ca4f01du) {}

  void BeginFrame(engine::Engine& engine) override;

  bool finished() const { return finished_; }
  // The moments worth a picture, in the order they happened ("hunting", "bite", "kill",
  // "won" or "lost"); the windowed driver takes them to save screenshots. Empties the list.
  std::vector<std::string> TakeMoments() { return std::exchange(moments_, {}); }
  bool won() const { return won_; }

 private:
  void PlayLevel(engine::Engine& engine);
  void Say(engine::Engine& engine, const std::string& line);
  // True once a person's reaction time has passed since this was first asked (then resets).
  bool Ready(engine::Engine& engine);
  void HoldAttack(engine::Engine& engine, bool hold);

  engine::LocalAdNetwork& ads_;
  std::FILE* out_;
  engine::Random random_;
  double reaction_ = 0.0;        // seconds a person needs before the next click
  double waiting_since_ = -1.0;  // when the current thing to click appeared
  float approach_angle_ = 0.0f;  // degrees off the straight line to the target
  double next_angle_change_ = 0.0;
  uint64_t scene_loads_ = 0;
  bool started_ = false;
  bool finished_ = false;
  bool won_ = false;
  bool attacking_ = false;
  // A moment is noted once, `delay` seconds after it happens (a kill shows best as it falls).
  void Note(engine::Engine& engine, const std::string& moment, double delay);
  std::vector<std::string> moments_;
  std::vector<std::pair<double, std::string>> due_moments_;
  std::vector<std::string> noted_;
  std::string target_tag_;
  int last_open_targets_ = -1;
  glm::vec3 last_position_{0.0f};
  double stuck_since_ = -1.0;
  double detour_until_ = -1.0;
  float detour_sign_ = 1.0f;
};

}  // namespace app
