// Building blocks of the front-end screens: a camera, a canvas, images, labels, buttons,
// dialogs and the pop-in look of a control that comes up. Layout is in the canvas's 1280 x 720
// reference pixels, origin bottom left.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_element.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace scenes::screens {

inline const engine::Color kPanelColour{0.08f, 0.10f, 0.12f, 0.92f};
inline const engine::Color kButtonColour{0.93f, 0.62f, 0.16f, 1.0f};
inline const engine::Color kQuietColour{0.30f, 0.36f, 0.42f, 1.0f};
inline const engine::Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
inline const engine::Color kInk{0.96f, 0.94f, 0.88f, 1.0f};

// A camera clearing to `clear` (no sky) or drawing the sky behind the scene.
engine::SceneObject& AddScreenCamera(engine::Scene& scene, bool sky,
                                     engine::Color clear = {0.05f, 0.07f, 0.06f, 1.0f});
// A canvas root named "Canvas".
engine::SceneObject& AddCanvas(engine::Scene& scene);
// A plain rectangle that groups other elements and draws nothing.
engine::UiElement& AddGroup(engine::SceneObject& o, engine::RectLayout rect);

engine::Image& AddImage(engine::SceneObject& parent, const std::string& name,
                        const std::string& sprite, engine::RectLayout rect,
                        engine::Color color = {1, 1, 1, 1});
engine::Text& AddText(engine::SceneObject& parent, const std::string& name, const std::string& text,
                      engine::RectLayout rect, float size, engine::Color color = kInk);
// A push button on its own child object, bound to `op`.
engine::Button& AddButton(engine::SceneObject& parent, const std::string& name,
                          const std::string& label, const std::string& sprite,
                          engine::RectLayout rect, std::string op, std::function<void()> action,
                          engine::Color color = kButtonColour);

// A dialog over the whole screen with its title along the bottom and a message in the middle.
// It starts inactive.
engine::SceneObject& AddDialog(engine::SceneObject& canvas, const std::string& name,
                               const std::string& title, const std::string& message);
// A dialog's buttons, each {op, label, action}, beside the middle of the screen: of two, the
// first on the left and the second on the right; one alone on the right. Each is named after
// the dialog and its operation ("ExitYes").
struct DialogButton {
  std::string op;
  std::string label;
  std::function<void()> action;
};
void AddDialogButtons(engine::SceneObject& dialog, std::vector<DialogButton> buttons);

// The frame shown behind the medium-rectangle ad (centred, 600 x 500 reference pixels) with a
// close control bound to HideMrecAds beside its top right corner. It starts inactive.
engine::SceneObject& AddMrecPanel(engine::SceneObject& canvas, std::function<void()> hide);

// An Animator on `o` that makes it pop in when the Animator is switched on: it starts in the
// state "Hidden" (shrunk and faded) and blends into "Shown" over a third of a second.
void AddPopIn(engine::SceneObject& o, bool enabled);

}  // namespace scenes::screens
