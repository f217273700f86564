#include "engine/ui/button.h"

#include "engine/core/engine.h"
#include "engine/core/input_log.h"
#include "engine/prefs/preference_store.h"

namespace engine {

bool Button::Click() {
  if (!CanClick()) return false;
  Engine& e = engine();
  if (e.load_pending() || e.quit_requested()) return false;
  const uint64_t frame = e.clock().frame();
  if (acted_ && acted_frame_ == frame) return false;
  const PreferenceStore* prefs = e.services().prefs;
  const uint64_t writes = prefs != nullptr ? prefs->writes() : 0;
  // Logged before it acts, so a fault inside the operation still has it on record.
  if (InputLog* log = engine().services().input_log)
    log->Clicked(operation.name, operation.argument);
  clicked_at = engine().clock().unscaled_time();
  if (operation.action) operation.action();
  if (e.load_pending() || (prefs != nullptr && prefs->writes() != writes)) {
    acted_ = true;
    acted_frame_ = frame;
  }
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
