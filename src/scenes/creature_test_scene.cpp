/*
 * Assembles a small playable hunt entirely in code, with no data file behind it. A single height
 * function shapes the terrain collider, the drawn meadow and the placing of the wall, the
 * character and the creatures, so all of them agree on where the ground is. Each building step
 * leaves pointers to what it made in one shared record, and later steps read them from there, so
 * the steps only work in the order in which the entry point calls them. Two small behaviours
 * finish the job when the scene creates its objects: one builds the navigation mesh, the other
 * fixes the level number.
 */
#include "scenes/creature_test_scene.h"

#include "scenes/main_scene/main_scene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/movement_controller.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/minimap.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_element.h"
#include "game/cameras/camera_rotate.h"
#include "game/cameras/minimap_cam.h"
#include "game/cameras/player_camera.h"
#include "game/level/game_manager.h"
#include "game/player/player_actions.h"
#include "game/player/player_button.h"
#include "game/player/player_collision.h"
#include "game/player/player_movement.h"
#include "game/settings/key_bindings.h"
#include "scenes/action_buttons.h"
#include "scenes/creature_factory.h"
#include "scenes/follow_camera.h"
#include "scenes/models/dinosaur_model.h"
#include "scenes/widgets.h"

namespace scenes {

namespace {

using engine::RectLayout;
using engine::SceneObject;
using glm::vec2;
using glm::vec3;

using L = CreatureTestLayout;

// Treats p.y as a height above the ground, not a world height. The wall's centre (0, 1.5, 15)
// stands over ground of about 0.34, so it ends up at about 1.84 and the underside of the 3 unit
// box meets the ground there.
vec3 OnMeadow(vec3 p) {
  return {p.x, CreatureTestGround(p.x, p.z) + p.y, p.z};
}

// Builds the navigation mesh once the meadow and the wall have joined the physics world (this
// object is created after them, so its creation step runs after theirs).
class CreatureTestNavMesh : public engine::Behaviour {
 protected:
  void OnCreated() override {
    engine::NavBuildSettings settings;
    settings.cell_size = 0.4f;
    settings.agent_radius = 0.6f;
    scene().System<engine::NavigationSystem>().Build(settings);
  }
};

// The scene always plays as level 0, whatever level the store names: created right after the
// level controller's own creation step, before anything starts.
class PlayAsLevel0 : public engine::Behaviour {
 protected:
  void OnCreated() override {
    // Get looks on this behaviour's own object, so it has to be added to the object that carries
    // the GameManager; on another object it would change nothing.
    if (auto* game = object().Get<game::GameManager>()) game->level_no = 0;
  }
};

// The ground is made twice from CreatureTestGround, once to stand on and once to look at. Change
// both together, or feet will float above or sink into the grass that is drawn.
void BuildMeadow(engine::Scene& scene) {
  engine::SceneObject& sun = scene.Create("Sun");
  sun.set_euler_degrees({50.0f, -30.0f, 0.0f});
  sun.Add<engine::Light>();

  const float half = L::kSize * 0.5f;
  engine::SceneObject& ground = scene.Create("Meadow");
  // The height function is asked for coordinates that start at the terrain's corner, so the object
  // is shifted by half the size and the lambda subtracts the same half. Local (80, 80) becomes (0,
  // 0), the middle of the meadow.
  ground.set_position({-half, 0.0f, -half});
  auto& terrain = ground.Add<engine::TerrainCollider>();
  terrain.layer = engine::layer::kGround;
  terrain.SetHeightFunction(
      [half](float x, float z) { return CreatureTestGround(x - half, z - half); }, L::kSize,
      L::kSize, 2.0f);
  // This object stays at the origin and its mesh takes the height function as it is, without the
  // half-size shift that the collider needs.
  engine::SceneObject& look = scene.Create("MeadowMesh");
  look.Add<engine::MeshRenderer>(
      engine::BuildTerrain({L::kSize, L::kSize}, 80, CreatureTestGround, "meadow"),
      engine::Material::Colored({0.36f, 0.55f, 0.25f, 1.0f}, engine::Pattern::kGrass, 0.5f));

  engine::SceneObject& wall = scene.Create("RockWall");
  wall.set_position(OnMeadow(L::kWall));
  auto& box = wall.Add<engine::BoxCollider>();
  // The collider and the mesh take the same size, so the wall blocks exactly where it is seen.
  box.size = L::kWallSize;
  box.layer = engine::layer::kGround;
  wall.Add<engine::MeshRenderer>(
      engine::shapes::Box(L::kWallSize),
      engine::Material::Colored({0.5f, 0.48f, 0.45f, 1.0f}, engine::Pattern::kRock, 0.5f));
  scene.Create("NavMesh").Add<CreatureTestNavMesh>();
}

// What the scene's parts hand on to the parts built after them.
struct Parts {
  // Plain pointers that own nothing. The entry point sets this one and the next before any step
  // runs.
  game::GameManager* game = nullptr;
  game::PlayerButton* player_button = nullptr;
  // Set by AddPlayer, together with the collision behaviour.
  SceneObject* player = nullptr;
  game::PlayerCollision* collision = nullptr;
  // Set by AddCameras; the creatures receive it as the rig for the killing bite.
  SceneObject* turntable = nullptr;
  // Set by AddHud, as is the canvas that the controls and the instruction panel hang from.
  engine::MinimapOverlay* overlay = nullptr;
  SceneObject* canvas = nullptr;
};

// The player's character: a capsule with the level's movement and collision behaviours.
void AddPlayer(engine::Scene& scene, Parts& parts) {
  game::GameManager& game = *parts.game;
  SceneObject& player = scene.Create("Player");
  player.set_tag("Player");
  player.set_position(OnMeadow(L::kPlayerStart));
  SceneObject& model = player.AddChild("Model");
  model.Add<engine::Animator>();
  // The capsule is 2 units tall and centred on its object, so lifting it by 1 puts its lower end
  // at the player's origin, the feet. The controller's centre below is raised by the same amount.
  model.local().position = vec3(0.0f, 1.0f, 0.0f);
  model.Add<engine::MeshRenderer>(
      engine::shapes::Capsule(0.5f, 2.0f),
      engine::Material::Colored({0.75f, 0.35f, 0.2f, 1.0f}, engine::Pattern::kScales));
  player.AddChild("CameraTarget").local().position = vec3(0.0f, 1.5f, 0.0f);
  auto& controller = player.Add<engine::MovementController>();
  controller.center = vec3(0.0f, 1.0f, 0.0f);
  player.Add<game::PlayerMovement>();
  auto& collision = player.Add<game::PlayerCollision>();
  game.Player = {&player};

  parts.player = &player;
  parts.collision = &collision;
}

// The cameras: the endings' turntable, the follow camera and the minimap camera.
void AddCameras(engine::Scene& scene, Parts& parts) {
  game::GameManager& game = *parts.game;
  SceneObject& player = *parts.player;
  game::PlayerCollision& collision = *parts.collision;
  // One turntable rig for every ending: time-out, the win and the killing bite.
  SceneObject& turntable = scene.Create("CameraRotate");
  turntable.set_position(player.position() + vec3(0.0f, 5.0f, -10.0f));
  turntable.LookAt(player.position());
  turntable.Add<engine::Camera>().depth = 1;
  turntable.Add<game::CameraRotate>().target = &player;
  // Switched off once it is fully set up, so its camera stays out of play until an ending needs
  // it. The level controller and the player's collision both get this same object.
  turntable.SetActive(false);
  game.RotateCamera = {&turntable};
  collision.cameraRotate = &turntable;

  game.PlayerCam = &AddFollowCamera(scene, player, 7.0f, 4.0f);

  SceneObject& map_camera = scene.Create("MinimapCamera");
  map_camera.set_position(player.position() + vec3(0.0f, 60.0f, 0.0f));
  map_camera.set_euler_degrees({90.0f, 0.0f, 0.0f});
  {
    auto& camera = map_camera.Add<engine::Camera>();
    camera.minimap_output = true;
    camera.orthographic = true;
    // Half of the visible height: the map covers 70 units from top to bottom, so "Anky", 30 units
    // ahead, is on it from the start.
    camera.orthographic_half_height = 35.0f;
  }
  map_camera.Add<game::MinimapCam>().player = &player;

  parts.turntable = &turntable;
}

// The interface: the level's HUD and the minimap.
void AddHud(engine::Scene& scene, Parts& parts) {
  game::GameManager& game = *parts.game;
  SceneObject& player = *parts.player;
  SceneObject& canvas = scene.Create("Canvas");
  canvas.Add<engine::Canvas>();
  AddLevelHud(canvas, game);

  SceneObject& minimap = canvas.AddChild("Minimap");
  auto& overlay = minimap.Add<engine::MinimapOverlay>();
  overlay.rect = RectLayout::Anchored({1.0f, 1.0f}, {-20.0f, -20.0f}, {200.0f, 200.0f});
  overlay.set_player(&player);
  game.Minimap = &minimap;

  parts.overlay = &overlay;
  parts.canvas = &canvas;
}

// The joystick and the action buttons, bound to the player's actions.
void AddControls(engine::Scene& scene, Parts& parts) {
  game::GameManager& game = *parts.game;
  SceneObject& canvas = *parts.canvas;
  game::PlayerButton& player_button = *parts.player_button;
  SceneObject& control = canvas.AddChild("PlayerControl");
  AddGroup(control, RectLayout::Stretch());
  control.AddChild("Fixed Joystick").Add<engine::Joystick>().rect =
      RectLayout::Anchored({0.0f, 0.0f}, {60.0f, 60.0f}, {240.0f, 240.0f});
  game.PlayerControl = &control;

  // Action buttons: 0 attack, 1 walk, 2 swim, 3 creep, 4 eat.
  const game::KeyBindings keys = game::KeyBindings::Current(scene.engine());
  {
    const std::vector<engine::SceneObject*> groups =
        AddActionButtons(canvas, {.eat_action = false, .keys = &keys});
    game.Player_Buttons.assign(groups.begin(), groups.end());
  }
  game.Player_ButtonsSprite = {{"button_attack_water"}, {"button_swim"}};
  game.Player_ButtonsSprite1 = {{"button_attack"}, {"button_walk"}};
  game::BindActionButtons(scene, player_button);
}

// The instruction panel with its OK button; inactive until the level starts.
void AddInstruction(Parts& parts) {
  game::GameManager& game = *parts.game;
  SceneObject& canvas = *parts.canvas;
  SceneObject& instruction = canvas.AddChild("Instruction");
  {
    auto& panel = instruction.Add<engine::Image>();
    panel.sprite = {"panel"};
    panel.rect = RectLayout::Stretch(120.0f);
    panel.color = {0.08f, 0.1f, 0.12f, 0.88f};
    auto& text = instruction.AddChild("Ins_text").Add<engine::Text>();
    text.rect = RectLayout::Anchored({0.5f, 0.5f}, {0.0f, 40.0f}, {900.0f, 200.0f});
    game.Ins_text = &text;
    auto& ok = instruction.AddChild("OkButton").Add<engine::Button>();
    ok.sprite = {"button_panel"};
    ok.label = "OK";
    ok.rect = RectLayout::Anchored({0.5f, 0.0f}, {0.0f, 160.0f}, {260.0f, 90.0f});
    // The capture refers to the GameManager itself, not to this function's local name or to Parts,
    // so the button still works after the scene has been built, for as long as that component
    // lives.
    ok.Bind("StartOk", [&game] { game.StartOk(); });
    instruction.SetActive(false);
  }
  game.Instruction = &instruction;
}

// The two ankylosaurs of level 0, in their slots.
void AddAnkylosaurs(engine::Scene& scene, Parts& parts) {
  SceneObject& player = *parts.player;
  game::PlayerCollision& collision = *parts.collision;
  SceneObject& turntable = *parts.turntable;
  engine::MinimapOverlay& overlay = *parts.overlay;
  // The slots have to exist before the loop writes into them by index.
  collision.Animals.resize(game::PlayerCollision::kAnimalSlots);
  struct Placed {
    const char* cls;
    const char* name;
    const char* tag;
    vec3 at;
    int slot;
  };
  for (const Placed& p : {Placed{"AnkyCollision", "Anky", "Enemy", L::kAnky, 0},
                          Placed{"AnkyCollision1", "Anky1", "Enemy1", L::kAnky1, 1}}) {
    HuntedCreatureSetup setup;
    setup.class_name = p.cls;
    setup.name = p.name;
    setup.tag = p.tag;
    setup.position = OnMeadow(p.at);
    // Half a turn makes a creature face -z. "Anky" at z = 30 therefore looks towards the character
    // at the origin, while "Anky1" at z = -30 looks away from it.
    setup.yaw_degrees = 180.0f;
    setup.players = {&player};
    setup.camera_rotate = &turntable;
    setup.minimap = &overlay;
    // The give is left at its default of -1, so GiveOfBody decides: 0.8 is below its limit of 0.9,
    // and the result is 1.
    setup.radius = 0.8f;
    setup.speed = 4.5f;
    setup.build_model = [](SceneObject& creature) {
      const CreatureRig rig = BuildCreatureModel(creature, StyleOf(StyleId::kAnky));
      // The factory calls this before it measures the snout, so the capsule is fitted to the
      // enlarged model.
      rig.root->local().scale = vec3(1.2f);
    };
    const BuiltCreature built = BuildHuntedCreature(scene, setup);
    collision.Animals[static_cast<size_t>(p.slot)] = built.object;
  }
}

}  // namespace

// The two waves add up to at most 1.2 units above or below zero. At the origin both sines are 0,
// so the character starts at height 0.
float CreatureTestGround(float x, float z) {
  return 0.8f * std::sin(x / 13.0f) * std::cos(z / 17.0f) + 0.4f * std::sin((x + z) / 7.0f);
}

void BuildCreatureTestScene(engine::Scene& scene) {
  // The controller first, as in the level scene, so its set-up runs before anything else.
  SceneObject& game_object = scene.Create("GameManager");
  auto& game = game_object.Add<game::GameManager>();
  game_object.Add<PlayAsLevel0>();
  Parts parts;
  parts.game = &game;
  parts.player_button = &scene.Create("PlayerButton").Add<game::PlayerButton>();

  BuildMeadow(scene);

  // From here the order matters: the cameras and the HUD read the player, the controls and the
  // panel read the canvas, and the creatures read the turntable and the minimap overlay. A step
  // moved ahead of its source would dereference a null pointer.
  AddPlayer(scene, parts);
  AddCameras(scene, parts);
  AddHud(scene, parts);
  AddControls(scene, parts);
  AddInstruction(parts);
  AddAnkylosaurs(scene, parts);
}

}  // namespace scenes
