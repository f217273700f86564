/*
 * Holds the fixed tables that tie actions to control operations, keys and gamepad buttons, along
 * with the lookups over them. The tables are constant data with static lifetime, so the spans and
 * pointers handed out stay valid for the whole run. Position carries meaning in two places: an
 * action's enum value picks its row, and a stored binding is an index into a list of bindable
 * names.
 */
#include "game/settings/action_table.h"

#include <algorithm>

namespace game {

namespace {

using namespace std::string_view_literals;

// The action table's spans only point at these arrays and do not own them, so the arrays must live
// as long as the table.
constexpr std::string_view kAttackOps[] = {"Start_Attack"};
// On land the walk button, in water the swim button: one key for both.
constexpr std::string_view kWalkOps[] = {"Start_Walk", "Start_SwimWalk"};
constexpr std::string_view kCreepOps[] = {"Start_Creeping"};
constexpr std::string_view kEatHoldOps[] = {"Start_Eating"};
constexpr std::string_view kEatClickOps[] = {"Eating"};
constexpr std::string_view kPauseOps[] = {"PauseManu"};
constexpr std::string_view kCameraOps[] = {"DinoCamera"};

constexpr std::span<const std::string_view> Ops(std::span<const std::string_view> ops) {
  return ops;
}
// A search in this empty span finds nothing, so a row that uses it is never matched through that
// column.
constexpr std::span<const std::string_view> kNoOps{};

// clang-format off
constexpr ActionEntry kActions[] = {
    {PlayerAction::kMoveForward, "forward",    "Move forward", "",                  kNoOps,             kNoOps,              "W",      ""},
    {PlayerAction::kMoveBack,    "back_move",  "Move back",    "",                  kNoOps,             kNoOps,              "S",      ""},
    {PlayerAction::kMoveLeft,    "left",       "Move left",    "",                  kNoOps,             kNoOps,              "A",      ""},
    {PlayerAction::kMoveRight,   "right",      "Move right",   "",                  kNoOps,             kNoOps,              "D",      ""},
    {PlayerAction::kAttack,      "attack",     "Attack",       "button_attack",     Ops(kAttackOps),    kNoOps,              "J",      "GamepadX"},
    {PlayerAction::kWalk,        "walk",       "Walk / swim",  "button_walk",       Ops(kWalkOps),      kNoOps,              "K",      "GamepadRB"},
    {PlayerAction::kCreep,       "creep",      "Creep",        "button_creep",      Ops(kCreepOps),     kNoOps,              "C",      "GamepadLB"},
    {PlayerAction::kEat,         "eat",        "Eat",          "button_eat",        Ops(kEatHoldOps),   Ops(kEatClickOps),   "L",      "GamepadY"},
    {PlayerAction::kPause,       "pause",      "Pause",        "button_pause",      kNoOps,             Ops(kPauseOps),      "P",      "GamepadStart"},
    {PlayerAction::kCamera,      "camera",     "Camera",       "button_camera",     kNoOps,             Ops(kCameraOps),     "V",      "GamepadRightStick"},
    {PlayerAction::kScreenshot,  "screenshot", "Screenshot",   "",                  kNoOps,             kNoOps,              "T",      "GamepadLeftStick"},
    {PlayerAction::kBack,        "back",       "Back",         "",                  kNoOps,             kNoOps,              "Escape", "GamepadB"},
};
// clang-format on
static_assert(std::size(kActions) == kPlayerActionCount);

// None of these names appears in kKeys or kPadButtons; keep it so when adding one, or a fixed key
// would be listed as bindable.
constexpr std::string_view kReserved[] = {
    "Left", "Right",    "Up",        "Down",        "Return",      "KeypadEnter",  "Space",
    "F11",  "GamepadA", "GamepadUp", "GamepadDown", "GamepadLeft", "GamepadRight", "GamepadGuide"};

// Append only: a stored binding is an index into these.
constexpr std::string_view kKeys[] = {
    "A",          "B",        "C",         "D",         "E",          "F",           "G",
    "H",          "I",        "J",         "K",         "L",          "M",           "N",
    "O",          "P",        "Q",         "R",         "S",          "T",           "U",
    "V",          "W",        "X",         "Y",         "Z",          "1",           "2",
    "3",          "4",        "5",         "6",         "7",          "8",           "9",
    "0",          "Escape",   "Tab",       "Backspace", "Left Shift", "Right Shift", "Left Ctrl",
    "Right Ctrl", "Left Alt", "Right Alt", "F1",        "F2",         "F3",          "F4",
    "F5",         "F6",       "F7",        "F8",        "F9",         "F10",         "F12"};
// Indexed separately from kKeys: index 0 is A there and GamepadB here, so a stored number means
// nothing without its device.
constexpr std::string_view kPadButtons[] = {"GamepadB",    "GamepadX",         "GamepadY",
                                            "GamepadLB",   "GamepadRB",        "GamepadStart",
                                            "GamepadBack", "GamepadLeftStick", "GamepadRightStick"};

}  // namespace

std::span<const ActionEntry> PlayerActions() {
  return kActions;
}

const ActionEntry& Action(PlayerAction action) {
  // Rows must stand in enum order: kAttack is 4 and picks the fifth row. The static_assert checks
  // only the number of rows, not their order.
  return kActions[static_cast<size_t>(action)];
}

const ActionEntry* ActionForOperation(std::string_view op) {
  // Start_SwimWalk finds the walk row among its hold operations, and Eating finds the eat row
  // among its click operations. No operation stands in two rows, so the search order does not
  // affect the result.
  for (const ActionEntry& a : kActions) {
    if (std::find(a.hold_ops.begin(), a.hold_ops.end(), op) != a.hold_ops.end()) return &a;
    if (std::find(a.click_ops.begin(), a.click_ops.end(), op) != a.click_ops.end()) return &a;
  }
  return nullptr;
}

bool IsReservedKey(std::string_view key) {
  // Compares whole names, so Left is reserved while Left Shift is not.
  return std::find(std::begin(kReserved), std::end(kReserved), key) != std::end(kReserved);
}

std::span<const std::string_view> BindableKeys() {
  return kKeys;
}
std::span<const std::string_view> BindablePadButtons() {
  return kPadButtons;
}

bool IsPadButton(std::string_view key) {
  // A prefix test, so it also holds for reserved buttons such as GamepadA.
  return key.starts_with("Gamepad");
}

std::string KeyCaption(std::string_view key) {
  if (key.empty()) return "-";
  if (key == "Escape") return "Esc";
  if (key == "Backspace") return "Bksp";
  // The trailing space keeps the arrow keys Left and Right out of this branch. Left Shift is cut
  // after its space and becomes LShift; Right Ctrl becomes RCtrl.
  if (key.starts_with("Left ") || key.starts_with("Right ")) {
    const std::string_view rest = key.substr(key.find(' ') + 1);
    return std::string(key.starts_with("Left ") ? "L" : "R") + std::string(rest);
  }
  if (IsPadButton(key)) {
    // GamepadLeftStick loses its prefix, turns into L3 and is returned as Pad L3; GamepadStart
    // gives Pad Start.
    std::string_view button = key.substr("Gamepad"sv.size());
    if (button == "LeftStick") button = "L3";
    if (button == "RightStick") button = "R3";
    return "Pad " + std::string(button);
  }
  return std::string(key);
}

}  // namespace game
