/*
 * Assembles a playable test field in one pass: terrain, wall, zones, player, creature, cameras,
 * joystick and finally the navigation mesh. One height function, PhysicsTestGround, shapes the
 * terrain and also sets the height of the wall, the zones and both characters, so they stay on the
 * ground if the hills change. Layers tie the parts together: terrain and blocks are what
 * navigation is built from, while zones sit on a layer of their own.
 */
#include "scenes/physics_test_scene.h"

#include "scenes/world/ground.h"

#include <cmath>

#include "engine/anim/animator.h"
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
#include "engine/ui/joystick.h"
#include "engine/ui/ui_element.h"
#include "game/cameras/minimap_cam.h"
#include "game/cameras/player_camera.h"
#include "game/creatures/ai_check.h"
#include "game/player/capsule_check.h"
#include "game/player/player_button.h"
#include "game/player/player_collision.h"
#include "game/player/player_movement.h"
#include "scenes/follow_camera.h"
#include "scenes/models/dinosaur_model.h"

namespace scenes {

namespace {

using engine::Material;
using engine::Pattern;
using engine::SceneObject;
using L = PhysicsTestLayout;

// Takes a ground-plan point, whose y component is the world z, and lifts it to the terrain height
// plus the given clearance.
glm::vec3 OnTestGround(glm::vec2 xz, float above = 0.0f) {
  return {xz.x, PhysicsTestGround(xz.x, xz.y) + above, xz.y};
}

// A box the character and the creature bump into, drawn.
SceneObject& AddBlock(engine::Scene& scene, const char* name, glm::vec3 centre, glm::vec3 size,
                      glm::vec4 colour, Pattern pattern) {
  // The collider and the mesh share one size, so what is seen is what is bumped into. The ground
  // layer also puts the block into the navigation build, which lets paths take account of it.
  SceneObject& block = scene.Create(name);
  block.set_position(centre);
  auto& box = block.Add<engine::BoxCollider>();
  box.size = size;
  box.layer = engine::layer::kGround;
  block.Add<engine::MeshRenderer>(engine::shapes::Box(size), Material::Colored(colour, pattern));
  return block;
}

// A zone with a translucent marker on the ground.
SceneObject& AddZone(engine::Scene& scene, const char* name, const char* tag, glm::vec2 centre,
                     float size, glm::vec4 colour) {
  // The zone's origin is 1 above the terrain at its centre, and its box, 6 high, reaches from 2
  // below that ground to 4 above it, which leaves room for slopes. The flat marker ends up centred
  // 0.3 above the ground. For the water at (-25, 0) the ground is about -1.5, so the zone sits at
  // -0.5 and the marker at -1.2.
  SceneObject& zone = scene.Create(name);
  zone.set_tag(tag);
  zone.set_position(OnTestGround(centre, 1.0f));
  auto& box = zone.Add<engine::BoxCollider>();
  box.size = {size, 6.0f, size};
  box.is_zone = true;
  box.layer = engine::layer::kZone;
  SceneObject& marker = zone.AddChild("Surface");
  marker.local().position = {0.0f, -0.7f, 0.0f};
  auto& surface = marker.Add<engine::MeshRenderer>(engine::shapes::Box({size, 0.2f, size}),
                                                   Material::Colored(colour));
  surface.shadows = engine::MeshRenderer::Shadows::kOff;
  return zone;
}

}  // namespace

// A pure function of position, so heights can be asked for before any terrain exists. The two
// waves add up to at most 1.8 either way, and the height at the origin is 0.
float PhysicsTestGround(float x, float z) {
  return 1.2f * std::sin(x * 0.08f) * std::cos(z * 0.06f) + 0.6f * std::sin((x + z) * 0.03f);
}

void BuildPhysicsTestScene(engine::Scene& scene) {
  const float half = L::kSize * 0.5f;

  AddSun(scene);
  GroundSettings ground_settings;
  ground_settings.size = L::kSize;
  // 120 cells over 120 units match the collider spacing of 1, which keeps the drawn surface close
  // to the one walked on.
  ground_settings.mesh_cells = 120;
  ground_settings.collider_spacing = 1.0f;
  ground_settings.material = Material::Colored({0.42f, 0.56f, 0.28f, 1.0f}, Pattern::kGrass, 0.25f);
  AddGround(scene, PhysicsTestGround, ground_settings);

  // The wall stands on the terrain, sunk a little so no gap shows under it.
  AddBlock(scene, "Wall", glm::vec3(0.0f, PhysicsTestGround(0.0f, L::kWallZ) + 1.5f, L::kWallZ),
           {2.0f * L::kWallHalfWidth, 5.0f, L::kWallThickness}, {0.55f, 0.52f, 0.48f, 1.0f},
           Pattern::kRock);

  AddZone(scene, "Water", "WaterTrigger", L::kWater, 12.0f, {0.2f, 0.45f, 0.8f, 0.6f});
  AddZone(scene, "RunFast", "AnimalRunFast", L::kRunFast, 8.0f, {0.9f, 0.6f, 0.2f, 0.5f});

  // The player state the movement reads.
  scene.Create("PlayerButton").Add<game::PlayerButton>();

  // The character: model first (the movement turns the first child), then the controller.
  SceneObject& player = scene.Create("Player2");
  player.set_tag("Player");
  // The ground is 0 here, so the player starts at y 1.2; with the model's root 1 lower, the feet
  // begin 0.2 clear of the terrain.
  player.set_position(OnTestGround({0.0f, 0.0f}, 1.2f));
  {
    CreatureRig rig = BuildCreatureModel(player, StyleOf(StyleId::kRaptor));
    rig.root->local().position = {0.0f, -1.0f, 0.0f};  // feet at the capsule's bottom
    rig.root->Add<engine::Animator>();
    player.Add<engine::MovementController>();
    auto& movement = player.Add<game::PlayerMovement>();
    movement.moveSpeed = 0.5f;  // characters outside the shop's three keep this
    player.Add<game::PlayerCollision>();
    player.Add<game::CapsuleCheck>();
  }

  // The patrolling creature.
  SceneObject& creature = scene.Create("Anky");
  // About 40 units from the player's start and on the far side of the wall, well outside the sight
  // range of 15 set below, so the chase does not begin at once.
  creature.set_position(OnTestGround(L::kCreature));
  {
    BuildCreatureModel(creature, StyleOf(StyleId::kAnky));
    auto& agent = creature.Add<engine::NavAgent>();
    agent.set_speed(4.0f);
    auto& ai = creature.Add<game::AICheck>();
    ai.whatIsGround = engine::MaskOf(engine::layer::kGround);
    ai.whatIsPlayer = engine::MaskOf(engine::layer::kPlayer);
    ai.walkPointRange = 10.0f;
    ai.sightRange = 15.0f;
    ai.attackRange = 3.0f;
    ai.timeBetweenAttacks = 2.0f;
  }

  // Cameras: the follow camera behind the character and the minimap camera above the field.
  AddFollowCamera(scene, player, 6.0f, 4.0f);
  SceneObject& minimap_cam = scene.Create("MinimapCamera");
  minimap_cam.set_position({0.0f, 90.0f, 0.0f});
  {
    auto& camera = minimap_cam.Add<engine::Camera>();
    camera.orthographic = true;
    // Half of the field's 120 units, so the view spans the full terrain from top to bottom.
    camera.orthographic_half_height = half;
    camera.viewport = {0.76f, 0.68f, 0.22f, 0.3f};
    camera.depth = 1;
    // The camera script keeps a plain pointer to the player, so the player object must outlive its
    // use.
    minimap_cam.Add<game::MinimapCam>().player = &player;
  }

  // The on-screen joystick.
  SceneObject& canvas = scene.Create("Canvas");
  canvas.Add<engine::Canvas>();
  SceneObject& control = canvas.AddChild("PlayerControl");
  SceneObject& joystick = control.AddChild("Fixed Joystick");
  joystick.Add<engine::Joystick>().rect =
      engine::RectLayout::Anchored({0.0f, 0.0f}, {60.0f, 60.0f}, {240.0f, 240.0f});

  // This has to come after the terrain and the wall, since the build works from the ground-layer
  // colliders present in the scene. Zones are on another layer and so do not shape the mesh.
  engine::NavBuildSettings nav;
  nav.layers = engine::MaskOf(engine::layer::kGround);
  scene.System<engine::NavigationSystem>().Build(nav);
}

}  // namespace scenes
