/*
 * Drives the settings panel from its buttons and the keyboard. Button operations edit the working
 * copy settings_ and hand it to Changed(), which saves it, applies it to audio and input, and
 * redraws. The copy is read again from the store each time the panel opens. While a remapping row
 * waits, OnFrame takes the frame's presses for that row before the back key can leave a page.
 * OpenIn lets other code ask whether a panel still owns the back key.
 */
#include "game/screens/settings_menu.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/screens/screen_sound.h"
#include "game/settings/controls_card.h"
#include "game/settings/key_labels.h"

namespace game {

namespace {

const engine::Color kChosen{0.93f, 0.62f, 0.16f, 1.0f};
const engine::Color kNotChosen{0.30f, 0.36f, 0.42f, 1.0f};

// Exactly one button is highlighted when `chosen` is within the span; an index past its end leaves
// them all in the unchosen colour. Empty references are skipped but still count as positions.
void Choose(const std::span<const engine::Ref<engine::Button>> buttons, size_t chosen) {
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i]) buttons[i]->color = i == chosen ? kChosen : kNotChosen;
  }
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

}  // namespace

void ApplySettings(engine::Engine& engine, const GameSettings& settings) {
  if (engine::Audio* audio = engine.services().audio) {
    audio->set_master_volume(settings.master_gain());
    audio->set_bus_volume(engine::AudioBus::kMusic, settings.music_gain());
    audio->set_bus_volume(engine::AudioBus::kEffects, settings.effects_gain());
  }
  if (engine::Input* input = engine.services().input) input->set_key_map(settings.keys.KeyMap());
}

bool SettingsMenu::OpenIn(engine::Scene& scene) {
  for (SettingsMenu* menu : scene.FindAll<SettingsMenu>()) {
    if (menu->Settings && menu->Settings->active_in_hierarchy()) return true;
    // closed_frame_ starts at 0, so without ever_closed_ a menu that was never closed would count
    // as just closed in a frame numbered 0.
    if (menu->ever_closed_ && menu->closed_frame_ == menu->engine().clock().frame()) return true;
  }
  return false;
}

void SettingsMenu::OnStarted() {
  settings_ = GameSettings::Current(engine());
  Refresh();
}

void SettingsMenu::OnFrame() {
  if (!Settings || !Settings->active_in_hierarchy()) return;
  // F11 changes the display without this screen: it shows what the window is.
  if (const bool stored = GameSettings::Current(engine()).fullscreen;
      stored != settings_.fullscreen) {
    // Changed() saves the whole copy, so a stale value left here would overwrite the stored
    // display mode at the next volume or key change.
    settings_.fullscreen = stored;
    Refresh();
  }
  engine::Input* input = engine().services().input;
  if (input == nullptr) return;
  if (waiting_) {
    // The back key cancels the waiting row and is never taken as its new key: a player who
    // changed their mind would otherwise lose the way back out of the settings.
    bool back = input->KeyPressed("Escape");
    for (const std::string& key : input->physical_presses()) {
      back = back || key == "Escape" || key == "GamepadB" || key == "GamepadBack" ||
             input->Logical(key) == "Escape";
    }
    if (back) {
      waiting_.reset();
      Refresh();
      // Returning here keeps the press that cancelled the wait from also reaching the Escape check
      // below, which would leave the page.
      return;
    }
    for (const std::string& key : input->physical_presses()) {
      // A row waits for one kind of device: a key row ignores gamepad buttons and a gamepad row
      // ignores keys.
      if (IsPadButton(key) != waiting_->pad) continue;
      // Assign refuses reserved and unbindable keys. The row then goes on waiting, and another
      // press of the same frame may still be taken.
      if (settings_.keys.Assign(PlayerActions()[static_cast<size_t>(waiting_->index)].action,
                                key)) {
        // Cleared before Changed(), whose Refresh would otherwise still draw the row as waiting.
        waiting_.reset();
        Changed();
        return;
      }
    }
    return;  // the key pressed for the binding does nothing else
  }
  if (input->KeyPressed("Escape")) {
    // The back key goes up one level at a time: from the keys page to the main page, and from
    // there out of the panel.
    if (KeysPage && KeysPage->active_self()) {
      HideKeys();
    } else {
      CloseSettings();
    }
  }
}

void SettingsMenu::Click() {
  PlayClickSound(*this, Clicksound);
}

void SettingsMenu::OpenSettings() {
  Click();
  // OnFrame does not follow the store while the panel is closed, so the copy may be out of date by
  // now.
  settings_ = GameSettings::Current(engine());
  waiting_.reset();
  if (Settings) Settings->SetActive(true);
  if (KeysPage) KeysPage->SetActive(false);
  if (MainPage) MainPage->SetActive(true);
  Refresh();
}

void SettingsMenu::CloseSettings() {
  Click();
  waiting_.reset();
  if (Settings) Settings->SetActive(false);
  ever_closed_ = true;
  // OpenIn compares this with the current frame, so the menu still counts as open until the frame
  // ends.
  closed_frame_ = engine().clock().frame();
}

