// The level selection: ten level buttons in two rows under "Container" (child i plays level i),
// the sound switch and the reset. Every button but the first starts locked; the screen unlocks
// those up to the saved progress when it starts.
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "game/level/click_sound.h"
#include "game/level/level_catalogue.h"
#include "game/screens/level_selection.h"
#include "game/screens/screen_sound.h"
#include "scenes/screens/front_end_music.h"
#include "scenes/screens/screens.h"
#include "scenes/widgets.h"

namespace scenes {

using engine::RectLayout;
using engine::SceneObject;
using glm::vec2;

void BuildLevelSelection(engine::Scene& scene) {
  AddFrontEndMusic(scene);
  AddScreenCamera(scene, false, {0.07f, 0.10f, 0.08f, 1.0f});
  SceneObject& selection_object = scene.Create("LevelSelection");
  auto& selection = selection_object.Add<game::LevelSelection>();
  selection_object.Add<engine::AudioSource>();
  selection.Clicksound = game::ClickSound();
  selection.levellock = {"lock"};

  SceneObject& canvas = AddCanvas(scene);
  AddImage(canvas, "Backdrop", "rect", RectLayout::Stretch(), {0.09f, 0.13f, 0.10f, 1.0f});
  AddTitle(canvas, "Title", "Choose your hunt",
           RectLayout::Anchored({0.5f, 1.0f}, {0, -150}, {900, 90}), 64.0f)
      .portrait_rect = RectLayout::Anchored({0.5f, 1.0f}, {0, -150}, {680, 90});

  // Two rows of five; on a phone held upright, five rows of two.
  SceneObject& container = canvas.AddChild("Container");
  AddGroup(container, RectLayout::Anchored({0.5f, 0.5f}, {0, -40}, {1000, 330})).portrait_rect =
      RectLayout::Anchored({0.5f, 0.5f}, {0, -60}, {440, 860});
  selection.Container = &container;
  selection.totallevel = game::kLevelCount;
  constexpr int kPerRow = 5;
  const vec2 size{160.0f, 140.0f};
  for (int i = 0; i < game::kLevelCount; ++i) {
    const int column = i % kPerRow;
    const int row = i / kPerRow;
    const vec2 at{-2.0f * 200.0f + column * 200.0f, 85.0f - row * 170.0f};
    const RectLayout rect = RectLayout::Anchored({0.5f, 0.5f}, at, size);
    const vec2 upright_at{i % 2 == 0 ? -100.0f : 100.0f, 340.0f - (i / 2) * 170.0f};
    const RectLayout upright = RectLayout::Anchored({0.5f, 0.5f}, upright_at, size);
    const engine::Sprite face{"level_" + std::to_string(i + 1)};
    selection.LevelIcon.push_back(face);

    SceneObject& child = container.AddChild("Level" + std::to_string(i));
    auto& image = child.Add<engine::Image>();
    image.rect = rect;
    image.portrait_rect = upright;
    image.color = kClear;  // the button draws the face
    auto& button = child.Add<engine::Button>();
    button.rect = rect;
    button.portrait_rect = upright;
    button.color = kButtonColour;
    button.label = std::to_string(i + 1);
    button.label_size = 52.0f;
    button.Bind("PlayLevel", i, [&selection, i] { selection.PlayLevel(i); });
    const bool open = i == 0;
    image.sprite = open ? face : selection.levellock;
    button.sprite = image.sprite;
    button.interactable = open;
    AddPopIn(child, open);
  }

  constexpr float kUprightBannerDrop = 70.0f;
  auto& sound_look = canvas.Add<game::SoundSwitchLook>();
  sound_look.on = &AddButton(
      canvas, "SoundOn", "", "sound", RectLayout::Anchored({1.0f, 1.0f}, {-130, -30}, {76, 76}),
      "SoundPlay", [&selection] { selection.SoundPlay(); }, kQuietColour);
  sound_look.off = &AddButton(
      canvas, "SoundOff", "", "mute", RectLayout::Anchored({1.0f, 1.0f}, {-30, -30}, {76, 76}),
      "SoundStop", [&selection] { selection.SoundStop(); }, kQuietColour);
  // Upright, the banner the shop left up spans the middle of the top: the switch stands below
  // its strip.
  for (engine::Button* b : {sound_look.on.get(), sound_look.off.get()}) {
    engine::RectLayout upright = b->rect;
    upright.position.y -= kUprightBannerDrop;
    b->portrait_rect = upright;
  }
  AddButton(
      canvas, "ResetButton", "Reset", "button",
      RectLayout::Anchored({0.0f, 0.0f}, {40, 40}, {200, 70}), "Reset",
      [&selection] { selection.Reset(); }, kQuietColour);
}

}  // namespace scenes
