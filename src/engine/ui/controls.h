// Finding the controls that a script, a pointer or the autopilot can reach: only those that
// are active in the hierarchy (and, for buttons, interactable).
#pragma once

#include <optional>
#include <string>

namespace engine {

class Scene;
class Button;
class HoldButton;
class Joystick;

// The first clickable button bound to `op` (and to `argument`, when given).
Button* FindClickableButton(const Scene& scene, const std::string& op,
                            std::optional<int> argument = std::nullopt);
// The first usable hold button whose press (or release) is bound to `op`.
HoldButton* FindHoldButtonByPress(const Scene& scene, const std::string& op);
HoldButton* FindHoldButtonByRelease(const Scene& scene, const std::string& op);
// The first joystick active in the hierarchy.
Joystick* FindActiveJoystick(const Scene& scene);

}  // namespace engine
