/*
 * Translates SDL events into key names, pointer actions and stick values for the interface stack
 * and Input. Handle is the entry point. Device keys pass through DeviceKeyDown, which remaps the
 * name, to KeyDown, which offers it to the interface and queues the names that come back. Pointers
 * are tracked by id in captures_: PointerDown records what was hit, PointerMove acts on that
 * record and PointerUp removes it. Pointer positions are scaled by the sizes given to set_screen,
 * so those must follow the window.
 */
#include "engine/input/sdl_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"

namespace engine {

namespace {

constexpr float kStickDeadZone = 0.18f;

}  // namespace

SdlInput::SdlInput(Engine& engine, Input& input, InterfaceStack& interface)
    : engine_(engine), input_(input), interface_(interface) {
  input_.set_touch_device(SDL_GetNumTouchDevices() > 0);
}

SdlInput::~SdlInput() {
  // The map owns the opened handles; those not closed on removal are closed here.
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

void SdlInput::set_screen(glm::ivec2 window_size, glm::ivec2 drawable_size) {
  // Sizes are kept at 1 or more because FromWindow divides by the window size.
  window_size_ = glm::max(window_size, glm::ivec2(1));
  drawable_size_ = glm::max(drawable_size, glm::ivec2(1));
}

std::string SdlInput::KeyName(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return "Escape";
    case SDLK_SPACE:
      return "Space";
    case SDLK_RETURN:
      return "Return";
    case SDLK_KP_ENTER:
      return "KeypadEnter";
    case SDLK_LEFT:
      return "Left";
    case SDLK_RIGHT:
      return "Right";
    case SDLK_UP:
      return "Up";
    case SDLK_DOWN:
      return "Down";
    default:
      break;
  }
  // Letters and digits are named by position, not by what the layout prints on them: the AZERTY
  // key marked Z sits where W is and gives "W". The digit range runs from 1 to 0 because SDL
  // numbers the 0 key after 9.
  if ((key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) ||
      (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_0)) {
    return SDL_GetScancodeName(key.scancode);
  }
  const char* name = SDL_GetKeyName(key.sym);
  if (name != nullptr && *name != '\0') return name;
  // The key code keeps keys that SDL has no name for apart from each other.
  return "Key" + std::to_string(static_cast<int>(key.sym));
}

const char* SdlInput::GamepadButtonName(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return "GamepadA";
    case SDL_CONTROLLER_BUTTON_B:
      return "GamepadB";
    case SDL_CONTROLLER_BUTTON_X:
      return "GamepadX";
    case SDL_CONTROLLER_BUTTON_Y:
      return "GamepadY";
    case SDL_CONTROLLER_BUTTON_BACK:
      return "GamepadBack";
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return "GamepadGuide";
    case SDL_CONTROLLER_BUTTON_START:
      return "GamepadStart";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return "GamepadLeftStick";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return "GamepadRightStick";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return "GamepadLB";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return "GamepadRB";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return "GamepadUp";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return "GamepadDown";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return "GamepadLeft";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return "GamepadRight";
    default:
      return "GamepadOther";
  }
}

glm::vec2 SdlInput::FromWindow(int x, int y) const {
  // Scales window units to pixels and flips y to point up. With a 1280x720 window and a 2560x1440
  // framebuffer k is 2, so a click at (100, 50) becomes (200, 1340).
  const glm::vec2 k = glm::vec2(drawable_size_) / glm::vec2(window_size_);
  return {static_cast<float>(x) * k.x,
          static_cast<float>(drawable_size_.y) - static_cast<float>(y) * k.y};
}

void SdlInput::LayOut() {
  interface_.LayOut(drawable_size_);
}

