/*
 * Searches the live scene for controls, each lookup returning the first match in the order of
 * FindAll, or nullptr. The layout is not consulted, so a control found here may still be covered
 * by another element.
 */
#include "engine/ui/controls.h"

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"

namespace engine {

// Without `argument` a button matches on the name alone: "PlayLevel" finds a button bound to
// "PlayLevel" 3, but asking for 4 does not.
Button* FindClickableButton(const Scene& scene, const std::string& op,
                            std::optional<int> argument) {
  for (Button* b : scene.FindAll<Button>()) {
    if (b->CanClick() && b->operation.Matches(op, argument)) return b;
  }
  return nullptr;
}

HoldButton* FindHoldButtonByPress(const Scene& scene, const std::string& op) {
  for (HoldButton* b : scene.FindAll<HoldButton>()) {
    if (b->CanUse() && b->press.name == op) return b;
  }
  return nullptr;
}

HoldButton* FindHoldButtonByRelease(const Scene& scene, const std::string& op) {
  for (HoldButton* b : scene.FindAll<HoldButton>()) {
    if (b->CanUse() && b->release.name == op) return b;
  }
  return nullptr;
}

// CanvasLayer turns focus navigation off while this finds a joystick.
Joystick* FindActiveJoystick(const Scene& scene) {
  for (Joystick* j : scene.FindAll<Joystick>()) {
    if (j->is_active_and_enabled()) return j;
  }
  return nullptr;
}

}  // namespace engine
