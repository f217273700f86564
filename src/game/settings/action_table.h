// The player's actions in one table: what each does (the operations of the on-screen controls
// it presses), its icon and label, and its default key and gamepad button. The level scene, the
// test scenes, the input bindings, the on-screen key labels, the remapping screen and the
// controls card all read it, so a label always names the key that works.
//
// The game reads an action by its default key's name ("J", "Escape", "T", "W"...); a key the
// player has remapped is translated to that name by the input (see KeyBindings), so nothing
// that reads keys has to know about remapping.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace game {

enum class PlayerAction {
  kMoveForward,
  kMoveBack,
  kMoveLeft,
  kMoveRight,
  kAttack,
  kWalk,
  kCreep,
  kEat,
  kPause,
  kCamera,
  kScreenshot,
  kBack,
};
inline constexpr size_t kPlayerActionCount = 12;

struct ActionEntry {
  PlayerAction action;
  std::string_view id;     // its part of the settings keys: "settings.key.<id>"
  std::string_view label;  // what the remapping screen and the controls card call it
  std::string_view icon;   // sprite of its on-screen control; empty when it has none
  // Held while its key is: the first usable hold button pressing one of these.
  std::span<const std::string_view> hold_ops;
  // Clicked when its key goes down: the first clickable button bound to one of these.
  std::span<const std::string_view> click_ops;
  std::string_view key;  // default key (the name the game reads)
  std::string_view pad;  // default gamepad button; empty: the left stick (move)
};

// Every action, in the order the remapping screen lists them.
std::span<const ActionEntry> PlayerActions();
const ActionEntry& Action(PlayerAction action);
// The action whose control is bound to `op` (a hold button's press or a button's operation);
// nullptr when none is.
const ActionEntry* ActionForOperation(std::string_view op);

// Keys that keep their fixed meaning and are never taken by remapping: the arrows and Return
// (menus), Space and gamepad A (jump, and A presses the focused button), the d-pad (menus) and
// F11 (fullscreen).
bool IsReservedKey(std::string_view key);
// Keys and gamepad buttons a player may bind, in a fixed order: a stored binding is its index
// here, so the list only ever grows at its end.
std::span<const std::string_view> BindableKeys();
std::span<const std::string_view> BindablePadButtons();
bool IsPadButton(std::string_view key);
// A key's name as players read it on a label: "J", "Esc", "Shift", "Pad X", "Pad Start".
std::string KeyCaption(std::string_view key);

}  // namespace game
