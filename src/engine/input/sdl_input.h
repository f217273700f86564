// SDL's devices mapped onto the engine's input and the interface's controls.
//
//   keyboard  every key goes to engine::Input by its plain name ("Escape", "T", "Space",
//             "Left", "W", "F11"...; letters and digits by their place on a US keyboard, so
//             WASD works on any layout; Android's back key is "Escape"), remapped by
//             Input::Logical to the names the game reads. Arrows and WASD
//             drive the joystick through Input. Bound keys also press hold buttons or click
//             buttons by their operation names (BindHold, BindClick).
//   mouse     the left button presses what is under it: a button clicks when released over
//             it, a hold button is held until released, the joystick follows the pointer;
//             dragged over free screen space (or with the right button, anywhere) it turns
//             the view (Input::look_drag).
//   touch     the same per finger, several at once (SDL's mouse events made from touches are
//             ignored, so nothing happens twice).
//   gamepad   opened when it is plugged in (SDL_CONTROLLERDEVICEADDED); the left stick feeds
//             the joystick and the right stick turns the view, buttons are keys named "GamepadA",
//             "GamepadB", "GamepadX", "GamepadY", "GamepadLB", "GamepadRB", "GamepadStart",
//             "GamepadBack", "GamepadUp"...; B and Back also count as "Escape", the d-pad as the
//             arrows.
//   focus     on screens without a joystick, the arrows (or d-pad) move a focus between the
//             clickable buttons and Return (or gamepad A) clicks the focused one.
//
// Pointers and keys go through the interface stack (engine/ui/interface_stack.h): a pointer
// reaches the topmost layer that takes it, so a banner or medium rectangle takes the pointers
// that land on it, and while a full-screen ad is up only its close control and the back key
// reach anything. The key bindings and the focus are the canvases' (engine/ui/canvas_layer.h).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/ui/interface_stack.h"
#include "engine/ui/ui_layout.h"

namespace engine {

class Engine;
class Input;
class Button;
class HoldButton;
class Joystick;

class SdlInput {
 public:
  // `interface` is the stack the pointers and keys go through.
  SdlInput(Engine& engine, Input& input, InterfaceStack& interface);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // The window in the units of SDL's mouse events, and its framebuffer in pixels.
  void set_screen(glm::ivec2 window_size, glm::ivec2 drawable_size);

  // While `key` is down, the first usable hold button whose press is one of `press_ops` is
  // held (released with the key).
  void BindHold(const std::string& key, std::vector<std::string> press_ops) {
    interface_.canvases().BindHold(key, std::move(press_ops));
  }
  // When `key` goes down, the first clickable button bound to one of `ops` is clicked.
  void BindClick(const std::string& key, std::vector<std::string> ops) {
    interface_.canvases().BindClick(key, std::move(ops));
  }
  // `from` also counts as the key `to` (gamepad B as Escape).
  void Alias(const std::string& from, const std::string& to) { interface_.Alias(from, to); }

  // Handles one event; returns true when it was an input event this class uses.
  bool Handle(const SDL_Event& event);

  // The window asked to close.
  bool quit_requested() const { return quit_requested_; }
  // Called on F11.
  std::function<void()> on_toggle_fullscreen;

  // The button with the keyboard or gamepad focus, or nullptr.
  Button* focused() const { return interface_.canvases().focused(); }
  size_t controller_count() const { return controllers_.size(); }

  // The names this class gives keys and gamepad buttons.
  static std::string KeyName(const SDL_Keysym& key);
  static const char* GamepadButtonName(int button);

 private:
  struct Capture {
    Ref<Button> button;
    Ref<HoldButton> hold;
    Ref<Joystick> joystick;
    ScreenRect rect;
    bool look = false;  // a drag over free screen space turns the view
    glm::vec2 last{0.0f};
  };
  static constexpr int64_t kMousePointer = -1;
  static constexpr int64_t kMouseLookPointer = -2;  // the right mouse button, anywhere

  glm::vec2 FromWindow(int x, int y) const;
  void PointerDown(int64_t pointer, glm::vec2 at);
  void PointerMove(int64_t pointer, glm::vec2 at);
  void PointerUp(int64_t pointer, glm::vec2 at);
  // A key or gamepad button by its device name, remapped by Input::Logical.
  void DeviceKeyDown(const std::string& physical);
  void DeviceKeyUp(const std::string& physical);
  void KeyDown(const std::string& name);
  void KeyUp(const std::string& name);
  void ReleaseAllKeys();
  void UpdateGamepadAxes();
  void LayOut();

  [[maybe_unused]] Engine&
      engine_;  // held for the engine's services; unused since input routing moved
  Input& input_;
  InterfaceStack& interface_;
  glm::ivec2 window_size_{1280, 720};
  glm::ivec2 drawable_size_{1280, 720};
  bool quit_requested_ = false;

  std::map<int64_t, Capture> captures_;
  std::set<std::string> held_keys_;
  std::map<std::string, std::string> physical_to_logical_;  // device keys held, as pressed

  std::map<int32_t, SDL_GameController*> controllers_;  // by joystick instance id
  glm::vec2 stick_{0.0f};
  glm::vec2 right_stick_{0.0f};  // the gamepad's right stick: turns the view
};

}  // namespace engine
