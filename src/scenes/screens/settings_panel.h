// The settings screen as a panel over another screen (the main menu, the level's pause panel),
// named "Settings", with its controller game::SettingsMenu on the object "SettingsMenu". It
// starts closed; OpenSettings opens it.
#pragma once

namespace engine {
class SceneObject;
}
namespace game {
class SettingsMenu;
}

namespace scenes {

game::SettingsMenu& AddSettingsPanel(engine::SceneObject& canvas);

}  // namespace scenes