void SettingsMenu::StepVolume(int GameSettings::*volume, int step) {
  Click();
  // The member pointer selects which volume to change. With a step of 10, 70 becomes 80, while 95
  // stops at 100 and 5 stepped down stops at 0.
  settings_.*volume = std::clamp(settings_.*volume + step, 0, 100);
  Changed();
}

void SettingsMenu::SetQuality(int level) {
  Click();
  settings_.quality = engine::QualityFromStored(level);
  Changed();
}

void SettingsMenu::SetFullscreen(int on) {
  Click();
  settings_.fullscreen = on != 0;
  Changed();
}

void SettingsMenu::SetLeftHanded(int on) {
  Click();
  settings_.left_handed = on != 0;
  Changed();
}

void SettingsMenu::ShowKeys() {
  Click();
  waiting_.reset();
  if (MainPage) MainPage->SetActive(false);
  if (KeysPage) KeysPage->SetActive(true);
  Refresh();
}

void SettingsMenu::HideKeys() {
  Click();
  waiting_.reset();
  if (KeysPage) KeysPage->SetActive(false);
  if (MainPage) MainPage->SetActive(true);
  Refresh();
}

void SettingsMenu::RemapKey(int index) {
  Click();
  // A bad index leaves a row that is already waiting as it was.
  if (index < 0 || index >= static_cast<int>(kPlayerActionCount)) return;
  // Worked out before the reset below, which erases what it compares. Pressing the waiting row
  // again ends the wait; pressing the key button of a row waiting for a gamepad button switches
  // the wait to the key.
  const bool same = waiting_ && waiting_->index == index && !waiting_->pad;
  waiting_.reset();
  if (!same) waiting_ = Waiting{index, false};
  Refresh();
}

void SettingsMenu::RemapPad(int index) {
  Click();
  if (index < 0 || index >= static_cast<int>(kPlayerActionCount)) return;
  if (PlayerActions()[static_cast<size_t>(index)].pad.empty()) return;  // the stick moves
  const bool same = waiting_ && waiting_->index == index && waiting_->pad;
  waiting_.reset();
  if (!same) waiting_ = Waiting{index, true};
  Refresh();
}

void SettingsMenu::ResetSettings() {
  Click();
  GameSettings defaults;
  // The window's place and whether the controls card was seen are not choices on this screen.
  defaults.window_size = settings_.window_size;
  defaults.window_position = settings_.window_position;
  defaults.controls_seen = settings_.controls_seen;
  // Everything not carried over above returns to its default, including the display mode and all
  // key and gamepad bindings.
  settings_ = defaults;
  waiting_.reset();
  Changed();
}

// Saving comes first because RefreshKeyLabels reads the bindings back from the store, not from
// settings_; in another order the on-screen buttons would show the old keys.
void SettingsMenu::Changed() {
  if (engine::PreferenceStore* prefs = engine().services().prefs) settings_.Save(*prefs);
  ApplySettings(engine(), settings_);
  RefreshKeyLabels(scene());
  Refresh();
}

void SettingsMenu::Refresh() {
  SetText(MasterText, std::to_string(settings_.master_volume));
  SetText(MusicText, std::to_string(settings_.music_volume));
  SetText(EffectsText, std::to_string(settings_.effects_volume));
  const engine::Input* input = engine().services().input;
  SetText(ControlsCard,
          ControlsCardText(settings_.keys, input != nullptr && input->touch_device()));
  // The quality's numeric value doubles as the button's position, so the buttons must stay in the
  // order low, medium, high.
  Choose(QualityButtons, static_cast<size_t>(settings_.quality));
  Choose(DisplayButtons, settings_.fullscreen ? 1 : 0);
  Choose(HandButtons, settings_.left_handed ? 1 : 0);
  const auto actions = PlayerActions();
  for (size_t i = 0; i < actions.size(); ++i) {
    const bool key_waits = waiting_ && waiting_->index == static_cast<int>(i) && !waiting_->pad;
    const bool pad_waits = waiting_ && waiting_->index == static_cast<int>(i) && waiting_->pad;
    // Row i belongs to entry i of the action table, the same index RemapKey and RemapPad receive.
    // The binding itself is looked up by the entry's action.
    if (KeyButtons[i]) {
      KeyButtons[i]->label =
          key_waits ? "Press a key" : KeyCaption(settings_.keys.key(actions[i].action));
      KeyButtons[i]->color = key_waits ? kChosen : kNotChosen;
    }
    if (PadButtons[i]) {
      const std::string& pad = settings_.keys.pad(actions[i].action);
      PadButtons[i]->label = pad_waits     ? "Press a button"
                             : pad.empty() ? "Left stick"
                                           : KeyCaption(pad);
      PadButtons[i]->color = pad_waits ? kChosen : kNotChosen;
    }
  }
}

}  // namespace game
