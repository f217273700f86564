/*
 * Copies the current key captions onto the on-screen buttons, reading the bindings afresh at each
 * Refresh.
 */
#include "game/settings/key_labels.h"

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "game/settings/key_bindings.h"

namespace game {

void ActionKeyLabels::Refresh() {
  const KeyBindings keys = KeyBindings::Current(engine());
  for (const Labelled& l : labelled) {
    const std::string caption = KeyCaption(keys.key(l.action));
    // An entry may hold either kind of button; an empty reference is skipped.
    if (engine::HoldButton* hold = l.hold.get()) hold->label = caption;
    if (engine::Button* button = l.button.get()) button->label = caption;
  }
}

void RefreshKeyLabels(engine::Scene& scene) {
  for (ActionKeyLabels* labels : scene.FindAll<ActionKeyLabels>(true)) labels->Refresh();
}

}  // namespace game