bool SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_requested_ = true;
      return true;
    case SDL_KEYDOWN: {
      // Auto-repeat is swallowed here, so holding a key counts as one press until its key-up.
      if (e.key.repeat != 0) return true;
      const std::string name = KeyName(e.key.keysym);
      // Caught before DeviceKeyDown, so F11 is neither remapped nor queued. Its key-up finds no
      // entry in physical_to_logical_ and does nothing.
      if (name == "F11") {
        if (on_toggle_fullscreen) on_toggle_fullscreen();
        return true;
      }
      DeviceKeyDown(name);
      return true;
    }
    case SDL_KEYUP:
      DeviceKeyUp(KeyName(e.key.keysym));
      return true;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;
      if (e.button.button == SDL_BUTTON_RIGHT) {
        // No view drag starts while a layer is taking all input. The right button has a pointer id
        // of its own, so it can turn the view while the left button holds a control.
        if (interface_.TakingAllInput() != nullptr) return true;
        Capture look;
        look.look = true;
        look.last = FromWindow(e.button.x, e.button.y);
        captures_[kMouseLookPointer] = look;
        return true;
      }
      if (e.button.button != SDL_BUTTON_LEFT) return false;
      PointerDown(kMousePointer, FromWindow(e.button.x, e.button.y));
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      // Both mouse pointers get the motion; PointerMove ignores one that has no capture.
      PointerMove(kMousePointer, FromWindow(e.motion.x, e.motion.y));
      PointerMove(kMouseLookPointer, FromWindow(e.motion.x, e.motion.y));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;
      if (e.button.button == SDL_BUTTON_RIGHT) {
        captures_.erase(kMouseLookPointer);
        return true;
      }
      if (e.button.button != SDL_BUTTON_LEFT) return false;
      PointerUp(kMousePointer, FromWindow(e.button.x, e.button.y));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      input_.set_touch_device(true);
      // Finger positions are shares of the window, y down.
      const glm::vec2 at(e.tfinger.x * drawable_size_.x, (1.0f - e.tfinger.y) * drawable_size_.y);
      // The ids -1 and -2 belong to the mouse pointers, so a negative finger id is turned
      // positive: -1 becomes 2.
      const int64_t id = e.tfinger.fingerId >= 0 ? e.tfinger.fingerId : -e.tfinger.fingerId + 1;
      if (e.type == SDL_FINGERDOWN) PointerDown(id, at);
      if (e.type == SDL_FINGERMOTION) PointerMove(id, at);
      if (e.type == SDL_FINGERUP) PointerUp(id, at);
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      // In this event `which` is a device index, while the removal event carries an instance id.
      // The map is therefore keyed by the instance id read from the opened controller.
      SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
      if (c != nullptr) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        if (controllers_.count(id) != 0) {
          SDL_GameControllerClose(c);  // already open (the event can come twice)
        } else {
          controllers_[id] = c;
        }
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = controllers_.find(e.cdevice.which);
      if (it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
      }
      // All pads share one pair of sticks and one set of button names, so these are reset when the
      // last pad has gone. Without it a stick or button held at unplugging would stay on.
      if (controllers_.empty()) {
        stick_ = {0.0f, 0.0f};
        right_stick_ = {0.0f, 0.0f};
        UpdateGamepadAxes();
        // Names are copied first because KeyUp erases from held_keys_, which would break the loop
        // over it.
        std::vector<std::string> pad_keys;
        for (const std::string& k : held_keys_) {
          if (k.rfind("Gamepad", 0) == 0) pad_keys.push_back(k);
        }
        for (const std::string& k : pad_keys) KeyUp(k);
        std::erase_if(physical_to_logical_,
                      [](const auto& held) { return held.first.rfind("Gamepad", 0) == 0; });
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      // The raw value runs from -32768 to 32767, so the lowest one lands just below -1 and needs
      // the clamp.
      const float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_.x = v;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick_.y = -v;  // SDL's y points down
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX) right_stick_.x = v;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) right_stick_.y = -v;
      if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY &&
          e.caxis.axis != SDL_CONTROLLER_AXIS_RIGHTX &&
          e.caxis.axis != SDL_CONTROLLER_AXIS_RIGHTY) {
        return false;
      }
      UpdateGamepadAxes();
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
      DeviceKeyDown(GamepadButtonName(e.cbutton.button));
      return true;
    case SDL_CONTROLLERBUTTONUP:
      DeviceKeyUp(GamepadButtonName(e.cbutton.button));
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys released while another window has the focus never reach us.
        ReleaseAllKeys();
      }
      return false;
    default:
      return false;
  }
}

// The dead zone applies to the stick's length, not to each axis, so the direction is kept. A
// length of 0.59 becomes (0.59 - 0.18) / 0.82 = 0.5, and lengths above 1, possible on diagonals,
// are capped at 1. The division by length happens only at 0.18 or more, so never by zero. Both
// sticks read as centred while a layer takes all input.
void SdlInput::UpdateGamepadAxes() {
  glm::vec2 axes = stick_;
  const float length = glm::length(axes);
  if (length < kStickDeadZone) {
    axes = {0.0f, 0.0f};
  } else {
    // Rescaled so that just outside the dead zone is just above zero.
    axes *= std::min(1.0f, (length - kStickDeadZone) / (1.0f - kStickDeadZone)) / length;
  }
  if (interface_.TakingAllInput() != nullptr) axes = {0.0f, 0.0f};
  input_.set_gamepad_axes(axes);
  glm::vec2 look = right_stick_;
  const float look_length = glm::length(look);
  if (look_length < kStickDeadZone) {
    look = {0.0f, 0.0f};
  } else {
    look *= std::min(1.0f, (look_length - kStickDeadZone) / (1.0f - kStickDeadZone)) / look_length;
  }
  if (interface_.TakingAllInput() != nullptr) look = {0.0f, 0.0f};
  input_.set_look_axes(look);
}

