// What the level sounds like: it listens to the game's own state, as a sound designer would
// wire cues in a scene, and plays the synthesised clips: a bite when a creature's life or the
// player's drops, a roar when a creature notices the player (starts its chase) and when one
// falls, a whoosh for an attack, the end-of-level jingles, and wind all along. It changes no
// game state.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

namespace game {
class GameManager;
class HuntedCreature;
class PlayerButton;
}  // namespace game

namespace scenes {

class LevelSounds : public engine::Behaviour {
 protected:
  void OnStarted() override;
  void OnFrame() override;

 private:
  struct Watched {
    engine::Ref<game::HuntedCreature> creature;
    float life = 1.0f;
    bool chasing = false;
  };

  engine::Ref<game::GameManager> game_;
  engine::Ref<game::PlayerButton> buttons_;
  std::vector<Watched> creatures_;
  float player_life_ = 1.0f;
  bool attacking_ = false;
  bool ended_ = false;
  bool searched_ = false;
};

}  // namespace scenes
