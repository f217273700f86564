/*
 * Lays out the running scene's canvases and turns pointer and key input into presses on their
 * controls. LayOut stores the layout that hit testing, key bindings and focus movement all read,
 * so they answer for the last LayOut, not for the scene as it stands now. A key going down tries
 * its hold and click bindings first, then, on a screen without an active joystick, moves or clicks
 * the focus. Holds are kept under the key's first name until KeyUp releases them.
 */
#include "engine/ui/canvas_layer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/ui/controls.h"
#include "engine/ui/joystick.h"

namespace engine {

namespace {

bool IsArrow(const std::string& name) {
  return name == "Left" || name == "Right" || name == "Up" || name == "Down";
}

// Any name but the first three gives down, so callers check IsArrow first. Y points up here.
glm::vec2 ArrowDirection(const std::string& name) {
  if (name == "Left") return {-1, 0};
  if (name == "Right") return {1, 0};
  if (name == "Up") return {0, 1};
  return {0, -1};
}

// Where a key's press tries a control, as shares of its rectangle: the centre and four more.
constexpr glm::vec2 kReachPoints[] = {
    {0.5f, 0.5f}, {0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};

}  // namespace

bool CanvasLayer::Reachable(const UiElement& control) const {
  const LaidOutElement* laid = layout_.Find(&control);
  if (laid == nullptr) return false;
  for (glm::vec2 share : kReachPoints) {
    // One free point is enough: a 200 x 40 control at (100, 100) with its centre covered can still
    // be reached at (150, 110).
    const PointerTarget t = engine::HitTest(layout_, laid->rect.min + laid->rect.size() * share);
    if (t.button == &control || t.hold == &control) return true;
  }
  return false;
}

void CanvasLayer::LayOut(glm::ivec2 screen) {
  if (const Scene* scene = engine_.scene()) {
    layout_ = LayOutInterface(*scene, screen);
  } else {
    layout_ = InterfaceLayout{screen, {}};
  }
  // A dialog that opens over the focused button takes the focus onto its own main button (and
  // one that closes hands it back to the screen's): Return never presses what the player
  // cannot see.
  if (Button* focused_button = focus_.get()) {
    const LaidOutElement* laid = layout_.Find(focused_button);
    // Stricter than Reachable: the centre alone counts, the same test MoveFocus puts to its
    // candidates.
    const bool reachable = focused_button->CanClick() && laid != nullptr &&
                           engine::HitTest(layout_, laid->rect.centre()).button == focused_button;
    if (!reachable) {
      focus_.reset();
      if (FocusNavigationActive()) MoveFocus({0.0f, 0.0f});
    }
  }
}

InterfaceLayer::Hit CanvasLayer::HitTest(glm::vec2 point) const {
  Hit hit;
  hit.control = engine::HitTest(layout_, point);
  // A blocked point holds no control but still counts as taken, so a press on a panel does not
  // fall through.
  hit.taken = hit.control.any() || hit.control.blocked;
  return hit;
}

void CanvasLayer::BindHold(const std::string& key, std::vector<std::string> press_ops) {
  hold_bindings_[key] = std::move(press_ops);
}

void CanvasLayer::BindClick(const std::string& key, std::vector<std::string> ops) {
  click_bindings_[key] = std::move(ops);
}

bool CanvasLayer::KeyDown(const std::vector<std::string>& names) {
  Scene* scene = engine_.scene();
  if (scene == nullptr || names.empty()) return false;
  for (const std::string& n : names) {
    if (auto hb = hold_bindings_.find(n); hb != hold_bindings_.end()) {
      for (const std::string& op : hb->second) {
        if (HoldButton* b = FindHoldButtonByPress(*scene, op); b != nullptr && Reachable(*b)) {
          // Only a press that succeeded is recorded for KeyUp. A repeated key down can record the
          // same button twice; the held() check there keeps it to one release.
          if (b->Press()) key_holds_[names.front()].push_back(b);
          break;
        }
      }
    }
    if (auto cb = click_bindings_.find(n); cb != click_bindings_.end()) {
      for (const std::string& op : cb->second) {
        if (Button* b = FindClickableButton(*scene, op); b != nullptr && Reachable(*b)) {
          KeyClick(*b);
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
          KeyClick(*b);
        } else {
          // With no usable focus this press only picks the main button; the next one clicks it.
          MoveFocus({0.0f, 0.0f});
        }
      }
    }
  }
  // The game's own Input sees the key too.
  return false;
}

void CanvasLayer::KeyClick(Button& button) {
  const uint64_t frame = engine_.clock().frame();
  if (frame != keyed_frame_) {
    keyed_.clear();
    keyed_frame_ = frame;
  }
  if (std::find(keyed_.begin(), keyed_.end(), &button) != keyed_.end()) return;
  // Recorded before the click, so a click the button refuses also uses up its turn for this frame.
  keyed_.push_back(&button);
  button.Click();
}

void CanvasLayer::KeyUp(const std::vector<std::string>& names) {
  if (names.empty()) return;
  if (auto it = key_holds_.find(names.front()); it != key_holds_.end()) {
    for (const Ref<HoldButton>& b : it->second) {
      // A button disabled while held has already cleared its held state and gets no release here.
      if (b && b->held()) b->Release();
    }
    key_holds_.erase(it);
  }
}

bool CanvasLayer::FocusNavigationActive() const {
  const Scene* scene = engine_.scene();
  return scene != nullptr && FindActiveJoystick(*scene) == nullptr;
}

void CanvasLayer::MoveFocus(glm::vec2 direction) {
  struct Candidate {
    Button* button;
    glm::vec2 centre;
    float area;
  };
  std::vector<Candidate> candidates;
  for (const LaidOutElement& e : layout_.elements) {
    auto* b = dynamic_cast<Button*>(e.element);
    // A button behind a dialog cannot take the focus: only one a pointer reaches can.
    if (b != nullptr && b->CanClick() && e.alpha > 0.05f &&
        engine::HitTest(layout_, e.rect.centre()).button == b) {
      const glm::vec2 size = e.rect.size();
      candidates.push_back({b, e.rect.centre(), size.x * size.y});
    }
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
    // The screen's main button: one marked for it, else the largest (the first drawn of equals).
    const Candidate* best = &candidates.front();
    for (const Candidate& c : candidates) {
      if (best->button->focus_first) break;
      // The 1% margin keeps near-equal sizes on the earlier button: against an area of 10000,
      // 10050 loses and 10200 wins. A marked button wins at any size and ends the search.
      if (c.button->focus_first || c.area > best->area * 1.01f) best = &c;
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
    // Skips buttons beside or behind the current one. A zero direction gives 0 for each, so an
    // existing focus stays put.
    if (along <= 1.0f) continue;
    const float across = std::abs(d.x * direction.y - d.y * direction.x);
    // Sideways distance costs double. Moving right, a button 100 straight ahead scores 100 and
    // beats one 60 ahead and 30 up, which scores 120.
    const float score = along + 2.0f * across;
    if (best == nullptr || score < best_score) {
      best = &c;
      best_score = score;
    }
  }
  // With nothing further that way the focus stays where it is; it does not wrap round.
  if (best != nullptr) focus_ = best->button;
}

}  // namespace engine
