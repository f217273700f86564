// Push buttons and hold buttons. A click reaches its operation only while the button is active
// in the hierarchy and interactable; scripts, the mouse and touch all go through Click().
// A button does nothing once its scene has asked to be left or the game to quit, and a press
// that loaded a scene or wrote to the preference store is taken once a frame: a double tap or
// two clicks in one frame never advance two levels or buy twice.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/ui/ui_element.h"

namespace engine {

class Button : public UiElement {
 public:
  Sprite sprite;
  std::string label;  // drawn on the button when not empty
  float label_size = 28.0f;
  bool interactable = true;
  Operation operation;
  // Sprite shown while the button cannot be used (empty: the normal sprite, greyed).
  Sprite disabled_sprite;

  void Bind(std::string op, std::function<void()> action) {
    operation = {std::move(op), std::nullopt, std::move(action)};
  }
  void Bind(std::string op, int argument, std::function<void()> action) {
    operation = {std::move(op), argument, std::move(action)};
  }
  bool CanClick() const { return is_active_and_enabled() && interactable; }
  // Runs the operation; returns false (and does nothing) when the button cannot be clicked, its
  // scene is being left, or it already loaded a scene or wrote the store in this frame.
  bool Click();

  // Shown pressed while a pointer holds it (drawing only).
  bool pressed_look = false;
  // When it was last clicked (the engine's unscaled seconds; below 0: never): the plate dips
  // and springs back for a moment after, whatever clicked it (drawing only).
  double clicked_at = -1.0;
  // The first arrow key on its screen focuses this button (the screen's main action).
  bool focus_first = false;

 private:
  // The frame in which a click of this button last loaded a scene or wrote the store.
  uint64_t acted_frame_ = 0;
  bool acted_ = false;
};

// A button that reports its press and its release (the attack, walk, eat... buttons).
class HoldButton : public UiElement {
 public:
  Sprite sprite;
  std::string label;
  float label_size = 24.0f;
  Operation press;
  Operation release;

  bool held() const { return held_; }
  bool CanUse() const { return is_active_and_enabled(); }
  // Returns false when the button is not active in the hierarchy.
  bool Press();
  bool Release();

 protected:
  void OnDisabled() override;

 private:
  bool held_ = false;
};

}  // namespace engine
