// Keeps the on-screen action buttons' labels on the keys that press them: set when the scene
// starts and again whenever the settings screen changes a binding (Refresh). On a touch screen
// they show no key (the player has none), from the first touch on.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/settings/action_table.h"

namespace engine {
class Button;
class HoldButton;
}  // namespace engine

namespace game {

class ActionKeyLabels : public engine::Behaviour {
 public:
  struct Labelled {
    engine::Ref<engine::HoldButton> hold;
    engine::Ref<engine::Button> button;
    PlayerAction action;
  };
  std::vector<Labelled> labelled;

  // Every label from the bindings as they are now.
  void Refresh();

 protected:
  void OnStarted() override { Refresh(); }
  void OnFrame() override;

 private:
  bool touch_ = false;
};

// Refreshes every ActionKeyLabels of `scene` (after the bindings changed).
void RefreshKeyLabels(engine::Scene& scene);

}  // namespace game
