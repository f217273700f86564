// Interface building blocks shared by the level scene and the test scenes: groups, images,
// labels, buttons, hold buttons and the HUD's shown and put-away states. Layout is in the
// canvas's 1280 x 720 reference pixels, origin bottom left.
#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_element.h"

namespace engine {
class SceneObject;
}

namespace scenes {

// A plain layout rectangle on `o` that groups other elements and draws nothing.
engine::UiElement& Group(engine::SceneObject& o, engine::RectLayout rect);
engine::Image& AddImage(engine::SceneObject& parent, const std::string& name,
                        const std::string& sprite, engine::RectLayout rect,
                        engine::Color color = {1, 1, 1, 1});
engine::Text& AddText(engine::SceneObject& parent, const std::string& name, const std::string& text,
                      engine::RectLayout rect, float size);
// A push button with the panel look on its own child object, bound to `op`.
engine::Button& AddButton(engine::SceneObject& parent, const std::string& name,
                          const std::string& label, engine::RectLayout rect, std::string op,
                          std::function<void()> action);
// A hold button on its own child, its press and release bound by name only (the scene binds
// the actions, e.g. with game::BindActionButtons).
engine::HoldButton& AddHoldButton(engine::SceneObject& parent, const std::string& name,
                                  const std::string& sprite, const std::string& label,
                                  engine::RectLayout rect, const char* press, const char* release);
// An animator with a shown state and a put-away state that slides the element by `away` and
// fades it out (the HUD's "Score" / "Score1" and the like).
void AddHudStates(engine::SceneObject& o, const std::string& shown, const std::string& put_away,
                  glm::vec2 away);

}  // namespace scenes
