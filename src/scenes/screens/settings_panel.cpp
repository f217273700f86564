/*
 * Builds the settings panel under a canvas and wires it to a game::SettingsMenu. The controller is
 * made first, because the two page builders bind its methods to their buttons and store in it the
 * texts, buttons and card they create. Small helpers turn one row description into placed
 * controls, so the page builders mostly hold positions and operation names. The panel, main page
 * and keys page are handed to the controller last, with the keys page and the whole panel switched
 * off.
 */
#include "scenes/screens/settings_panel.h"

#include <string>

#include "engine/core/scene_object.h"
#include "game/level/click_sound.h"
#include "game/screens/settings_menu.h"
#include "scenes/widgets.h"

namespace scenes {

using engine::RectLayout;
using engine::SceneObject;
using glm::vec2;

namespace {

using Menu = game::SettingsMenu;

// Every row is at most 680 reference pixels wide, centred, so one layout serves a screen held
// sideways and one held upright (720 wide).
constexpr float kLabelLeft = -340.0f;
// Left edge of a row's controls. Labels run from -340 to -80, which leaves a gap of 20 before it.
constexpr float kControlsLeft = -60.0f;
constexpr float kRowHeight = 58.0f;

// Places by the centre, as an offset from the middle of the parent, so an edge lies half the size
// away from `centre`.
RectLayout At(vec2 centre, vec2 size) {
  return RectLayout::Anchored({0.5f, 0.5f}, centre, size);
}

// `op` may point into a temporary string: AddButton takes it as a std::string, so the characters
// are copied before the caller's expression ends.
engine::Button& Small(SceneObject& parent, const std::string& name, const std::string& label,
                      vec2 centre, vec2 size, const char* op, std::function<void()> action) {
  engine::Button& b = AddButton(parent, name, label, "button", At(centre, size), op,
                                std::move(action), kQuietColour);
  b.label_size = 26.0f;
  return b;
}

void RowLabel(SceneObject& page, const std::string& name, const std::string& label, float y) {
  // Adding 130, half the label's width of 260, puts its left edge exactly on kLabelLeft.
  engine::Text& t =
      AddText(page, name + "Label", label, At({kLabelLeft + 130.0f, y}, {260, kRowHeight}), 30.0f);
  t.align = engine::Text::Align::kStart;
}

// The member pointers let one function serve all three volumes: `down` and `up` are the steps to
// call and `value` is the controller field that receives the number's text. The buttons keep a
// reference to `menu`, so it must outlive them.
void VolumeRow(SceneObject& page, Menu& menu, const std::string& name, const std::string& label,
               float y, void (Menu::*down)(), void (Menu::*up)(),
               engine::Ref<engine::Text> Menu::*value) {
  RowLabel(page, name, label, y);
  const vec2 key{80.0f, kRowHeight};
  Small(page, name + "Down", "-", {kControlsLeft + 40.0f, y}, key, (name + "Down").c_str(),
        [&menu, down] { (menu.*down)(); });
  // The text starts empty; only its reference is stored here. It spans 40 to 190, between the
  // minus key ending at 20 and the plus key starting at 210.
  menu.*value =
      &AddText(page, name + "Value", "", At({kControlsLeft + 175.0f, y}, {150, 58}), 34.0f);
  Small(page, name + "Up", "+", {kControlsLeft + 310.0f, y}, key, (name + "Up").c_str(),
        [&menu, up] { (menu.*up)(); });
}

// Rows are 65 apart and 58 high, leaving gaps of 7, from 205 down to -120.
void BuildMainPage(SceneObject& page, Menu& menu) {
  VolumeRow(page, menu, "MasterVolume", "Master volume", 205.0f, &Menu::MasterVolumeDown,
            &Menu::MasterVolumeUp, &Menu::MasterText);
  VolumeRow(page, menu, "MusicVolume", "Music", 140.0f, &Menu::MusicVolumeDown,
            &Menu::MusicVolumeUp, &Menu::MusicText);
  VolumeRow(page, menu, "EffectsVolume", "Effects", 75.0f, &Menu::EffectsVolumeDown,
            &Menu::EffectsVolumeUp, &Menu::EffectsText);

  RowLabel(page, "Quality", "Graphics", 10.0f);
  const char* levels[] = {"Low", "Medium", "High"};
  for (int i = 0; i < 3; ++i) {
    menu.QualityButtons[static_cast<size_t>(i)] =
        &Small(page, std::string("Quality") + levels[i], levels[i],
               {kControlsLeft + 62.0f + i * 135.0f, 10.0f}, {125, kRowHeight}, "SetQuality", {});
    // All three buttons share one operation name, so the index tells them apart: "High" is bound
    // with 2 and calls SetQuality(2). `i` is captured by value because the loop goes on changing
    // it.
    menu.QualityButtons[static_cast<size_t>(i)]->Bind("SetQuality", i,
                                                      [&menu, i] { menu.SetQuality(i); });
  }
  struct Pair {
    const char* name;
    const char* label;
    const char* op;
    const char* choices[2];
    void (Menu::*set)(int);
    std::array<engine::Ref<engine::Button>, 2> Menu::*buttons;
    float y;
  };
  // The order of `choices` matters: its index is the argument given to `set`, so "Windowed" calls
  // SetFullscreen(0) and "Fullscreen" calls SetFullscreen(1).
  const Pair pairs[] = {
      {"Display",
       "Display",
       "SetFullscreen",
       {"Windowed", "Fullscreen"},
       &Menu::SetFullscreen,
       &Menu::DisplayButtons,
       -55.0f},
      {"Hand",
       "Layout",
       "SetLeftHanded",
       {"Right-handed", "Left-handed"},
       &Menu::SetLeftHanded,
       &Menu::HandButtons,
       -120.0f},
  };
  for (const Pair& p : pairs) {
    RowLabel(page, p.name, p.label, p.y);
    for (int i = 0; i < 2; ++i) {
      // Copied out of the table because the button's action outlives `pairs`, which is local to
      // this function.
      auto set = p.set;
      engine::Button& b =
          Small(page, std::string(p.name) + p.choices[i], p.choices[i],
                {kControlsLeft + 97.0f + i * 205.0f, p.y}, {195, kRowHeight}, p.op, {});
      b.Bind(p.op, i, [&menu, set, i] { (menu.*set)(i); });
      (menu.*p.buttons)[static_cast<size_t>(i)] = &b;
    }
  }
  // The controls card: the current keys at a glance.
  menu.ControlsCard = &AddText(page, "ControlsCard", "", At({0.0f, -188.0f}, {1100, 60}), 23.0f);
  // Upright the card is narrower but taller, 90 instead of 60, and ends at -280, above the
  // buttons' top edge at -325.
  menu.ControlsCard->portrait_rect = At({0.0f, -235.0f}, {660, 90});

  // Held upright there is room: the card and the buttons stand further down.
  const vec2 wide{200.0f, 70.0f};
  const float bottom = -265.0f;
  const float upright_bottom = -360.0f;
  Small(page, "KeysButton", "Keys", {-220.0f, bottom}, wide, "ShowKeys", [&menu] {
    menu.ShowKeys();
  }).portrait_rect = At({-220.0f, upright_bottom}, wide);
  Small(page, "ResetSettingsButton", "Defaults", {0.0f, bottom}, wide, "ResetSettings", [&menu] {
    menu.ResetSettings();
  }).portrait_rect = At({0.0f, upright_bottom}, wide);
  // Uses AddButton directly to keep its default colour, which sets Back apart from the two quiet
  // buttons.
  engine::Button& back =
      AddButton(page, "SettingsBack", "Back", "button", At({220.0f, bottom}, wide), "CloseSettings",
                [&menu] { menu.CloseSettings(); });
  back.label_size = 30.0f;
  back.portrait_rect = At({220.0f, upright_bottom}, wide);
}

void BuildKeysPage(SceneObject& page, Menu& menu) {
  const auto actions = game::PlayerActions();
  for (size_t i = 0; i < actions.size(); ++i) {
    const game::ActionEntry& a = actions[i];
    // The position in PlayerActions() is also the remap argument and the slot in KeyButtons and
    // PadButtons, so all of them must keep the same order.
    const int index = static_cast<int>(i);
    // Two columns of six held sideways, one of twelve held upright.
    const float column = i < 6 ? -300.0f : 300.0f;
    // Action 7 stands in the right column at 200 - 68 = 132, or upright at 440 - 462 = -22. A
    // thirteenth action would land on the seventh sideways.
    const float y = 200.0f - static_cast<float>(i % 6) * 68.0f;
    const float upright_y = 440.0f - static_cast<float>(i) * 66.0f;
    auto place = [&](engine::UiElement& e, float x, float w) {
      e.rect = At({column + x, y}, {w, kRowHeight});
      e.portrait_rect = At({x, upright_y}, {w, kRowHeight});
    };
    const std::string id(a.id);
    engine::Text& label = AddText(page, "KeyLabel_" + id, std::string(a.label), At({}, {}), 26.0f);
    label.align = engine::Text::Align::kStart;
    place(label, -170.0f, 200.0f);
    // Created with an empty rectangle and action; Bind and place supply the real ones.
    engine::Button& key = Small(page, "Key_" + id, "", {}, {}, "RemapKey", {});
    key.Bind("RemapKey", index, [&menu, index] { menu.RemapKey(index); });
    place(key, 20.0f, 160.0f);
    engine::Button& pad = Small(page, "Pad_" + id, "", {}, {}, "RemapPad", {});
    pad.Bind("RemapPad", index, [&menu, index] { menu.RemapPad(index); });
    place(pad, 195.0f, 170.0f);
    // An action with no pad entry keeps its button, but it can't be pressed.
    pad.interactable = !a.pad.empty();
    menu.KeyButtons[i] = &key;
    menu.PadButtons[i] = &pad;
  }
  AddText(page, "KeysHint", "Press a key or button, then the new one. A key in use is swapped.",
          At({0.0f, -215.0f}, {1100, 40}), 23.0f)
      .portrait_rect = At({0.0f, -370.0f}, {660, 70});
  AddButton(page, "KeysBack", "Back", "button", At({0.0f, -275.0f}, {200, 70}), "HideKeys",
            [&menu] { menu.HideKeys(); })
      .portrait_rect = At({0.0f, -460.0f}, {200, 70});
}

}  // namespace

game::SettingsMenu& AddSettingsPanel(SceneObject& canvas) {
  // The controller's object stands beside the panel, not inside it, so switching the panel off
  // doesn't switch off the controller's object.
  SceneObject& menu_object = canvas.AddChild("SettingsMenu");
  auto& menu = menu_object.Add<game::SettingsMenu>();
  menu.Clicksound = game::ClickSound();

  SceneObject& panel = canvas.AddChild("Settings");
  auto& backdrop = panel.Add<engine::Image>();
  backdrop.sprite = {"panel"};
  backdrop.rect = RectLayout::Stretch(16.0f);
  backdrop.color = {0.06f, 0.08f, 0.09f, 1.0f};
  // The margin must equal the backdrop's inset: the shield stretches back out by 16 to cover the
  // whole canvas and catch presses beside the panel.
  AddInputShield(panel, 16.0f);
  // Top left: the level's banner ad takes the top centre.
  engine::Text& title = AddTitle(panel, "SettingsTitle", "Settings",
                                 RectLayout::Anchored({0.0f, 1.0f}, {40, -30}, {280, 60}), 44.0f);
  title.align = engine::Text::Align::kStart;
  SceneObject& main = panel.AddChild("SettingsMain");
  AddGroup(main, RectLayout::Stretch());
  BuildMainPage(main, menu);
  SceneObject& keys = panel.AddChild("SettingsKeys");
  AddGroup(keys, RectLayout::Stretch());
  BuildKeysPage(keys, menu);
  // Only this page is switched off by itself, so activating the panel brings up the main page.
  keys.SetActive(false);
  panel.SetActive(false);

  menu.Settings = &panel;
  menu.MainPage = &main;
  menu.KeysPage = &keys;
  return menu;
}

}  // namespace scenes
