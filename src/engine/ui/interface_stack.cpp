/*
 * Decides which interface layer gets a pointer or a key. LayOut places the layers, and the pointer
 * questions answer for the rectangles of the last LayOut. HitTest walks layers_ from its end,
 * which is the top; Reaches narrows the result to one control, and PressPoint, FullyUncovered and
 * CoverageOf repeat that over sample points. A key going down is first widened by its aliases,
 * then offered in the same top-down order.
 */
#include "engine/ui/interface_stack.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/joystick.h"

namespace engine {

namespace {

// Where PressPoint tries, as shares of the rectangle: the centre, then a ring of eight.
constexpr glm::vec2 kPressPoints[] = {{0.5f, 0.5f},   {0.25f, 0.5f},  {0.75f, 0.5f},
                                      {0.5f, 0.25f},  {0.5f, 0.75f},  {0.25f, 0.25f},
                                      {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
// FullyUncovered also tries points near the corners.
constexpr glm::vec2 kEdgePoints[] = {{0.04f, 0.04f}, {0.96f, 0.04f}, {0.04f, 0.96f}, {0.96f, 0.96f},
                                     {0.5f, 0.04f},  {0.5f, 0.96f},  {0.04f, 0.5f},  {0.96f, 0.5f}};

}  // namespace

InterfaceStack::InterfaceStack(const Engine& engine) : canvases_(engine), minimap_(engine) {
  // The order of these two calls is the stacking order. layers_ points at members of this object,
  // so a copied stack would point into the old one.
  layers_.push_back(&canvases_);
  layers_.push_back(&minimap_);
  Alias("GamepadB", "Escape");
  Alias("GamepadBack", "Escape");
  Alias("AndroidBack", "Escape");
  Alias("GamepadLeft", "Left");
  Alias("GamepadRight", "Right");
  Alias("GamepadUp", "Up");
  Alias("GamepadDown", "Down");
  Alias("KeypadEnter", "Return");
}

void InterfaceStack::Add(InterfaceLayer& layer) {
  layers_.push_back(&layer);
}

void InterfaceStack::LayOut(glm::ivec2 screen) {
  // At least 1 x 1, so a window of no size still gives the layers a usable screen.
  screen_ = glm::max(screen, glm::ivec2(1));
  for (InterfaceLayer* layer : layers_) layer->LayOut(screen_);
}

InterfaceLayer* InterfaceStack::TakingAllInput() const {
  for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
    if ((*it)->TakesAllInput()) return *it;
  }
  return nullptr;
}

InterfaceStack::Hit InterfaceStack::HitTest(glm::vec2 point) const {
  Hit hit;
  for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
    const InterfaceLayer::Hit h = (*it)->HitTest(point);
    // A layer that takes all input ends the search even where it has nothing under the point; the
    // control is then whatever its own test returned.
    if (h.taken || (*it)->TakesAllInput()) {
      hit.layer = *it;
      hit.control = h.control;
      return hit;
    }
  }
  return hit;
}

bool InterfaceStack::Reaches(const UiElement& control, glm::vec2 point) const {
  const Hit hit = HitTest(point);
  // Controls are pressed through the canvases only, so a point taken by another layer, or by none,
  // does not reach.
  if (hit.layer != &canvases_) return false;
  const UiElement* reached = hit.control.button ? static_cast<const UiElement*>(hit.control.button)
                             : hit.control.hold ? static_cast<const UiElement*>(hit.control.hold)
                             : hit.control.joystick
                                 ? static_cast<const UiElement*>(hit.control.joystick)
                                 : nullptr;
  return reached == &control;
}

std::optional<glm::vec2> InterfaceStack::PressPoint(const UiElement& control) const {
  const LaidOutElement* laid = canvases_.layout().Find(&control);
  if (laid == nullptr) return std::nullopt;
  for (glm::vec2 share : kPressPoints) {
    // For a rectangle from (100, 50) of size 200 x 100, the first try is (200, 100), the next
    // (150, 100).
    const glm::vec2 p = laid->rect.min + laid->rect.size() * share;
    if (Reaches(control, p)) return p;
  }
  return std::nullopt;
}

bool InterfaceStack::FullyUncovered(const UiElement& control) const {
  const LaidOutElement* laid = canvases_.layout().Find(&control);
  if (laid == nullptr) return false;
  for (glm::vec2 share : kPressPoints) {
    if (!Reaches(control, laid->rect.min + laid->rect.size() * share)) return false;
  }
  // With the nine points above this makes 17 samples, and one miss is enough to say no.
  for (glm::vec2 share : kEdgePoints) {
    if (!Reaches(control, laid->rect.min + laid->rect.size() * share)) return false;
  }
  return true;
}

InterfaceStack::Coverage InterfaceStack::CoverageOf(const UiElement& control) const {
  const LaidOutElement* laid = canvases_.layout().Find(&control);
  if (laid == nullptr) return Coverage::kNotShown;
  int reached = 0;
  int tried = 0;
  bool under_ad = false;
  auto probe = [&](glm::vec2 share) {
    const glm::vec2 p = laid->rect.min + laid->rect.size() * share;
    ++tried;
    const Hit hit = HitTest(p);
    // One such point outweighs the rest: with 16 of 17 reached and one under the minimap, the
    // answer is kUnderAd, not kPartly.
    if (hit.layer != nullptr && hit.layer != &canvases_) under_ad = true;
    if (Reaches(control, p)) ++reached;
  };
  for (glm::vec2 share : kPressPoints) probe(share);
  for (glm::vec2 share : kEdgePoints) probe(share);
  if (under_ad) return Coverage::kUnderAd;
  if (reached == tried) return Coverage::kFree;
  return reached > 0 ? Coverage::kPartly : Coverage::kBehind;
}

void InterfaceStack::Alias(const std::string& from, const std::string& to) {
  auto& list = aliases_[from];
  // Adding the same pair twice changes nothing, so Names does not repeat an alias.
  if (std::find(list.begin(), list.end(), to) == list.end()) list.push_back(to);
}

std::vector<std::string> InterfaceStack::Names(const std::string& key) const {
  std::vector<std::string> names{key};
  // One step only: aliases of aliases are not followed. "GamepadB" gives "GamepadB" and "Escape".
  if (auto it = aliases_.find(key); it != aliases_.end()) {
    names.insert(names.end(), it->second.begin(), it->second.end());
  }
  return names;
}

std::vector<std::string> InterfaceStack::KeyDown(const std::string& key) {
  const std::vector<std::string> names = Names(key);
  if (InterfaceLayer* all = TakingAllInput()) {
    // The result is ignored: the game gets no names even if this layer has no use for the key.
    all->KeyDown(names);
    return {};
  }
  for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
    if ((*it)->KeyDown(names)) return {};
  }
  return names;
}

std::vector<std::string> InterfaceStack::KeyUp(const std::string& key) {
  const std::vector<std::string> names = Names(key);
  // Releases go to every layer, whoever took the press, so a key held while a full-screen layer
  // opens or closes is still let go everywhere.
  for (InterfaceLayer* layer : layers_) layer->KeyUp(names);
  return names;
}

}  // namespace engine
