#include "engine/ui/button.h"

namespace engine {

bool Button::Click() {
  if (!CanClick()) return false;
  if (operation.action) operation.action();
  return true;
}

bool HoldButton::Press() {
  if (!CanUse()) return false;
  held_ = true;
  if (press.action) press.action();
  return true;
}

bool HoldButton::Release() {
  if (!CanUse()) return false;
  held_ = false;
  if (release.action) release.action();
  return true;
}

void HoldButton::OnDisabled() {
  // A hidden button cannot be released by the pointer any more; it just stops looking held.
  held_ = false;
}

}  // namespace engine
