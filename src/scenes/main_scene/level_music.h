// The level's music: the level theme's calm and tense layers playing together, the tense one
// faded in while a creature chases the player and out again when none does; under the
// end-of-level jingle the music ducks, and stays a little lower on the end panel. It reads the
// game's state and changes none of it.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace game {
class GameManager;
class HuntedCreature;
}  // namespace game

namespace scenes {

class LevelMusic : public engine::Behaviour {
 public:
  // Seconds for a full cross-fade between the calm and the tense layers.
  static constexpr float kFadeSeconds = 1.5f;
  // The music's level under the jingle, and after it.
  static constexpr float kDuckUnderJingle = 0.2f;
  static constexpr float kDuckAfterJingle = 0.6f;

  float tension() const { return tension_; }

 protected:
  void OnStarted() override;
  void OnFrame() override;

 private:
  bool Chased();

  engine::Ref<game::GameManager> game_;
  std::vector<engine::Ref<game::HuntedCreature>> creatures_;
  bool searched_ = false;
  float tension_ = 0.0f;  // 0 calm .. 1 tense
  double ended_at_ = -1.0;
};

}  // namespace scenes
