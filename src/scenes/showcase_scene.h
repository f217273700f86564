// A showcase of the renderer built from engine components only: hilly terrain, a lake, trees,
// rocks, a herd of creatures and the player's character, lit by the sun with shadows; a HUD
// laid out like the level's (life bar with portrait, coins, timer, pause and camera buttons,
// joystick, action buttons, minimap with a marker per creature). The tests and the frame
// benchmark draw it; `--scene Showcase` shows it.
//
// Named objects for tests: "Player", "Main Camera", "Minimap Camera", "Minimap", "Life"
// (the filled life bar image), "Score", "Timer", "Fixed Joystick", "Attack", "Run", "Jump",
// "Eat", "Pause", "Cam"; creatures are "Creature 0".. tagged "Enemy".
#pragma once

#include <cstdint>

namespace engine {
class Scene;
}  // namespace engine

namespace scenes {

struct ShowcaseOptions {
  int creatures = 40;
  int trees = 80;
  int rocks = 50;
  uint32_t seed = 7;
};

void BuildShowcaseScene(engine::Scene& scene, const ShowcaseOptions& options = {});

}  // namespace scenes
