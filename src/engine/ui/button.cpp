#include "engine/ui/button.h"

#include "engine/core/engine.h"
#include "engine/core/input_log.h"

namespace engine {

bool Button::Click() {
  if (!CanClick()) return false;
  if (engine().load_pending() || engine().quit_requested()) return false;
  // Logged before it acts, so a fault inside the operation still has it on record.
  if (InputLog* log = engine().services().input_log)
    log->Clicked(operation.name, operation.argument);
  if (operation.action) operation.action();
  return true;
}

bool HoldButton::Press() {
  if (!CanUse()) return false;
  if (InputLog* log = engine().services().input_log) log->Pressed(press.name);
  held_ = true;
  if (press.action) press.action();
  return true;
}

bool HoldButton::Release() {
  if (!CanUse()) return false;
  if (InputLog* log = engine().services().input_log) log->Released(release.name);
  held_ = false;
  if (release.action) release.action();
  return true;
}

void HoldButton::OnDisabled() {
  // A hidden button cannot be released by the pointer any more; it just stops looking held.
  held_ = false;
}

}  // namespace engine