void SdlInput::PointerDown(int64_t pointer, glm::vec2 at) {
  PointerUp(pointer, at);  // a lost release: drop the old capture first
  // Controls are laid out for the current framebuffer size before the hit test relies on their
  // positions.
  LayOut();
  const InterfaceStack::Hit hit = interface_.HitTest(at);
  if (hit.layer == nullptr) return;
  if (hit.layer != &interface_.canvases()) {
    // A layer above the game took it (an ad): only its own controls act.
    hit.layer->Press(at);
    return;
  }
  const PointerTarget& target = hit.control;
  if (!target.any()) {
    // Free screen space: a drag there turns the view.
    Capture look;
    look.look = true;
    look.last = at;
    captures_[pointer] = look;
    return;
  }
  Capture c;
  // The rectangle is copied at the press, and later moves and the release are judged against this
  // copy.
  c.rect = target.rect;
  if (target.button != nullptr) {
    c.button = target.button;
    target.button->pressed_look = target.button->CanClick();
  } else if (target.hold != nullptr) {
    // A refused press leaves no capture, so the pointer's later release does not reach the hold
    // button.
    if (!target.hold->Press()) return;
    c.hold = target.hold;
  } else if (target.joystick != nullptr) {
    c.joystick = target.joystick;
  }
  captures_[pointer] = c;
  // Applies the starting position at once, so a joystick touched off centre deflects without
  // waiting for a move.
  PointerMove(pointer, at);
}

void SdlInput::PointerMove(int64_t pointer, glm::vec2 at) {
  auto it = captures_.find(pointer);
  if (it == captures_.end()) return;
  Capture& c = it->second;
  if (c.look) {
    const float width = std::max(1.0f, static_cast<float>(drawable_size_.x));
    // Both directions are divided by the width, so equal distances across and down count the same:
    // 128 pixels on a 1280-pixel screen add 0.1. Moving `last` along makes each event add just its
    // own step.
    input_.AddLookDrag((at - c.last) / width);
    c.last = at;
    return;
  }
  if (Joystick* stick = c.joystick.get()) {
    // Full deflection is half the shorter side. On a 200x200 control, 50 pixels right of the
    // centre gives 0.5, and 150 pixels is cut to length 1 with its direction kept.
    const float radius = std::max(1.0f, std::min(c.rect.size().x, c.rect.size().y) * 0.5f);
    glm::vec2 axes = (at - c.rect.centre()) / radius;
    if (glm::length(axes) > 1.0f) axes = glm::normalize(axes);
    stick->set_pointer_axes(axes);
  }
  if (Button* button = c.button.get())
    button->pressed_look = c.rect.Contains(at) && button->CanClick();
}

void SdlInput::PointerUp(int64_t pointer, glm::vec2 at) {
  auto it = captures_.find(pointer);
  if (it == captures_.end()) return;
  // Copied and erased before anything is called, so code run by Click finds this pointer already
  // free.
  const Capture c = it->second;
  captures_.erase(it);
  if (Joystick* stick = c.joystick.get()) stick->set_pointer_axes({0.0f, 0.0f});
  if (HoldButton* hold = c.hold.get()) {
    if (hold->held()) hold->Release();
  }
  if (Button* button = c.button.get()) {
    button->pressed_look = false;
    // A click counts when the pointer comes up over the button it went down on (and no ad has
    // come up meanwhile).
    if (c.rect.Contains(at) && interface_.TakingAllInput() == nullptr) button->Click();
  }
}

void SdlInput::DeviceKeyDown(const std::string& physical) {
  const DeviceKeyScope one_input(input_.log(), physical, InputLog::KeyAction::kDown);
  // Noted before remapping, so a key mapped to "" still shows up as a physical press although it
  // goes no further.
  input_.NotePhysicalPress(physical);
  const std::string name = input_.Logical(physical);
  if (name.empty()) return;
  // Remembers the name used for this press, which DeviceKeyUp needs to release the same one.
  physical_to_logical_[physical] = name;
  KeyDown(name);
}

void SdlInput::DeviceKeyUp(const std::string& physical) {
  // Released as it was pressed, even when the map changed meanwhile.
  auto it = physical_to_logical_.find(physical);
  if (it == physical_to_logical_.end()) return;
  const DeviceKeyScope one_input(input_.log(), physical, InputLog::KeyAction::kUp);
  // Taken as a copy because the erase below destroys the string in the map.
  const std::string name = it->second;
  physical_to_logical_.erase(it);
  KeyUp(name);
}

void SdlInput::KeyDown(const std::string& name) {
  // Held keys are tracked by logical name, so a second device key that maps to a name already down
  // queues nothing.
  if (!held_keys_.insert(name).second) return;
  LayOut();
  // Input receives the names the interface hands back, not `name` itself, so the interface decides
  // what the game sees.
  for (const std::string& n : interface_.KeyDown(name)) input_.QueueKey(n, true);
}

void SdlInput::KeyUp(const std::string& name) {
  if (held_keys_.erase(name) == 0) return;
  for (const std::string& n : interface_.KeyUp(name)) input_.QueueKey(n, false);
}

void SdlInput::ReleaseAllKeys() {
  // Each key as the device pressed it, so a recording releases what it pressed.
  std::vector<std::string> physical;
  // DeviceKeyUp erases from physical_to_logical_, so the keys are listed before any is released.
  for (const auto& [device_key, name] : physical_to_logical_) physical.push_back(device_key);
  for (const std::string& k : physical) DeviceKeyUp(k);
  // A second pass releases logical names still held after the device keys are up.
  const std::vector<std::string> keys(held_keys_.begin(), held_keys_.end());
  for (const std::string& k : keys) KeyUp(k);
  physical_to_logical_.clear();
}

}  // namespace engine
