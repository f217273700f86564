// What the level scene's builder has made, handed to the builders of the world, the characters
// and the creatures, which add their objects and behaviours to it. Each of those builders has
// its own file (world.cpp, characters.cpp, creatures.cpp); the scene's skeleton in
// main_scene.cpp does not need to change when they grow.
//
// Every reference points into `scene`; the scene is not loaded yet, so nothing has been
// created or started when these builders run.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/ui_layout.h"
#include "scenes/creature_factory.h"
#include "scenes/world/outdoor_world.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace game {
struct Village;
class GameManager;
class PlayerButton;
class PlayerCollision;
}  // namespace game

namespace scenes {

using game::Village;

// The interface's objects the other builders use.
struct LevelInterface {
  engine::SceneObject* canvas = nullptr;            // "Canvas", the interface root
  engine::SceneObject* minimap = nullptr;           // "Minimap", the overlay
  engine::SceneObject* control = nullptr;           // "PlayerControl"
  engine::SceneObject* joystick = nullptr;          // "Fixed Joystick"
  std::vector<engine::SceneObject*> button_groups;  // "Player_Buttons0".."Player_Buttons4"
};

// The level's interface on a canvas of its own: the HUD, the minimap, the controls and the
// panels, wired to the level controller `game` (on `game_object`).
LevelInterface BuildLevelInterface(engine::Scene& scene, game::GameManager& game,
                                   engine::SceneObject& game_object);

// The top strip of the level's interface on a screen of `screen` pixels: the banner's place
// and the timer's, which the creatures' health bars keep clear of.
std::vector<engine::ScreenRect> TopStripRects(glm::ivec2 screen);
// Where the minimap `minimap` ("Minimap") and the count under it are drawn on a screen of
// `screen` pixels; none while it is put away.
std::vector<engine::ScreenRect> MinimapRects(engine::SceneObject& minimap, glm::ivec2 screen);
// What the creatures' health bars keep clear of: the top strip and, while it is shown, the
// minimap `minimap`.
using HealthBarCoversFn = std::function<std::vector<engine::ScreenRect>(glm::ivec2)>;
HealthBarCoversFn HealthBarCovers(engine::SceneObject& minimap);

// The creature classes the levels hunt, and one of them built as the levels build it: the
// species' capsule, model and name, and its health bar (kept clear of `bar_covers`) with a
// life image named after it. `setup` gives the rest (place, parent, players, speed); a class
// no level hunts builds nothing.
std::vector<std::string_view> LevelCreatureClasses();
BuiltCreature BuildLevelCreature(engine::Scene& scene, HuntedCreatureSetup setup,
                                 const HealthBarCoversFn& bar_covers);

struct MainSceneParts {
  engine::Scene& scene;
  game::GameManager& game;            // on the object "GameManager"
  game::PlayerButton& player_button;  // on the object "PlayerButton"
  engine::SceneObject& levels;        // "Levels": child N is the content of level N (inactive)
  std::vector<engine::SceneObject*> player_cols;  // "PlayerCol0".."PlayerCol9", start points
  // "Player0".."Player2", one per shop character, tagged "Player". Child 0 is the model
  // ("Model"), child 1 the camera target ("CameraTarget"); then come the character's orbiting
  // end-of-level camera ("RotateCameraN") and minimap camera ("MinimapCameraN"), which the
  // builder places in metres around the character after the builders below have run.
  std::vector<engine::SceneObject*> players;
  std::vector<game::PlayerCollision*> player_collisions;  // one on each player, same order
  std::vector<engine::SceneObject*> rotate_cameras;       // "RotateCamera0".."RotateCamera2"
  engine::SceneObject& player_cam;                        // "PlayerCam", the follow camera
  engine::SceneObject& canvas;                            // "Canvas", the interface root
  engine::SceneObject& minimap;                           // "Minimap", the overlay
  engine::SceneObject& player_control;                    // "PlayerControl"
  engine::SceneObject& joystick;                          // "Fixed Joystick"
  // "Player_Buttons0".."Player_Buttons4": attack; walk (land); swim (water); creep; eat. Their
  // hold buttons are bound by name (Start_Attack / Stop_Attack ...) with no action yet.
  std::vector<engine::SceneObject*> player_buttons;

  // Filled by BuildWorld: the shared map, and where its trees and rocks stand (world x, z).
  OutdoorWorld world{};
  std::vector<glm::vec2> scenery{};
};

// The terrain, the light and everything static of the map; the start points of the levels'
// hunting grounds.
void BuildWorld(MainSceneParts& parts);
// The characters' bodies, movement and animation.
void BuildCharacters(MainSceneParts& parts);
// The creatures of the levels, under parts.levels, and PlayerCollision's slots.
void BuildCreatures(MainSceneParts& parts);
// The herds and villages of the levels, under parts.levels.
void BuildWildlife(MainSceneParts& parts);
// What the bodies and the effects know of the land (the ground, the lakes, the woods), and the
// effects of the hunt: sparks, dust, footprints, splashes, leaves, with their sounds.
void BuildLevelEffects(MainSceneParts& parts);
// The patch that a village's houses and church take, which trees and rocks keep out of.
SceneryClearing VillageSite(const Village& village);
// The radius of a village's fright zone (its red ring): a character inside it frightens the
// people near it; one outside it frightens nobody in the village.
float VillageFrightRadius(const Village& village);

}  // namespace scenes
