// The one stack of interface layers: the scene's canvases at the bottom, the scene's minimap on
// them, then the layers added above (the ad views, the share notice). The stack lays every
// layer out for the window's shape, hit-tests pointers from the top down, and routes keys: a
// layer that takes every input (a full-screen ad) gets them all, otherwise the canvases apply
// their key bindings and focus and the key goes on to the game. The renderer draws the layers
// in the stack's order; the pointer devices and scripts press controls through it.
//
// Key names are the input's plain words ("Escape", "Return", "GamepadB"); a key also counts
// as its aliases: gamepad B and Back as "Escape" (the back key), the d-pad as the arrows,
// the keypad's Enter as "Return".
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/canvas_layer.h"
#include "engine/ui/interface_layer.h"
#include "engine/ui/minimap_layer.h"

namespace engine {

class Engine;

class InterfaceStack {
 public:
  explicit InterfaceStack(const Engine& engine);
  InterfaceStack(const InterfaceStack&) = delete;
  InterfaceStack& operator=(const InterfaceStack&) = delete;

  // Puts `layer` above every layer added before. It must outlive the stack.
  void Add(InterfaceLayer& layer);
  // Bottom to top; the canvases first, the minimap next.
  const std::vector<InterfaceLayer*>& layers() const { return layers_; }
  CanvasLayer& canvases() { return canvases_; }
  const CanvasLayer& canvases() const { return canvases_; }
  MinimapLayer& minimap() { return minimap_; }
  const MinimapLayer& minimap() const { return minimap_; }

  // Lays every layer out for a screen of `screen` pixels.
  void LayOut(glm::ivec2 screen);
  glm::ivec2 screen() const { return screen_; }

  // The topmost layer that takes every input now, or nullptr.
  InterfaceLayer* TakingAllInput() const;

  // What a pointer at `point` meets: the topmost layer that takes it (nullptr when none) and,
  // when that is the canvases, the control it reaches there.
  struct Hit {
    InterfaceLayer* layer = nullptr;
    PointerTarget control;
  };
  Hit HitTest(glm::vec2 point) const;

  // A point of `control`'s rectangle where a pointer reaches it as the stack stands (the
  // centre first, then points spread over the rectangle), or nullopt when the control is not
  // laid out or something above covers it everywhere.
  std::optional<glm::vec2> PressPoint(const UiElement& control) const;
  // Whether a pointer reaches `control` at every point of its rectangle (nothing above
  // covers any part of it).
  bool FullyUncovered(const UiElement& control) const;
  // How much of `control` a player can reach, tried at points spread over its rectangle.
  enum class Coverage {
    kFree,      // every point
    kPartly,    // some points: part of it lies under something else of the interface
    kUnderAd,   // a layer above the canvases (an ad, the minimap) lies over some of it
    kBehind,    // none: wholly behind the scene's own panels (a dialog in front of it)
    kNotShown,  // not laid out
  };
  Coverage CoverageOf(const UiElement& control) const;

  // `from` also counts as the key `to`.
  void Alias(const std::string& from, const std::string& to);
  // The key and the keys it counts as.
  std::vector<std::string> Names(const std::string& key) const;
  // Routes a key going down: the names the game's input sees, or nothing when a layer above
  // the game took it.
  std::vector<std::string> KeyDown(const std::string& key);
  // A key coming up: the names the game's input sees released.
  std::vector<std::string> KeyUp(const std::string& key);

 private:
  bool Reaches(const UiElement& control, glm::vec2 point) const;

  CanvasLayer canvases_;
  MinimapLayer minimap_;
  std::vector<InterfaceLayer*> layers_;
  std::map<std::string, std::vector<std::string>> aliases_;
  glm::ivec2 screen_{1280, 720};
};

}  // namespace engine
