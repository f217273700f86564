// The running scene's canvases as the bottom layer of the interface stack: their layout, what
// a pointer reaches on them, the keys bound to their controls and the keyboard and gamepad
// focus.
//
//   bindings  a key bound with BindClick clicks the first clickable button bound to one of its
//             operations when it goes down; one bound with BindHold holds the first usable hold
//             button until the key comes up. Controls the player cannot see, or that lie
//             behind a panel, are left alone.
//   once      a key clicks a button at most once a frame, however many times it went down
//             (a window system's key repeat can deliver several presses in one long frame).
//   focus     on screens without a joystick the arrows move a focus between the clickable
//             buttons and Return (or gamepad A) clicks the focused one. The first arrow
//             focuses the screen's main button: one marked `focus_first`, else the largest.
//             A focused button that a dialog covers or that goes away hands the focus to
//             the main button of what is in front.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/interface_layer.h"
#include "engine/ui/ui_layout.h"

namespace engine {

class Engine;

class CanvasLayer : public InterfaceLayer {
 public:
  explicit CanvasLayer(const Engine& engine) : engine_(engine) {}

  void LayOut(glm::ivec2 screen) override;
  Hit HitTest(glm::vec2 point) const override;
  bool KeyDown(const std::vector<std::string>& names) override;
  void KeyUp(const std::vector<std::string>& names) override;

  // The layout of the last LayOut.
  const InterfaceLayout& layout() const { return layout_; }

  void BindHold(const std::string& key, std::vector<std::string> press_ops);
  void BindClick(const std::string& key, std::vector<std::string> ops);

  // The button with the keyboard or gamepad focus, or nullptr.
  Button* focused() const { return focus_.get(); }
  // Moves the focus one step in `direction` (screen axes); the zero vector focuses the
  // screen's main button when nothing is focused.
  void MoveFocus(glm::vec2 direction);

 private:
  bool FocusNavigationActive() const;
  // Whether a pointer reaches `control` as the last LayOut placed it (nothing of the canvases
  // lies over all of it).
  bool Reachable(const UiElement& control) const;

  const Engine& engine_;
  InterfaceLayout layout_;
  std::map<std::string, std::vector<std::string>> hold_bindings_;
  std::map<std::string, std::vector<std::string>> click_bindings_;
  std::map<std::string, std::vector<Ref<HoldButton>>> key_holds_;  // by the key that holds them
  Ref<Button> focus_;
  // The buttons keys clicked in the frame `keyed_frame_` (compared, never followed).
  std::vector<const Button*> keyed_;
  uint64_t keyed_frame_ = 0;
  // Clicks `button` for a key unless a key already did in this frame.
  void KeyClick(Button& button);
};

}  // namespace engine
