// The main menu: the title over a rex on a slow turntable, the nine menu buttons (hidden and
// not clickable until the menu brings them up), the sound switch, and the rate-us and exit
// dialogs with the frame of the medium-rectangle ad.
#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/cameras/car_rotate.h"
#include "game/level/click_sound.h"
#include "game/screens/mainmenu.h"
#include "scenes/models/dinosaur_model.h"
#include "scenes/screens/screen_widgets.h"
#include "scenes/screens/screens.h"

namespace scenes {

using engine::RectLayout;
using engine::SceneObject;
using glm::vec2;
using glm::vec3;
using namespace screens;

namespace {

// A rex turning slowly on a grassy disc to the right of the menu.
void BuildBackdrop(engine::Scene& scene, SceneObject& camera) {
  camera.set_position(vec3(0.0f, 2.2f, -7.5f));
  camera.LookAt(vec3(1.6f, 1.3f, 0.0f));
  SceneObject& sun = scene.Create("Sun");
  sun.Add<engine::Light>();
  sun.set_euler_degrees(vec3(50.0f, 30.0f, 0.0f));

  SceneObject& ground = scene.Create("Ground");
  ground.set_position(vec3(2.6f, -0.05f, 1.0f));
  ground.Add<engine::MeshRenderer>(
      engine::shapes::Cylinder(3.2f, 0.1f, 40),
      engine::Material::Colored({0.32f, 0.45f, 0.22f, 1.0f}, engine::Pattern::kGrass, 2.0f));

  SceneObject& turntable = scene.Create("Turntable");
  turntable.set_position(vec3(2.6f, 0.0f, 1.0f));
  turntable.Add<game::CarRotate>().speed = 12.0f;
  SceneObject& rex = turntable.AddChild("Rex");
  SceneObject& model = rex.AddChild("Model");
  BuildCreatureModel(model, RexStyle());
}

}  // namespace

void BuildMainMenu(engine::Scene& scene) {
  SceneObject& camera = AddScreenCamera(scene, true);
  BuildBackdrop(scene, camera);

  SceneObject& menu_object = scene.Create("Mainmenu");
  auto& menu = menu_object.Add<game::Mainmenu>();
  menu_object.Add<engine::AudioSource>();
  menu.Clicksound = game::ClickSound();

  SceneObject& canvas = AddCanvas(scene);
  AddText(canvas, "Title", "Scarnfold", RectLayout::Anchored({0.5f, 1.0f}, {0, -70}, {900, 110}),
          92.0f);
  AddText(canvas, "Tagline", "The hunt is on",
          RectLayout::Anchored({0.5f, 1.0f}, {0, -150}, {900, 44}), 30.0f,
          {0.92f, 0.86f, 0.70f, 1.0f});

  // The nine menu buttons: inactive and unclickable until the menu's sequence brings them up.
  struct MenuButton {
    const char* name;
    const char* label;
    const char* sprite;
    vec2 anchor;
    vec2 position;
    vec2 size;
    const char* op;
    void (game::Mainmenu::*handler)();
    SceneObject* game::Mainmenu::*field;
  };
  const vec2 side{250.0f, 78.0f};
  const MenuButton buttons[] = {
      {"PlayButton",
       "Play",
       "play",
       {0.5f, 0.5f},
       {0, -40},
       {340, 120},
       "Play",
       &game::Mainmenu::Play,
       &game::Mainmenu::PlayButton},
      {"RateusButton",
       "Rate us",
       "star",
       {0.0f, 0.5f},
       {40, 110},
       side,
       "Rateus",
       &game::Mainmenu::Rateus,
       &game::Mainmenu::RateusButton},
      {"MoreButton",
       "More games",
       "dino",
       {0.0f, 0.5f},
       {40, 10},
       side,
       "Moregames",
       &game::Mainmenu::Moregames,
       &game::Mainmenu::MoreButton},
      {"ShareButton",
       "Share",
       "share",
       {0.0f, 0.5f},
       {40, -90},
       side,
       "Share",
       &game::Mainmenu::Share,
       &game::Mainmenu::ShareButton},
      {"FbButton",
       "Facebook",
       "heart",
       {1.0f, 0.5f},
       {-40, 110},
       side,
       "Facebook",
       &game::Mainmenu::Facebook,
       &game::Mainmenu::FbButton},
      {"YoutubeButton",
       "YouTube",
       "video",
       {1.0f, 0.5f},
       {-40, 10},
       side,
       "Youtube",
       &game::Mainmenu::Youtube,
       &game::Mainmenu::YoutubeButton},
      {"TwitterButton",
       "Twitter",
       "bolt",
       {1.0f, 0.5f},
       {-40, -90},
       side,
       "Twitter",
       &game::Mainmenu::Twitter,
       &game::Mainmenu::TwitterButton},
      {"ResetButton",
       "Reset",
       "restart",
       {0.0f, 0.0f},
       {40, 40},
       {200, 70},
       "Reset",
       &game::Mainmenu::Reset,
       &game::Mainmenu::ResetButton},
      {"ExitButton",
       "Exit",
       "close",
       {1.0f, 0.0f},
       {-40, 40},
       {200, 70},
       "RateusExit",
       &game::Mainmenu::RateusExit,
       &game::Mainmenu::ExitButton},
  };
  for (const MenuButton& b : buttons) {
    auto handler = b.handler;
    engine::Button& button = AddButton(canvas, b.name, b.label, "button",
                                       RectLayout::Anchored(b.anchor, b.position, b.size), b.op,
                                       [&menu, handler] { (menu.*handler)(); });
    button.interactable = false;
    SceneObject& o = button.object();
    menu.*b.field = &o;
    if (b.field == &game::Mainmenu::PlayButton) {
      button.label_size = 44.0f;
      AddPopIn(o, false);
    } else {
      button.color = kQuietColour;
    }
    o.SetActive(false);
  }

  // The sound switch.
  AddButton(
      canvas, "SoundOn", "", "sound", RectLayout::Anchored({1.0f, 1.0f}, {-130, -30}, {76, 76}),
      "SoundPlay", [&menu] { menu.SoundPlay(); }, kQuietColour);
  AddButton(
      canvas, "SoundOff", "", "mute", RectLayout::Anchored({1.0f, 1.0f}, {-30, -30}, {76, 76}),
      "SoundStop", [&menu] { menu.SoundStop(); }, kQuietColour);

  // The exit path: rate us first, then confirm. The middle of each stays free for the MREC.
  SceneObject& rate_us =
      AddDialog(canvas, "RateUs", "Enjoying Scarnfold?", "Rate us before you go!");
  AddDialogButtons(rate_us, {{"Rateus", "Rate", [&menu] { menu.Rateus(); }},
                             {"RateusNo", "No thanks", [&menu] { menu.RateusNo(); }}});
  menu.RateUs = &rate_us;
  SceneObject& exit = AddDialog(canvas, "Exit", "Leave the hunt?", "Do you really want to quit?");
  AddDialogButtons(exit,
                   {{"Yes", "Yes", [&menu] { menu.Yes(); }}, {"No", "No", [&menu] { menu.No(); }}});
  menu.Exit = &exit;
  menu.MrecPanel = &AddMrecPanel(canvas, [&menu] { menu.HideMrecAds(); });
}

}  // namespace scenes
