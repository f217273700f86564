#include "scenes/grazer_test_scene.h"

#include "scenes/main_scene/main_scene.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/movement_controller.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_element.h"
#include "game/cameras/camera_rotate.h"
#include "game/cameras/player_camera.h"
#include "game/creatures/civilian.h"
#include "game/creatures/grazer_collision.h"
#include "game/level/click_sound.h"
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
#include "scenes/models/wildlife_models.h"
#include "scenes/widgets.h"
#include "scenes/world/ground.h"

namespace scenes {

namespace {

using engine::Material;
using engine::Pattern;
using engine::RectLayout;
using engine::SceneObject;
using L = GrazerTestLayout;

// Length of the characters list, in which every shop index leads to the same character. The
// RotateCamera list in AddCharacter is written out with three entries and has to be kept at the
// same length.
constexpr int kShopCharacters = 3;

// Takes ground-plane coordinates, so xz.y is the world's z. OnGround({0, 10}, 1.2) gives (0, 1.2,
// 10), because the ground's height is 0 wherever x is 0.
glm::vec3 OnGround(glm::vec2 xz, float above = 0.0f) {
  return {xz.x, GrazerTestGround(xz.x, xz.y) + above, xz.y};
}

// A centred panel with a title and one button; inactive when the scene loads.
SceneObject& AddPanel(SceneObject& canvas, const std::string& name, const std::string& title,
                      const std::string& button, const std::string& op,
                      std::function<void()> action) {
  SceneObject& panel = canvas.AddChild(name);
  auto& backdrop = panel.Add<engine::Image>();
  backdrop.sprite = {"panel"};
  backdrop.rect = RectLayout::Anchored({0.5f, 0.5f}, {0, 0}, {900, 420});
  backdrop.color = kHudPanelColour;
  AddText(panel, name + "Title", title, RectLayout::Anchored({0.5f, 1.0f}, {0, -60}, {860, 80}),
          52.0f, kWhite);
  // op is used twice: with "Button" added it names the object, and alone it names the operation,
  // so "Retry" makes a "RetryButton". The action is moved because this is its last use.
  AddButton(panel, op + "Button", button, "button_panel",
            RectLayout::Anchored({0.5f, 0.0f}, {0, 50}, {260, 90}), op, std::move(action), kWhite);
  panel.SetActive(false);
  return panel;
}

// A zone with a translucent marker on the ground.
SceneObject& AddZone(engine::Scene& scene, const char* name, const char* tag, glm::vec2 centre,
                     glm::vec2 size, glm::vec4 colour) {
  SceneObject& zone = scene.Create(name);
  zone.set_tag(tag);
  // The box is 6 tall and centred 1 above the ground, so it reaches from 2 below to 4 above the
  // ground at its centre. The ground varies by no more than 1 in all, so its surface stays inside
  // the box across the whole zone.
  zone.set_position(OnGround(centre, 1.0f));
  auto& box = zone.Add<engine::BoxCollider>();
  box.size = {size.x, 6.0f, size.y};
  box.is_zone = true;
  // The navigation mesh of this scene is built from the ground layer alone, so a zone on its own
  // layer doesn't block paths.
  box.layer = engine::layer::kZone;
  SceneObject& marker = zone.AddChild("Surface");
  // The zone's centre is 1 above the ground, so -0.85 puts the slab's middle 0.15 above it, and
  // its thickness of 0.1 fills 0.10 to 0.20. That keeps it clear of the ground at the centre.
  marker.local().position = {0.0f, -0.85f, 0.0f};
  auto& surface = marker.Add<engine::MeshRenderer>(engine::shapes::Box({size.x, 0.1f, size.y}),
                                                   Material::Colored(colour));
  surface.shadows = engine::MeshRenderer::Shadows::kOff;
  return zone;
}

// The chapel around the church zone.
void BuildChapelAt(engine::Scene& scene) {
  SceneObject& chapel = scene.Create("Chapel");
  chapel.set_position(OnGround(L::kChurch));
  BuildChapel(chapel, L::kChurchSize);
}

// Shows the eat button group once play has begun: the player of this field may always eat.
class ShowEatButtons : public engine::Behaviour {
 public:
  engine::Ref<game::GameManager> game;

 protected:
  void OnFrame() override {
    if (shown_ || !game || !game->timecheck || game->Player_Buttons.size() < 5) return;
    game->Player_Buttons[4]->SetActive(true);
    shown_ = true;
  }

