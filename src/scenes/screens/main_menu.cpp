// The main menu: the title over a rex on a slow turntable, the nine menu buttons (hidden and
// not clickable until the menu brings them up), the sound switch, and the rate-us and exit
// dialogs with the frame of the medium-rectangle ad.
#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/cameras/car_rotate.h"
#include "game/level/click_sound.h"
#include "game/screens/mainmenu.h"
#include "game/screens/screen_sound.h"
#include "game/screens/settings_menu.h"
#include "scenes/models/dinosaur_model.h"
#include "scenes/screens/front_end_music.h"
#include "scenes/screens/screens.h"
#include "scenes/screens/settings_panel.h"
#include "scenes/screens/stage_aim.h"
#include "scenes/widgets.h"

namespace scenes {

using engine::RectLayout;
using engine::SceneObject;
using glm::vec2;
using glm::vec3;

namespace {

// A rex turning slowly on a grassy disc in the middle of the menu.
void BuildBackdrop(engine::Scene& scene, SceneObject& camera) {
  camera.set_position(vec3(0.0f, 2.0f, -4.6f));
  auto& aim = camera.Add<StageAim>();
  aim.target = vec3(0.0f, 1.05f, 1.0f);
  // Upright the side buttons stand under the title: the rex comes down between them and Play.
  aim.upright_target = vec3(0.0f, 2.0f, 1.0f);
  camera.LookAt(aim.target);
  // The rex and its disc stay whole on a phone held upright.
  camera.Get<engine::Camera>()->min_horizontal_field_of_view = 64.0f;
  SceneObject& sun = scene.Create("Sun");
  // Behind the stage a meadow runs out to the far hills under drifting clouds.
  auto& light = sun.Add<engine::Light>();
  light.sky_ground = {0.42f, 0.52f, 0.34f};
  light.cloud_cover = 0.4f;
  sun.set_euler_degrees(vec3(50.0f, 30.0f, 0.0f));

  SceneObject& ground = scene.Create("Ground");
  ground.set_position(vec3(0.0f, -0.05f, 1.0f));
  ground.Add<engine::MeshRenderer>(
      engine::shapes::Cylinder(2.4f, 0.1f, 40),
      engine::Material::Colored({0.32f, 0.45f, 0.22f, 1.0f}, engine::Pattern::kGrass, 2.0f));

  SceneObject& turntable = scene.Create("Turntable");
  turntable.set_position(vec3(0.0f, 0.0f, 1.0f));
  turntable.Add<game::CarRotate>().speed = 12.0f;
  SceneObject& rex = turntable.AddChild("Rex");
  SceneObject& model = rex.AddChild("Model");
  BuildCreatureModel(model, StyleOf(StyleId::kRex));
}

}  // namespace

void BuildMainMenu(engine::Scene& scene) {
  AddFrontEndMusic(scene);
  SceneObject& camera = AddScreenCamera(scene, true);
  BuildBackdrop(scene, camera);

  SceneObject& menu_object = scene.Create("Mainmenu");
  auto& menu = menu_object.Add<game::Mainmenu>();
  menu_object.Add<engine::AudioSource>();
  menu.Clicksound = game::ClickSound();

  SceneObject& canvas = AddCanvas(scene);
  AddTitle(canvas, "Title", "Scarnfold", RectLayout::Anchored({0.5f, 1.0f}, {0, -70}, {900, 110}),
           92.0f)
      // Upright the title stands below the settings button and the sound switch, clear of both.
      .portrait_rect = RectLayout::Anchored({0.5f, 1.0f}, {0, -120}, {680, 110});
  // The logo: the emblem beside the name.
  AddImage(canvas, "Logo", "emblem", RectLayout::Anchored({0.5f, 1.0f}, {-225, -74}, {92, 100}),
           kButtonColour)
      .portrait_rect = RectLayout::Anchored({0.5f, 1.0f}, {-225, -124}, {92, 100});
  // Upright the tagline stands under the title's descenders, above the two columns of buttons.
  // Dark slate: it stands on the pale sky by the horizon in landscape and on blue sky upright.
  AddText(canvas, "Tagline", "The hunt is on",
          RectLayout::Anchored({0.5f, 1.0f}, {0, -166}, {900, 44}), 30.0f,
          {0.13f, 0.19f, 0.26f, 1.0f})
      .portrait_rect = RectLayout::Anchored({0.5f, 1.0f}, {0, -240}, {680, 40});

  // The nine menu buttons: inactive and unclickable until the menu's sequence brings them up.
  struct MenuButton {
    const char* name;
    const char* label;
    vec2 anchor;
    vec2 position;
    vec2 size;
    const char* op;
    void (game::Mainmenu::*handler)();
    engine::Ref<SceneObject> game::Mainmenu::*field;
  };
  using M = game::Mainmenu;
  const vec2 side{250.0f, 78.0f};
  const vec2 corner{200.0f, 70.0f};
  // clang-format off
  const MenuButton buttons[] = {
      {"PlayButton",    "Play",       {0.5f, 0.0f}, {0, 12},    {340, 90},  "Play",       &M::Play,       &M::PlayButton},
      {"RateusButton",  "Rate us",    {0.0f, 0.5f}, {40, 110},  side,       "Rateus",     &M::Rateus,     &M::RateusButton},
      {"MoreButton",    "More games", {0.0f, 0.5f}, {40, 10},   side,       "Moregames",  &M::Moregames,  &M::MoreButton},
      {"ShareButton",   "Share",      {0.0f, 0.5f}, {40, -90},  side,       "Share",      &M::Share,      &M::ShareButton},
      {"FbButton",      "Facebook",   {1.0f, 0.5f}, {-40, 110}, side,       "Facebook",   &M::Facebook,   &M::FbButton},
      {"YoutubeButton", "YouTube",    {1.0f, 0.5f}, {-40, 10},  side,       "Youtube",    &M::Youtube,    &M::YoutubeButton},
      {"TwitterButton", "Twitter",    {1.0f, 0.5f}, {-40, -90}, side,       "Twitter",    &M::Twitter,    &M::TwitterButton},
      {"ResetButton",   "Reset",      {0.0f, 0.0f}, {40, 40},   corner,     "AskReset",   &M::AskReset,   &M::ResetButton},
      {"ExitButton",    "Exit",       {1.0f, 0.0f}, {-40, 40},  corner,     "RateusExit", &M::RateusExit, &M::ExitButton},
  };
  // clang-format on
  for (const MenuButton& b : buttons) {
    auto handler = b.handler;
    engine::Button& button = AddButton(canvas, b.name, b.label, "button",
                                       RectLayout::Anchored(b.anchor, b.position, b.size), b.op,
                                       [&menu, handler] { (menu.*handler)(); });
    button.interactable = false;
    // On a phone held upright the side columns move up under the title, clear of the rex and
    // of the medium-rectangle ad in the middle, and Play stands above Reset and Exit.
    if (b.anchor.y == 0.5f) {
      button.portrait_rect =
          RectLayout::Anchored({b.anchor.x, 1.0f}, {b.position.x, b.position.y - 410.0f}, b.size);
    } else if (b.anchor.x == 0.5f) {
      button.portrait_rect = RectLayout::Anchored(b.anchor, {0, 150}, b.size);
    }
    SceneObject& o = button.object();
    menu.*b.field = &o;
    if (b.field == &game::Mainmenu::PlayButton) {
      button.label_size = 44.0f;
      button.focus_first = true;
      AddPopIn(o, false);
    } else {
      button.color = kQuietColour;
    }
    o.SetActive(false);
  }

  // The sound switch.
  auto& sound_look = canvas.Add<game::SoundSwitchLook>();
  sound_look.on = &AddButton(
      canvas, "SoundOn", "", "sound", RectLayout::Anchored({1.0f, 1.0f}, {-130, -30}, {76, 76}),
      "SoundPlay", [&menu] { menu.SoundPlay(); }, kQuietColour);
  sound_look.off = &AddButton(
      canvas, "SoundOff", "", "mute", RectLayout::Anchored({1.0f, 1.0f}, {-30, -30}, {76, 76}),
      "SoundStop", [&menu] { menu.SoundStop(); }, kQuietColour);

  // The settings screen, over the menu (and its button).
  engine::Button& open_settings = AddButton(
      canvas, "SettingsButton", "Settings", "button",
      RectLayout::Anchored({0.0f, 1.0f}, {30, -28}, {180, 64}), "OpenSettings", {}, kQuietColour);
  open_settings.label_size = 26.0f;
  game::SettingsMenu& settings = AddSettingsPanel(canvas);
  open_settings.Bind("OpenSettings", [&settings] { settings.OpenSettings(); });

  // The exit path: rate us first, then confirm.
  SceneObject& rate_us = AddDialog(canvas, "RateUs", "Enjoying Scarnfold? Rate us before you go!",
                                   "Your stars help the hunt grow.");
  AddDialogButtons(rate_us, {{"Rateus", "Rate", [&menu] { menu.Rateus(); }},
                             {"RateusNo", "No thanks", [&menu] { menu.RateusNo(); }}});
  menu.RateUs = &rate_us;
  SceneObject& exit = AddDialog(canvas, "Exit", "Do you really want to leave the hunt?", "");
  AddDialogButtons(exit,
                   {{"Yes", "Yes", [&menu] { menu.Yes(); }}, {"No", "No", [&menu] { menu.No(); }}});
  menu.Exit = &exit;
  SceneObject& reset = AddDialog(canvas, "ResetDialog", "Reset your level progress?",
                                 "Only the first level stays open; coins and hunters are kept.");
  AddDialogButtons(reset, {{"Reset", "Reset", [&menu] { menu.Reset(); }},
                           {"NoReset", "Keep", [&menu] { menu.NoReset(); }}});
  menu.ResetDialog = &reset;
  engine::Text& notice = AddText(canvas, "ResetNotice", "Level progress reset",
                                 RectLayout::Anchored({0.0f, 0.0f}, {40, 120}, {420, 44}), 28.0f,
                                 {1.0f, 0.85f, 0.3f, 1.0f});
  notice.align = engine::Text::Align::kStart;
  menu.ResetNotice = &notice.object();
  menu.MrecPanel = &AddMrecPanel(canvas, [&menu] { menu.HideMrecAds(); });
}

}  // namespace scenes
