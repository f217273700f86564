#include "scenes/main_scene/main_scene.h"

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "game/cameras/camera_rotate.h"
#include "game/cameras/minimap_cam.h"
#include "game/cameras/player_camera.h"
#include "game/level/click_sound.h"
#include "game/level/game_manager.h"
#include "game/level/level_catalogue.h"
#include "game/player/player_button.h"
#include "game/player/player_collision.h"
#include "scenes/main_scene/level_music.h"
#include "scenes/main_scene/main_scene_parts.h"

namespace scenes {

namespace {

using engine::SceneObject;
using game::GameManager;
using glm::vec3;

constexpr int kCharacters = 3;

// The orbiting camera's place relative to its character (metres, in the character's heading),
// the minimap camera's height above it and the half height of the ground it shows.
constexpr vec3 kOrbitOffset{0.0f, 6.0f, -12.0f};
constexpr float kMinimapHeight = 120.0f;
constexpr float kMinimapHalfHeight = 70.0f;

// The builders of the parts take the objects themselves; the controller holds references.
std::vector<SceneObject*> Objects(const std::vector<engine::Ref<SceneObject>>& refs) {
  std::vector<SceneObject*> objects;
  for (const engine::Ref<SceneObject>& ref : refs) objects.push_back(ref.get());
  return objects;
}

// The characters' cameras stand at fixed distances in metres, whatever scale the characters'
// roots end up with.
void PlaceCharacterCameras(GameManager& game) {
  if (game.PlayerCam && !game.Player.empty()) {
    game.PlayerCam->set_position(game.Player.front()->position() + vec3(0.0f, 3.0f, -3.0f));
  }
  for (size_t c = 0; c < game.Player.size(); ++c) {
    SceneObject& player = *game.Player[c];
    const vec3 at = player.position();
    SceneObject& orbit = *game.RotateCamera[c];
    orbit.set_position(at + player.rotation() * kOrbitOffset);
    orbit.LookAt(at + vec3(0.0f, 1.0f, 0.0f));
    if (SceneObject* map_camera = player.FindChild("MinimapCamera" + std::to_string(c))) {
      map_camera->set_position(at + vec3(0.0f, kMinimapHeight, 0.0f));
      map_camera->set_euler_degrees(vec3(90.0f, player.euler_degrees().y, 0.0f));
    }
  }
}

// The level contents, each inactive until its level is played, and the start points (the
// world builder puts them on the ground).
SceneObject& AddLevelsAndStartPoints(engine::Scene& scene, GameManager& game) {
  SceneObject& levels = scene.Create("Levels");
  for (int i = 0; i < game::kLevelCount; ++i) {
    levels.AddChild("Level" + std::to_string(i)).SetActive(false);
  }
  game.Levels = &levels;
  SceneObject& cols = scene.Create("PlayerCols");
  for (int i = 0; i < game::kLevelCount; ++i) {
    game.PlayerCols.push_back(&cols.AddChild("PlayerCol" + std::to_string(i)));
  }
  return levels;
}

// The characters, one per shop index, each carrying its orbiting camera, which circles it once
// the level has ended, and the top-down camera of the minimap. Only the selected character's
// are ever active.
std::vector<game::PlayerCollision*> AddCharacters(engine::Scene& scene, GameManager& game) {
  std::vector<game::PlayerCollision*> collisions;
  for (int c = 0; c < kCharacters; ++c) {
    SceneObject& player = scene.Create("Player" + std::to_string(c));
    player.set_tag("Player");
    SceneObject& model = player.AddChild("Model");
    model.Add<engine::Animator>();
    player.AddChild("CameraTarget").local().position = vec3(0.0f, 1.5f, 0.0f);
    collisions.push_back(&player.Add<game::PlayerCollision>());
    game.Player.push_back(&player);
    game.Player_Life.push_back({"portrait_" + std::to_string(c)});
    game.Player_Icon.push_back({"marker_" + std::to_string(c)});
  }
  for (int c = 0; c < kCharacters; ++c) {
    SceneObject& player = *game.Player[static_cast<size_t>(c)];
    SceneObject& orbit = player.AddChild("RotateCamera" + std::to_string(c));
    orbit.Add<engine::Camera>().depth = 1;
    orbit.Add<game::CameraRotate>().target = &player;
    orbit.SetActive(false);
    game.RotateCamera.push_back(&orbit);

    SceneObject& map_camera = player.AddChild("MinimapCamera" + std::to_string(c));
    auto& lens = map_camera.Add<engine::Camera>();
    lens.minimap_output = true;
    lens.orthographic = true;
    lens.orthographic_half_height = kMinimapHalfHeight;
    lens.clear_sky = false;
    lens.clear_color = {0.12f, 0.16f, 0.12f, 1.0f};
    // The map turns with the model, which faces the way the character runs (the root never
    // turns): the player's marker at the map's centre then points the way it goes.
    map_camera.Add<game::MinimapCam>().player = player.FindChild("Model");
  }
  return collisions;
}

}  // namespace

void BuildMainScene(engine::Scene& scene) {
  // The controller comes first, so its character set-up runs before anything else is created.
  SceneObject& game_object = scene.Create("GameManager");
  auto& game = game_object.Add<GameManager>();
  game_object.Add<engine::AudioSource>();
  game.Clicksound = game::ClickSound();
  auto& player_button = scene.Create("PlayerButton").Add<game::PlayerButton>();

  SceneObject& levels = AddLevelsAndStartPoints(scene, game);
  std::vector<game::PlayerCollision*> collisions = AddCharacters(scene, game);
  // The follow camera; the controller points it at the selected character.
  SceneObject& player_cam = scene.Create("PlayerCam");
  player_cam.Add<engine::Camera>();
  player_cam.Add<game::PlayerCamera>();
  game.PlayerCam = &player_cam;

  LevelInterface ui = BuildLevelInterface(scene, game, game_object);
  // The level theme, calm or tense with the hunt.
  scene.Create("LevelMusic").Add<LevelMusic>();

  MainSceneParts parts{scene,
                       game,
                       player_button,
                       levels,
                       Objects(game.PlayerCols),
                       Objects(game.Player),
                       collisions,
                       Objects(game.RotateCamera),
                       player_cam,
                       *ui.canvas,
                       *ui.minimap,
                       *ui.control,
                       *ui.joystick,
                       ui.button_groups};
  BuildWorld(parts);
  BuildCharacters(parts);
  BuildCreatures(parts);
  BuildWildlife(parts);
  BuildLevelEffects(parts);
  PlaceCharacterCameras(game);
}

}  // namespace scenes
