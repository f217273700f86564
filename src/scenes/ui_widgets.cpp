/*
 * Builds interface elements out of engine components and keeps no state of its own. The image,
 * text and button builders each add a named child to the given parent, put one component on it,
 * fill in its fields and return a reference, so a caller can go on adjusting the element. The
 * group and HUD-state builders instead put their component on the object they are given.
 */
#include "scenes/ui_widgets.h"

#include <optional>

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"

namespace scenes {

using engine::RectLayout;
using engine::SceneObject;

engine::UiElement& Group(SceneObject& o, RectLayout rect) {
  auto& e = o.Add<engine::UiElement>();
  e.rect = rect;
  // Zero alpha is what keeps the group invisible while its rectangle still serves for layout.
  e.color = {0.0f, 0.0f, 0.0f, 0.0f};
  return e;
}

engine::Image& AddImage(SceneObject& parent, const std::string& name, const std::string& sprite,
                        RectLayout rect, engine::Color color) {
  auto& image = parent.AddChild(name).Add<engine::Image>();
  image.sprite = {sprite};
  image.rect = rect;
  image.color = color;
  return image;
}

engine::Text& AddText(SceneObject& parent, const std::string& name, const std::string& text,
                      RectLayout rect, float size) {
  auto& label = parent.AddChild(name).Add<engine::Text>();
  label.text = text;
  label.rect = rect;
  label.font_size = size;
  return label;
}

engine::Button& AddButton(SceneObject& parent, const std::string& name, const std::string& label,
                          RectLayout rect, std::string op, std::function<void()> action) {
  auto& button = parent.AddChild(name).Add<engine::Button>();
  button.sprite = {"button_panel"};
  button.label = label;
  button.rect = rect;
  button.Bind(std::move(op), std::move(action));
  return button;
}

engine::HoldButton& AddHoldButton(SceneObject& parent, const std::string& name,
                                  const std::string& sprite, const std::string& label,
                                  RectLayout rect, const char* press, const char* release) {
  auto& hold = parent.AddChild(name).Add<engine::HoldButton>();
  hold.sprite = {sprite};
  hold.label = label;
  hold.rect = rect;
  // The empty last field means pressing does nothing until an action is bound to this operation
  // name.
  hold.press = {press, std::nullopt, {}};
  hold.release = {release, std::nullopt, {}};
  return hold;
}

void AddHudStates(SceneObject& o, const std::string& shown, const std::string& put_away,
                  glm::vec2 away) {
  auto& animator = o.Add<engine::Animator>();
  animator.AddState(shown, 0.25f, false);
  animator.AddState(put_away, 0.25f, false);
  // Starting in the shown state keeps the element in place at first. No transition is added, so
  // the caller has to switch to the put-away state by name.
  animator.set_default_state(shown);
  animator.SetStateLook(shown, {glm::vec2(0.0f), 1.0f, 1.0f});
  animator.SetStateLook(put_away, {away, 0.0f, 1.0f});
}

}  // namespace scenes
