/*
 * Writes the caption of each action's key on its on-screen buttons, or an empty caption on a touch
 * device. Refresh reads the bindings from the store, so a changed binding must be saved before
 * RefreshKeyLabels is called.
 */
#include "game/settings/key_labels.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "game/settings/key_bindings.h"

namespace game {

void ActionKeyLabels::Refresh() {
  const KeyBindings keys = KeyBindings::Current(engine());
  const engine::Input* input = engine().services().input;
  touch_ = input != nullptr && input->touch_device();
  for (const Labelled& l : labelled) {
    const std::string caption = touch_ ? std::string() : KeyCaption(keys.key(l.action));
    if (engine::HoldButton* hold = l.hold.get()) hold->label = caption;
    if (engine::Button* button = l.button.get()) button->label = caption;
  }
}

void ActionKeyLabels::OnFrame() {
  const engine::Input* input = engine().services().input;
  // touch_ holds what the labels were last drawn for, so they are rebuilt only when the device
  // kind changes.
  if (input != nullptr && input->touch_device() != touch_) Refresh();
}

void RefreshKeyLabels(engine::Scene& scene) {
  for (ActionKeyLabels* labels : scene.FindAll<ActionKeyLabels>(true)) labels->Refresh();
}

}  // namespace game
