#include "engine/input/sdl_input.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/local_ad_network.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/ad_overlay.h"
#include "engine/ui/button.h"
#include "engine/ui/controls.h"
#include "engine/ui/joystick.h"

namespace engine {

namespace {

constexpr float kStickDeadZone = 0.18f;

bool IsArrow(const std::string& name) {
  return name == "Left" || name == "Right" || name == "Up" || name == "Down";
}

glm::vec2 ArrowDirection(const std::string& name) {
  if (name == "Left") return {-1, 0};
  if (name == "Right") return {1, 0};
  if (name == "Up") return {0, 1};
  return {0, -1};
}

}  // namespace

SdlInput::SdlInput(Engine& engine, Input& input, LocalAdNetwork* ads)
    : engine_(engine), input_(input), ads_(ads) {
  Alias("GamepadB", "Escape");
  Alias("GamepadBack", "Escape");
  Alias("GamepadLeft", "Left");
  Alias("GamepadRight", "Right");
  Alias("GamepadUp", "Up");
  Alias("GamepadDown", "Down");
  Alias("KeypadEnter", "Return");
}

SdlInput::~SdlInput() {
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

void SdlInput::set_screen(glm::ivec2 window_size, glm::ivec2 drawable_size) {
  window_size_ = glm::max(window_size, glm::ivec2(1));
  drawable_size_ = glm::max(drawable_size, glm::ivec2(1));
}

void SdlInput::BindHold(const std::string& key, std::vector<std::string> press_ops) {
  hold_bindings_[key] = std::move(press_ops);
}

void SdlInput::BindClick(const std::string& key, std::vector<std::string> ops) {
  click_bindings_[key] = std::move(ops);
}

void SdlInput::Alias(const std::string& from, const std::string& to) {
  auto& list = aliases_[from];
  if (std::find(list.begin(), list.end(), to) == list.end()) list.push_back(to);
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
  if ((key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) ||
      (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_0)) {
    return SDL_GetScancodeName(key.scancode);
  }
  const char* name = SDL_GetKeyName(key.sym);
  if (name != nullptr && *name != '\0') return name;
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
  const glm::vec2 k = glm::vec2(drawable_size_) / glm::vec2(window_size_);
  return {static_cast<float>(x) * k.x,
          static_cast<float>(drawable_size_.y) - static_cast<float>(y) * k.y};
}

InterfaceLayout SdlInput::Layout() const {
  Scene* scene = engine_.scene();
  if (scene == nullptr) return {drawable_size_, {}};
  return LayOutInterface(*scene, drawable_size_);
}

bool SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_requested_ = true;
      return true;
    case SDL_KEYDOWN: {
      if (e.key.repeat != 0) return true;
      const std::string name = KeyName(e.key.keysym);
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
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      PointerDown(kMousePointer, FromWindow(e.button.x, e.button.y));
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      PointerMove(kMousePointer, FromWindow(e.motion.x, e.motion.y));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      PointerUp(kMousePointer, FromWindow(e.button.x, e.button.y));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are shares of the window, y down.
      const glm::vec2 at(e.tfinger.x * drawable_size_.x, (1.0f - e.tfinger.y) * drawable_size_.y);
      const int64_t id = e.tfinger.fingerId >= 0 ? e.tfinger.fingerId : -e.tfinger.fingerId + 1;
      if (e.type == SDL_FINGERDOWN) PointerDown(id, at);
      if (e.type == SDL_FINGERMOTION) PointerMove(id, at);
      if (e.type == SDL_FINGERUP) PointerUp(id, at);
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED: {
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
      if (controllers_.empty()) {
        stick_ = {0.0f, 0.0f};
        UpdateGamepadAxes();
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
      const float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_.x = v;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick_.y = -v;  // SDL's y points down
      if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) {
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

void SdlInput::UpdateGamepadAxes() {
  glm::vec2 axes = stick_;
  const float length = glm::length(axes);
  if (length < kStickDeadZone) {
    axes = {0.0f, 0.0f};
  } else {
    // Rescaled so that just outside the dead zone is just above zero.
    axes *= std::min(1.0f, (length - kStickDeadZone) / (1.0f - kStickDeadZone)) / length;
  }
  if (ads_ != nullptr && ads_->covers_screen()) axes = {0.0f, 0.0f};
  input_.set_gamepad_axes(axes);
}

void SdlInput::PointerDown(int64_t pointer, glm::vec2 at) {
  PointerUp(pointer, at);  // a lost release: drop the old capture first
  if (ads_ != nullptr) {
    const AdOverlayLayout ads = LayOutAds(*ads_, drawable_size_);
    if (ads.fullscreen) {
      if (ads.close.Contains(at)) ads_->CloseFullscreen();
      return;
    }
    if (ads.Covers(at)) return;
  }
  if (engine_.scene() == nullptr) return;
  const InterfaceLayout layout = Layout();
  const PointerTarget target = HitTest(layout, at);
  if (!target.any()) return;
  Capture c;
  c.rect = target.rect;
  if (target.button != nullptr) {
    c.button = target.button;
    target.button->pressed_look = target.button->CanClick();
  } else if (target.hold != nullptr) {
    if (!target.hold->Press()) return;
    c.hold = target.hold;
  } else if (target.joystick != nullptr) {
    c.joystick = target.joystick;
  }
  captures_[pointer] = c;
  PointerMove(pointer, at);
}

void SdlInput::PointerMove(int64_t pointer, glm::vec2 at) {
  auto it = captures_.find(pointer);
  if (it == captures_.end()) return;
  Capture& c = it->second;
  if (Joystick* stick = c.joystick.get()) {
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
    if (c.rect.Contains(at) && !(ads_ != nullptr && ads_->covers_screen())) button->Click();
  }
}

bool SdlInput::FocusNavigationActive() const {
  Scene* scene = engine_.scene();
  return scene != nullptr && FindActiveJoystick(*scene) == nullptr;
}

void SdlInput::MoveFocus(glm::vec2 direction) {
  const InterfaceLayout layout = Layout();
  struct Candidate {
    Button* button;
    glm::vec2 centre;
  };
  std::vector<Candidate> candidates;
  for (const LaidOutElement& e : layout.elements) {
    auto* b = dynamic_cast<Button*>(e.element);
    if (b != nullptr && b->CanClick() && e.alpha > 0.05f)
      candidates.push_back({b, e.rect.centre()});
  }
  if (candidates.empty()) {
    focus_.reset();
    return;
  }
  const Candidate* current = nullptr;
  for (const Candidate& c : candidates) {
    if (c.button == focus_.get()) current = &c;
  }
  if (current == nullptr) {
    // Start at the button nearest the top left.
    const Candidate* best = &candidates.front();
    for (const Candidate& c : candidates) {
      if (c.centre.x - c.centre.y < best->centre.x - best->centre.y) best = &c;
    }
    focus_ = best->button;
    return;
  }
  const Candidate* best = nullptr;
  float best_score = 0.0f;
  for (const Candidate& c : candidates) {
    if (&c == current) continue;
    const glm::vec2 d = c.centre - current->centre;
    const float along = glm::dot(d, direction);
    if (along <= 1.0f) continue;
    const float across = std::abs(d.x * direction.y - d.y * direction.x);
    const float score = along + 2.0f * across;
    if (best == nullptr || score < best_score) {
      best = &c;
      best_score = score;
    }
  }
  if (best != nullptr) focus_ = best->button;
}

void SdlInput::DeviceKeyDown(const std::string& physical) {
  input_.NotePhysicalPress(physical);
  const std::string name = input_.Logical(physical);
  if (name.empty()) return;
  physical_to_logical_[physical] = name;
  KeyDown(name);
}

void SdlInput::DeviceKeyUp(const std::string& physical) {
  // Released as it was pressed, even when the map changed meanwhile.
  auto it = physical_to_logical_.find(physical);
  if (it == physical_to_logical_.end()) return;
  const std::string name = it->second;
  physical_to_logical_.erase(it);
  KeyUp(name);
}

void SdlInput::KeyDown(const std::string& name) {
  if (!held_keys_.insert(name).second) return;
  std::vector<std::string> names{name};
  if (auto it = aliases_.find(name); it != aliases_.end()) {
    names.insert(names.end(), it->second.begin(), it->second.end());
  }
  if (ads_ != nullptr && ads_->covers_screen()) {
    // The back key closes the ad, as on a phone; nothing else reaches the game.
    if (std::find(names.begin(), names.end(), "Escape") != names.end()) ads_->CloseFullscreen();
    return;
  }
  Scene* scene = engine_.scene();
  for (const std::string& n : names) {
    input_.QueueKey(n, true);
    if (scene == nullptr) continue;
    if (auto hb = hold_bindings_.find(n); hb != hold_bindings_.end()) {
      for (const std::string& op : hb->second) {
        if (HoldButton* b = FindHoldButtonByPress(*scene, op)) {
          if (b->Press()) key_holds_[name].push_back(b);
          break;
        }
      }
    }
    if (auto cb = click_bindings_.find(n); cb != click_bindings_.end()) {
      for (const std::string& op : cb->second) {
        if (Button* b = FindClickableButton(*scene, op)) {
          b->Click();
          break;
        }
      }
    }
  }
  if (FocusNavigationActive()) {
    for (const std::string& n : names) {
      if (IsArrow(n)) MoveFocus(ArrowDirection(n));
      if (n == "Return" || n == "GamepadA") {
        Button* b = focus_.get();
        if (b != nullptr && b->CanClick()) {
          b->Click();
        } else {
          MoveFocus({0.0f, 0.0f});
        }
      }
    }
  }
}

void SdlInput::KeyUp(const std::string& name) {
  if (held_keys_.erase(name) == 0) return;
  input_.QueueKey(name, false);
  if (auto it = aliases_.find(name); it != aliases_.end()) {
    for (const std::string& n : it->second) input_.QueueKey(n, false);
  }
  if (auto it = key_holds_.find(name); it != key_holds_.end()) {
    for (const Ref<HoldButton>& b : it->second) {
      if (b && b->held()) b->Release();
    }
    key_holds_.erase(it);
  }
}

void SdlInput::ReleaseAllKeys() {
  const std::vector<std::string> keys(held_keys_.begin(), held_keys_.end());
  for (const std::string& k : keys) KeyUp(k);
  physical_to_logical_.clear();
}

}  // namespace engine