 private:
  bool shown_ = false;
};

// What the scene's parts hand on to the parts built after them.
struct Parts {
  // Set by BuildGrazerTestScene. AddCharacter fills player, playercol and characters, and AddHud
  // fills canvas. The raw pointers only refer to objects the scene holds.
  game::GameManager* game = nullptr;
  SceneObject* player = nullptr;
  game::PlayerCollision* playercol = nullptr;
  // One entry per shop index: whichever character the shop selected, this one plays.
  std::vector<engine::Ref<SceneObject>> characters;
  SceneObject* canvas = nullptr;
};

// The sun, the meadow, the lake and the church with its chapel.
void AddGrazerWorld(engine::Scene& scene) {
  AddSun(scene);
  GroundSettings ground_settings;
  ground_settings.size = L::kSize;
  ground_settings.mesh_cells = 120;
  ground_settings.collider_spacing = 1.0f;
  ground_settings.material = Material::Colored({0.45f, 0.58f, 0.27f, 1.0f}, Pattern::kGrass, 0.25f);
  AddGround(scene, GrazerTestGround, ground_settings);
  AddZone(scene, "Lake", "WaterTrigger", L::kLake, {L::kLakeWidth, 30.0f},
          {0.2f, 0.45f, 0.8f, 0.6f});
  // The zone is 1 unit smaller than the chapel each way, which leaves half a unit on every side
  // between its edge and the chapel's outline.
  AddZone(scene, "Church", "Church", L::kChurch, {L::kChurchSize - 1.0f, L::kChurchSize - 1.0f},
          {0.6f, 0.55f, 0.45f, 0.4f});
  BuildChapelAt(scene);
}

// The character: model first (the movement turns the first child), then the controller, and
// the turntable camera of the endings.
void AddCharacter(engine::Scene& scene, Parts& parts) {
  game::GameManager& game = *parts.game;
  SceneObject& player = scene.Create("Player0");
  player.set_tag("Player");
  // Here the object's origin is the middle of the capsule, not its foot. It starts 1.2 up and the
  // model hangs 1.0 below, so the feet begin 0.2 above the ground.
  player.set_position(OnGround(L::kPlayer, 1.2f));
  // Both points are raised by the same 1.2, so any tilt comes only from the difference in ground
  // height.
  player.LookAt(OnGround(L::kCivilian, 1.2f));
  CreatureRig rig = BuildCreatureModel(player, StyleOf(StyleId::kRaptor));
  rig.root->local().position = {0.0f, -1.0f, 0.0f};  // feet at the capsule's bottom
  rig.root->Add<engine::Animator>();
  player.Add<engine::MovementController>();
  player.Add<game::PlayerMovement>();
  auto& playercol = player.Add<game::PlayerCollision>();
  playercol.isRunFast = true;
  playercol.isRunFast1 = true;
  playercol.isEating = true;
  game.Player = {&player};
  // Fills all three entries with this one character, so the zebra and the man find it under any
  // shop index.
  parts.characters.assign(kShopCharacters, &player);

  // A child of the character, so its position is relative. LookAt takes a world point and has to
  // come after the position is set: from 6 up and 12 back to a point 1 up, the view drops 5 over
  // 12 units, about 23 degrees.
  SceneObject& orbit = player.AddChild("RotateCamera");
  orbit.local().position = {0.0f, 6.0f, -12.0f};
  orbit.LookAt(player.position() + glm::vec3(0.0f, 1.0f, 0.0f));
  orbit.Add<engine::Camera>().depth = 1;
  orbit.Add<game::CameraRotate>().target = &player;
  orbit.SetActive(false);
  playercol.cameraRotate = &orbit;
  // The same camera three times, one entry per shop index. It stays inactive until an ending needs
  // it.
  game.RotateCamera = {&orbit, &orbit, &orbit};

  parts.player = &player;
  parts.playercol = &playercol;
}

// The zebra grazes west of the character, the lake beyond it; the man stands between the
// character and the church.
void AddZebraAndMan(engine::Scene& scene, Parts& parts) {
  game::PlayerCollision& playercol = *parts.playercol;
  const std::vector<engine::Ref<SceneObject>>& characters = parts.characters;
  SceneObject& zebra = scene.Create("Zebra");
  zebra.set_position(OnGround(L::kZebra));
  // Looks at a point one unit further along z, so the zebra faces +z whatever its place on the
  // field.
  zebra.LookAt(OnGround(L::kZebra + glm::vec2(0.0f, 1.0f)));
  BuildCreatureModel(zebra, GrazerStyle("ZebraCollision"));
  zebra.Add<engine::Animator>();
  AddRunner(zebra, 0.6f, 1.8f, 5.0f);
  zebra.Add<game::ZebraCollision>().Player = characters;
  // Its carcass, shown in its place when the player eats it.
  SceneObject& carcass = scene.Create("Carcass0");
  // Raised by 0.35, half of the box's height of 0.7, so it rests on the ground.
  carcass.set_position(OnGround(L::kZebra, 0.35f));
  carcass.Add<engine::MeshRenderer>(engine::shapes::Box({0.7f, 0.7f, 1.6f}),
                                    Material::Colored({0.55f, 0.2f, 0.18f, 1.0f}));
  carcass.SetActive(false);
  // The zebra and its carcass share index 0 in the two lists. A new animal needs its carcass at
  // the matching index. The man is in neither list.
  playercol.Animals = {&zebra};
  playercol.EatAnimals = {&carcass};

  // The man stands between the character and the church.
  SceneObject& man = scene.Create("Civilian_Male");
  man.set_position(OnGround(L::kCivilian));
  BuildPerson(man);
  man.Add<engine::Animator>();
  AddRunner(man, 0.4f, 1.8f, 3.0f);
  man.Add<game::Civilian_Male>().Player = characters;
}

// Has the same name as the shared function in scenes and hides it inside this namespace, so the
// call below must be qualified. Without scenes:: the compiler would consider only this
// two-argument version and reject the call.
void AddFollowCamera(engine::Scene& scene, Parts& parts) {
  game::GameManager& game = *parts.game;
  SceneObject& player = *parts.player;
  // The follow camera.
  game.PlayerCam = &scenes::AddFollowCamera(scene, player, 6.0f, 4.0f);
}

// The level's own HUD: coins, timer, life bar, pause and camera buttons.
void AddHud(engine::Scene& scene, Parts& parts) {
  SceneObject& canvas = scene.Create("Canvas");
  canvas.Add<engine::Canvas>();
  AddLevelHud(canvas, *parts.game);
  parts.canvas = &canvas;
}

// The joystick, the action buttons, the instruction panel and the two endings' panels.
void AddControlsAndPanels(engine::Scene& scene, Parts& parts) {
  game::GameManager& game = *parts.game;
  SceneObject& canvas = *parts.canvas;
  SceneObject& control = canvas.AddChild("PlayerControl");
  AddGroup(control, RectLayout::Stretch());
  control.AddChild("Fixed Joystick").Add<engine::Joystick>().rect =
      RectLayout::Anchored({0.0f, 0.0f}, {60, 60}, {240, 240});
  game.PlayerControl = &control;

  // Action button groups: 0 attack, 1 walk (land), 2 swim (water), 3 creep, 4 eat.
  const game::KeyBindings keys = game::KeyBindings::Current(scene.engine());
  {
    const std::vector<engine::SceneObject*> groups = AddActionButtons(canvas, {.keys = &keys});
    game.Player_Buttons.assign(groups.begin(), groups.end());
  }
  game.Player_ButtonsSprite = {{"button_attack_water"}, {"button_swim"}};
  game.Player_ButtonsSprite1 = {{"button_attack"}, {"button_walk"}};

  SceneObject& instruction = canvas.AddChild("Instruction");
  {
    auto& backdrop = instruction.Add<engine::Image>();
    backdrop.sprite = {"panel"};
    backdrop.rect = RectLayout::Anchored({0.5f, 0.5f}, {0, 0}, {900, 420});
    backdrop.color = kHudPanelColour;
    game.Ins_text =
        &AddText(instruction, "Ins_text", "",
                 RectLayout::Anchored({0.5f, 0.5f}, {0, 40}, {860, 200}), 36.0f, kWhite);
    AddButton(
        instruction, "OkButton", "OK", "button_panel",
        RectLayout::Anchored({0.5f, 0.0f}, {0, 50}, {260, 90}), "StartOk",
        [&game] { game.StartOk(); }, kWhite);
    instruction.SetActive(false);
  }
  game.Instruction = &instruction;
  auto retry = [&scene] { scene.engine().RequestLoad(kGrazerTestSceneName); };
  game.Fail = &AddPanel(canvas, "Fail", "The man reached the church", "Retry", "Retry", retry);
  game.Success = &AddPanel(canvas, "Success", "Eaten!", "Retry", "Retry", retry);
}

}  // namespace

float GrazerTestGround(float x, float z) {
  // The height stays between -0.5 and 0.5 and is 0 along the line x = 0. The slope along x is at
  // most 0.5 * 0.05, or 0.025, so the field is almost flat.
  return 0.5f * std::sin(x * 0.05f) * std::cos(z * 0.04f);
}

void BuildGrazerTestScene(engine::Scene& scene) {
  // The controller comes first, so its character set-up runs before anything else is created.
  SceneObject& game_object = scene.Create("GameManager");
  auto& game = game_object.Add<game::GameManager>();
  game.Clicksound = game::ClickSound();
  auto& player_button = scene.Create("PlayerButton").Add<game::PlayerButton>();
  player_button.getcharacter = 1;

  Parts parts;
  parts.game = &game;
  AddGrazerWorld(scene);
  // The character comes before the prey, which receive the characters list, and AddHud comes
  // before the controls, which are added to its canvas.
  AddCharacter(scene, parts);
  AddZebraAndMan(scene, parts);
  AddFollowCamera(scene, parts);
  AddHud(scene, parts);
  AddControlsAndPanels(scene, parts);

  // The pointer is set after the behaviour has been added, so it is null for a moment; OnFrame
  // checks for that.
  game_object.Add<ShowEatButtons>().game = &game;

  // The on-screen buttons call the PlayerButton's handlers.
  game::BindActionButtons(scene, player_button);

  engine::NavBuildSettings nav;
  nav.layers = engine::MaskOf(engine::layer::kGround);
  // Built directly at the end, when the ground is in place. Geometry added to the ground layer
  // after this call wouldn't be part of the mesh.
  scene.System<engine::NavigationSystem>().Build(nav);
}

}  // namespace scenes
