/*
 * Builds a demonstration scene with hilly ground, a lake, trees, rocks, a herd, a player, two
 * cameras and a sample HUD. One random generator passes through the trees and rocks and then the
 * herd, so an extra draw early on shifts what is placed later. The height function that shapes the
 * terrain also sets the ground height under trees, rocks and creatures. ShowcaseWorld carries the
 * herd, the player and the map camera to the minimap, which therefore has to be built after them.
 * The HUD shows fixed sample values, and its buttons are bound to empty callbacks.
 */
#include "scenes/showcase_scene.h"

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/minimap.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"

namespace scenes {

// The showcase is made of engine parts alone, so it speaks the engine's names throughout.
using namespace engine;  // NOLINT(google-build-using-namespace)

namespace {

// Ground height as a sum of four waves. The amplitudes add up to 6.3, so the result stays between
// -6.3 and 6.3; at the origin it is about 2.65. It keeps no state, so the mesh and the placed
// objects get the same height for the same point.
float Hills(float x, float z) {
  return 3.0f * std::sin(x * 0.035f) * std::cos(z * 0.03f) + 1.6f * std::sin(x * 0.09f + 1.3f) +
         1.2f * std::cos(z * 0.11f + 0.4f) + 0.5f * std::sin((x + z) * 0.23f);
}

// Adds one mesh as a child with a transform relative to its parent, so moving, turning or scaling
// the root carries the whole figure along.
SceneObject& Part(SceneObject& parent, const std::string& name, const MeshRef& mesh,
                  const Material& material, glm::vec3 position, glm::vec3 scale,
                  glm::vec3 euler = glm::vec3(0.0f)) {
  SceneObject& o = parent.AddChild(name);
  o.local().position = position;
  o.local().scale = scale;
  o.local().rotation = RotationFromEulerDegrees(euler);
  o.Add<MeshRenderer>(mesh, material);
  return o;
}

// A two-legged or four-legged reptile from spheres, capsules and cones, about `size` long.
SceneObject& Creature(Scene& scene, const std::string& name, glm::vec3 at, float yaw, float size,
                      glm::vec4 skin, bool biped) {
  SceneObject& root = scene.Create(name);
  root.local().position = at;
  root.local().rotation = RotationFromEulerDegrees({0.0f, yaw, 0.0f});
  // The offsets and scales of the parts below are written for size 1. A player of size 1.5, for
  // example, has its hip at 1.15 * 1.5 = 1.725 above the ground.
  root.local().scale = glm::vec3(size);
  Material body = Material::Colored(skin, Pattern::kScales, 3.0f);
  body.pattern_strength = 0.45f;
  body.specular = 0.25f;
  const Material belly =
      Material::Colored(glm::mix(skin, glm::vec4(0.9f, 0.85f, 0.7f, 1.0f), 0.5f));
  const Material dark = Material::Colored({0.08f, 0.07f, 0.06f, 1.0f});
  const MeshRef sphere = shapes::Sphere(0.5f, 18, 12);
  const MeshRef limb = shapes::Capsule(0.5f, 2.0f, 10, 4);
  const MeshRef tail = shapes::Cone(0.5f, 1.0f, 12);
  // The body, neck, head, tail and legs are placed from this height, so changing it raises or
  // lowers the figure as a whole.
  const float hip = biped ? 1.15f : 0.85f;
  // The figure faces +z. The negative pitch tips the front of a two-legged body upwards, while a
  // four-legged one stays level.
  Part(root, "Body", sphere, body, {0.0f, hip, 0.0f}, {0.9f, 0.85f, 1.6f},
       {biped ? -12.0f : 0.0f, 0, 0});
  Part(root, "Belly", sphere, belly, {0.0f, hip - 0.18f, 0.1f}, {0.7f, 0.55f, 1.2f});
  Part(root, "Neck", limb, body, {0.0f, hip + 0.45f, 0.75f}, {0.32f, 0.35f, 0.32f}, {55.0f, 0, 0});
  Part(root, "Head", sphere, body, {0.0f, hip + 0.8f, 1.15f}, {0.5f, 0.45f, 0.8f});
  Part(root, "Jaw", sphere, belly, {0.0f, hip + 0.62f, 1.25f}, {0.38f, 0.2f, 0.62f});
  Part(root, "Eye L", sphere, dark, {-0.2f, hip + 0.92f, 1.35f}, glm::vec3(0.1f));
  Part(root, "Eye R", sphere, dark, {0.2f, hip + 0.92f, 1.35f}, glm::vec3(0.1f));
  // The pitch of -80 degrees lays the upright cone back along -z, almost flat behind the body.
  Part(root, "Tail", tail, body, {0.0f, hip + 0.05f, -1.45f}, {0.55f, 1.8f, 0.45f}, {-80.0f, 0, 0});
  // Used both as the leg's centre height and as its vertical scale. The limb has a length of 2, so
  // it reaches from the hip down to the root's ground level: 0.575 for two legs, 0.425 for four.
  const float leg_h = hip * 0.5f;
  Part(root, "Leg L", limb, body, {-0.38f, leg_h, -0.1f}, {0.28f, leg_h, 0.28f});
  Part(root, "Leg R", limb, body, {0.38f, leg_h, -0.1f}, {0.28f, leg_h, 0.28f});
  if (!biped) {
    Part(root, "Leg FL", limb, body, {-0.35f, leg_h, 0.6f}, {0.24f, leg_h, 0.24f});
    Part(root, "Leg FR", limb, body, {0.35f, leg_h, 0.6f}, {0.24f, leg_h, 0.24f});
  } else {
    Part(root, "Arm L", limb, body, {-0.35f, hip + 0.1f, 0.7f}, {0.1f, 0.18f, 0.1f}, {40, 0, 0});
    Part(root, "Arm R", limb, body, {0.35f, hip + 0.1f, 0.7f}, {0.1f, 0.18f, 0.1f}, {40, 0, 0});
  }
  return root;
}

// The point given is where the trunk meets the ground, and the other measures are fractions of the
// height. At height 10 the trunk runs from 0 to 6 and the crown starts lower than the trunk ends,
// so no gap shows. The topmost piece reaches slightly above the nominal height, to about 11.
void Tree(Scene& scene, const std::string& name, glm::vec3 at, float height, bool conifer) {
  SceneObject& root = scene.Create(name);
  root.local().position = at;
  Material bark = Material::Colored({0.36f, 0.25f, 0.16f, 1.0f}, Pattern::kBark, 1.5f);
  bark.pattern_strength = 0.6f;
  Part(root, "Trunk", shapes::Cone(0.5f, 1.0f, 10, 0.3f), bark, {0.0f, height * 0.3f, 0.0f},
       {0.55f, height * 0.6f, 0.55f});
  Material leaves = Material::Colored(
      conifer ? glm::vec4(0.13f, 0.33f, 0.16f, 1.0f) : glm::vec4(0.25f, 0.48f, 0.18f, 1.0f),
      Pattern::kNoise, 1.2f);
  leaves.pattern_strength = 0.5f;
  if (conifer) {
    const MeshRef cone = shapes::Cone(0.5f, 1.0f, 12);
    // The lower cone spans 3.45 to 8.95 at height 10 and the upper one 7 to 11, so the two
    // overlap.
    Part(root, "Crown", cone, leaves, {0.0f, height * 0.62f, 0.0f},
         {height * 0.42f, height * 0.55f, height * 0.42f});
    Part(root, "Top", cone, leaves, {0.0f, height * 0.9f, 0.0f},
         {height * 0.3f, height * 0.4f, height * 0.3f});
  } else {
    const MeshRef ball = shapes::Sphere(0.5f, 14, 9);
    Part(root, "Crown", ball, leaves, {0.0f, height * 0.75f, 0.0f}, glm::vec3(height * 0.55f));
    // The smaller ball is shifted sideways and back, which keeps the crown from looking like a
    // single sphere.
    Part(root, "Crown 2", ball, leaves, {height * 0.15f, height * 0.92f, -height * 0.1f},
         glm::vec3(height * 0.38f));
  }
}

// An interface element on a new child object.
template <class T>
T& Ui(SceneObject& parent, const std::string& name, RectLayout rect) {
  // T must be a component with a rect. The returned reference also gives access to the new object
  // through object(), which is how nested elements get their parent.
  SceneObject& o = parent.AddChild(name);
  T& e = o.Add<T>();
  e.rect = rect;
  return e;
}

// Gives a HUD group a state in place and a second one, with "1" added to the name, shifted by the
// offset. The group starts in place, and nothing in this scene switches it. The offset has to
// clear the screen edge: the score group spans 24 to 234 from the left, and -320 moves it to -296
// to -86.
void PutAwayStates(SceneObject& o, const std::string& shown, glm::vec2 away_offset) {
  Animator& a = o.Add<Animator>();
  a.AddState(shown);
  a.AddState(shown + "1");
  a.SetStateLook(shown, {});
  a.SetStateLook(shown + "1", {away_offset, 0.0f, 1.0f});
  a.set_default_state(shown);
}

// The showcase's parts, in the order they are built (the random draws follow that order).
struct ShowcaseWorld {
  // The scene owns these objects and the struct only points at them. The player and the map camera
  // stay null until AddPlayerAndCameras has run.
  SceneObject* player = nullptr;
  std::vector<SceneObject*> creatures;
  Camera* map_camera = nullptr;
};

float In(Random& random, float lo, float hi) {
  return lo + (hi - lo) * random.Value();
}

// The sun, the hilly terrain and the lake.
void AddGround(Scene& scene) {
  SceneObject& sun = scene.Create("Sun");
  sun.set_euler_degrees({48.0f, 35.0f, 0.0f});
  sun.Add<Light>();

  SceneObject& ground = scene.Create("Terrain");
  Material grass = Material::Colored({0.36f, 0.52f, 0.24f, 1.0f}, Pattern::kGrass, 0.08f);
  grass.pattern_strength = 0.7f;
  grass.specular = 0.02f;
  // Hills is passed in as the height function. Shaping the ground with another function would
  // leave trees and creatures floating or buried.
  auto& terrain = ground.Add<MeshRenderer>(BuildTerrain({400.0f, 400.0f}, 160, Hills), grass);
  terrain.shadows = MeshRenderer::Shadows::kOff;

  SceneObject& lake = scene.Create("Lake");
  // The plane is flat at -1.2, so water shows where the hills dip below that height and the
  // shoreline follows Hills.
  lake.local().position = {38.0f, -1.2f, 52.0f};
  Material water = Material::Colored({0.18f, 0.4f, 0.55f, 0.75f});
  water.specular = 0.9f;
  auto& lake_renderer = lake.Add<MeshRenderer>(shapes::Plane({60.0f, 45.0f}), water);
  lake_renderer.shadows = MeshRenderer::Shadows::kOff;
}

// Trees and rocks scattered over the hills, the view in front of the player kept open.
void AddTreesAndRocks(Scene& scene, const ShowcaseOptions& options, Random& random) {
  auto in = [&](float lo, float hi) { return In(random, lo, hi); };
  for (int i = 0; i < options.trees; ++i) {
    const float x = in(-120.0f, 120.0f);
    const float z = in(-40.0f, 140.0f);
    // The position has already been drawn here, so a skipped tree uses two draws and a planted one
    // three. The tree count is thus an upper limit, and the numbers in the names can have gaps. A
    // tree at x 3, z 10 is dropped, while one at x 3, z 25 stays.
    if (std::abs(x) < 8.0f && z < 20.0f) continue;  // keep the view in front of the player open
    Tree(scene, "Tree " + std::to_string(i), {x, Hills(x, z), z}, in(6.0f, 11.0f), i % 3 == 0);
  }
  Material stone = Material::Colored({0.5f, 0.49f, 0.46f, 1.0f}, Pattern::kRock, 0.5f);
  stone.pattern_strength = 0.6f;
  for (int i = 0; i < options.rocks; ++i) {
    const float x = in(-100.0f, 100.0f);
    const float z = in(-30.0f, 120.0f);
    SceneObject& rock = scene.Create("Rock " + std::to_string(i));
    // Sunk by 0.2 so that the underside does not show where the ground falls away beneath the
    // rock.
    rock.local().position = {x, Hills(x, z) - 0.2f, z};
    rock.local().scale = glm::vec3(in(0.6f, 2.2f));
    rock.set_euler_degrees({0.0f, in(0.0f, 360.0f), 0.0f});
    // The last argument cycles through 1, 2 and 3, so the rocks share three variants and differ
    // further by scale and turn.
    rock.Add<MeshRenderer>(shapes::Rock(1.0f, 0.35f, static_cast<uint32_t>(i % 3 + 1)), stone);
  }
}

// The herd, tagged "Enemy".
std::vector<SceneObject*> AddHerd(Scene& scene, const ShowcaseOptions& options, Random& random) {
  auto in = [&](float lo, float hi) { return In(random, lo, hi); };
  const glm::vec4 skins[] = {{0.45f, 0.5f, 0.3f, 1.0f},
                             {0.55f, 0.42f, 0.3f, 1.0f},
                             {0.35f, 0.45f, 0.5f, 1.0f},
                             {0.6f, 0.55f, 0.35f, 1.0f}};
  std::vector<SceneObject*> creatures;
  for (int i = 0; i < options.creatures; ++i) {
    const float x = in(-60.0f, 60.0f);
    const float z = in(10.0f, 110.0f);
    // Skin and build both follow the index modulo 4, so creatures 0, 4, 8 and so on are two-legged
    // and share the first skin.
    SceneObject& c = Creature(scene, "Creature " + std::to_string(i), {x, Hills(x, z), z},
                              in(0.0f, 360.0f), in(0.8f, 1.6f), skins[i % 4], i % 4 == 0);
    c.set_tag("Enemy");
    creatures.push_back(&c);
  }

  return creatures;
}

// The player's character, the camera behind it and the minimap camera above it.
void AddPlayerAndCameras(Scene& scene, ShowcaseWorld& world) {
  // Both cameras are placed from this point once and are not children of the player, so they would
  // not follow it if it moved.
  const glm::vec3 player_at(0.0f, Hills(0.0f, 0.0f), 0.0f);
  SceneObject& player =
      Creature(scene, "Player", player_at, 0.0f, 1.5f, {0.55f, 0.28f, 0.2f, 1.0f}, true);
  player.set_tag("Player");

  SceneObject& camera = scene.Create("Main Camera");
  camera.local().position = player_at + glm::vec3(4.0f, 6.0f, -10.0f);
  camera.LookAt(player_at + glm::vec3(0.0f, 2.0f, 5.0f));
  camera.Add<Camera>();

  SceneObject& map_camera = scene.Create("Minimap Camera");
  map_camera.local().position = player_at + glm::vec3(0.0f, 90.0f, 0.0f);
  // Pitched straight down from 90 units above the player, which puts the player's position in the
  // middle of the map.
  map_camera.set_euler_degrees({90.0f, 0.0f, 0.0f});
  Camera& map_cam = map_camera.Add<Camera>();
  map_cam.minimap_output = true;
  map_cam.orthographic = true;
  // Half the visible height, so the map covers 90 units from top to bottom.
  map_cam.orthographic_half_height = 45.0f;
  // The camera stands at about 92.65 and the ground never drops below -6.3, so the deepest point
  // is about 99 away, well inside this limit.
  map_cam.far_plane = 200.0f;

  world.player = &player;
  world.map_camera = &map_cam;
}

// Coins, timer, life bar with portrait, pause and camera buttons: the level's HUD layout.
SceneObject& AddStatusBar(Scene& scene) {
  // The groups are added in the order given by the numbered remarks below. Code that finds them by
  // child index depends on it, so new elements belong at the end.
  SceneObject& canvas = scene.Create("Maincanvas");
  canvas.Add<Canvas>();
  const Color panel{0.08f, 0.1f, 0.08f, 0.55f};

  // Child 0: coins.
  auto& score_group =
      Ui<Image>(canvas, "ScoreGroup", RectLayout::Anchored({0, 1}, {24, -86}, {210, 50}));
  score_group.sprite = {"rounded"};
  score_group.color = panel;
  PutAwayStates(score_group.object(), "Score", {-320.0f, 0.0f});
  auto& coin =
      Ui<Image>(score_group.object(), "Coin", RectLayout::Anchored({0, 0.5f}, {8, 0}, {38, 38}));
  coin.sprite = {"coin"};
  coin.color = {1.0f, 0.8f, 0.2f, 1.0f};
  auto& score =
      Ui<Text>(score_group.object(), "Score", RectLayout::Anchored({0, 0.5f}, {56, 0}, {150, 44}));
  score.text = "1800";
  score.font_size = 30;
  score.align = Text::Align::kStart;

  // Child 1: timer.
  auto& timer_group =
      Ui<Image>(canvas, "TimerGroup", RectLayout::Anchored({0.5f, 1}, {0, -18}, {200, 56}));
  timer_group.sprite = {"rounded"};
  timer_group.color = panel;
  PutAwayStates(timer_group.object(), "Timer", {0.0f, 200.0f});
  auto& timer = Ui<Text>(timer_group.object(), "Timer", RectLayout::Stretch());
  timer.text = " 03 : 45";
  timer.font_size = 34;

  // Child 2: life.
  auto& life_group =
      Ui<Image>(canvas, "LifeGroup", RectLayout::Anchored({0, 1}, {24, -18}, {380, 56}));
  // Transparent, because this group only holds the bar and the portrait and carries the put-away
  // states for them.
  life_group.color = {0, 0, 0, 0};
  PutAwayStates(life_group.object(), "PlayerLife", {-480.0f, 0.0f});
  auto& bar_back = Ui<Image>(life_group.object(), "LifeBack",
                             RectLayout::Anchored({0, 0.5f}, {44, 0}, {320, 30}));
  bar_back.sprite = {"rounded"};
  bar_back.color = {0.1f, 0.05f, 0.05f, 0.8f};
  auto& life = Ui<Image>(bar_back.object(), "Life", RectLayout::Stretch(4));
  life.sprite = {"rounded"};
  life.color = {0.85f, 0.15f, 0.12f, 1.0f};
  life.fill_method = Image::Fill::kHorizontal;
  // A fixed sample value: the bar stands at 62 percent and nothing here changes it.
  life.set_fill_amount(0.62f);
  // The portrait is 56 wide and the bar starts at 44, so it overlaps the bar's first 12 pixels.
  auto& portrait =
      Ui<Image>(life_group.object(), "Portrait", RectLayout::Anchored({0, 0.5f}, {0, 0}, {56, 56}));
  portrait.sprite = {"circle"};
  portrait.color = {0.95f, 0.85f, 0.6f, 1.0f};
  auto& portrait_icon = Ui<Image>(portrait.object(), "PortraitIcon", RectLayout::Stretch(8));
  portrait_icon.sprite = {"dino"};
  portrait_icon.color = {0.45f, 0.2f, 0.12f, 1.0f};

  // Child 3: pause.
  auto& pause = Ui<Button>(canvas, "Pause", RectLayout::Anchored({1, 1}, {-24, -18}, {64, 64}));
  pause.sprite = {"pause"};
  pause.color = {0.2f, 0.25f, 0.2f, 0.85f};
  // The operation has a name but an empty callback, so a press has no effect on the scene.
  pause.Bind("Pause", [] {});
  PutAwayStates(pause.object(), "Pause", {0.0f, 200.0f});

  // The pause button's left edge is 88 from the right side, so an offset of 100 leaves 12 pixels
  // between the two.
  auto& cam_button = Ui<Button>(canvas, "Cam", RectLayout::Anchored({1, 1}, {-100, -18}, {64, 64}));
  cam_button.sprite = {"camera"};
  cam_button.color = {0.2f, 0.25f, 0.2f, 0.85f};
  cam_button.Bind("DinoCamera", [] {});
  PutAwayStates(cam_button.object(), "Cam", {0.0f, 200.0f});

  return canvas;
}

// The minimap with a marker per creature and the player's pointer.
void AddMinimap(SceneObject& canvas, const ShowcaseWorld& world) {
  // Minimap, top right under the buttons.
  auto& minimap =
      Ui<MinimapOverlay>(canvas, "Minimap", RectLayout::Anchored({1, 1}, {-24, -100}, {230, 230}));
  // The overlay is given pointers to the player, the camera and the creatures, so they have to
  // exist before this function runs.
  minimap.set_player(world.player);
  minimap.camera = world.map_camera;
  for (size_t i = 0; i < world.creatures.size(); ++i) {
    minimap.AddMarker(world.creatures[i], {"circle"}, {1.0f, 0.35f, 0.2f, 1.0f}, 14.0f);
  }
  // An invisible holder stretched over the whole minimap, which lets the player's marker be
  // centred on it.
  auto& marker_holder = Ui<Image>(minimap.object(), "Frame", RectLayout::Stretch());
  marker_holder.color = {0, 0, 0, 0};
  auto& player_marker = Ui<Image>(marker_holder.object(), "PlayerMarker",
                                  RectLayout::Anchored({0.5f, 0.5f}, {0, 0}, {28, 28}));
  player_marker.sprite = {"marker"};
  player_marker.color = {0.3f, 0.9f, 1.0f, 1.0f};
}

// The joystick and the action buttons.
void AddControls(SceneObject& canvas) {
  // Movement and actions.
  SceneObject& controls = canvas.AddChild("PlayerControl");
  auto& stick =
      Ui<Joystick>(controls, "Fixed Joystick", RectLayout::Anchored({0, 0}, {60, 50}, {250, 250}));
  stick.color = {0.85f, 0.9f, 0.85f, 1.0f};
  // Sets the stick's axes directly, without a touch, to a fixed sample position.
  stick.set_pointer_axes({0.35f, 0.6f});

  // One hold button: its look, its offset from the bottom right corner, and the operation names
  // for press and release. Offsets therefore have a negative x and a positive y. Attack covers 60
  // to 210 both inwards and upwards, Run starts at 230 inwards and Jump at 230 upwards, which
  // leaves 20 pixels on either side.
  struct Action {
    const char* name;
    const char* sprite;
    glm::vec2 position;
    float size;
    glm::vec4 color;
    const char* press;
    const char* release;
  };
  const Action actions[] = {
      {"Attack", "claw", {-60, 60}, 150, {0.75f, 0.2f, 0.15f, 0.9f}, "Start_Attack", "Stop_Attack"},
      {"Run", "bolt", {-230, 50}, 96, {0.2f, 0.45f, 0.75f, 0.9f}, "Start_Walk", "Stop_Walk"},
      {"Jump", "arrow", {-80, 230}, 96, {0.25f, 0.6f, 0.3f, 0.9f}, "Start_Jump", "Stop_Jump"},
      {"Eat", "bite", {-230, 170}, 96, {0.7f, 0.5f, 0.15f, 0.9f}, "Start_Eating", "Stop_Eating"},
  };
  for (const Action& a : actions) {
    auto& b = Ui<HoldButton>(controls, a.name,
                             RectLayout::Anchored({1, 0}, a.position, {a.size, a.size}));
    b.sprite = {a.sprite};
    b.color = a.color;
    // Press and release are separate bindings, each with a name, no argument and an empty
    // callback.
    b.press = {a.press, std::nullopt, [] {}};
    b.release = {a.release, std::nullopt, [] {}};
  }
}

}  // namespace

void BuildShowcaseScene(Scene& scene, const ShowcaseOptions& options) {
  // A single generator serves the whole scene. Changing the number of trees or rocks also changes
  // where the herd stands, because its draws come afterwards.
  Random random(options.seed);
  AddGround(scene);
  AddTreesAndRocks(scene, options, random);
  ShowcaseWorld world;
  world.creatures = AddHerd(scene, options, random);
  AddPlayerAndCameras(scene, world);
  SceneObject& canvas = AddStatusBar(scene);
  AddMinimap(canvas, world);
  AddControls(canvas);
}

}  // namespace scenes
