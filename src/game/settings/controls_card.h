// The controls card: the current keys at a glance (or, on a touch device, the touch controls),
// shown on the settings screen and over the instruction panel of the first level the player
// ever starts ("settings.controls_seen" remembers that it was shown).
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/settings/key_bindings.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace game {

// "Move WASD   Attack J   Walk / swim K ..." with the player's keys; the touch controls in
// words on a touch device.
std::string ControlsCardText(const KeyBindings& keys, bool touch);

// Shows `Card` while the instruction panel `Instruction` is up, the first time only.
class FirstControlsCard : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> Card;  // inactive until shown
  engine::Ref<engine::Text> CardText;
  engine::Ref<engine::SceneObject> Instruction;

 protected:
  void OnFrame() override;

 private:
  bool shown_ = false;
  bool done_ = false;
};

}  // namespace game
