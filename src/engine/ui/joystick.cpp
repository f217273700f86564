/*
 * Adds the two feeds on each read and enters new joysticks in the scene's JoystickSet.
 */
#include "engine/ui/joystick.h"

#include "engine/core/scene.h"

namespace engine {

glm::vec2 Joystick::axes() const {
  if (!is_active_and_enabled()) return {0.0f, 0.0f};
  // Clamped again because 0.8 from each feed sums to 1.6.
  return Clamp(pointer_ + device_);
}

void Joystick::OnCreated() {
  scene().System<JoystickSet>().Add(this);
}

}  // namespace engine
