// The game's one interface kit: the building blocks every scene's interface is made of, the
// front-end screens, the level scene's HUD and the test scenes alike. Layout is in the canvas's
// 1280 x 720 reference pixels, origin bottom left.
//
// Each Add* function creates its element (on `o` itself, or on a new child named `name` of
// `parent`), sets what it is given and returns the element, so a caller sets anything else
// directly on it. A new kind of widget is one more such function here.
#pragma once

#include <functional>
#include <string>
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

namespace scenes {

// The interface's colours.
inline const engine::Color kPanelColour{0.08f, 0.10f, 0.12f, 0.92f};  // dialogs and panels
// The level scene's panels, a little more see-through so the world shows behind them.
inline const engine::Color kHudPanelColour{0.08f, 0.10f, 0.12f, 0.88f};
inline const engine::Color kButtonColour{0.93f, 0.62f, 0.16f, 1.0f};  // a main action
inline const engine::Color kQuietColour{0.30f, 0.36f, 0.42f, 1.0f};   // a second choice
inline const engine::Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
inline const engine::Color kInk{0.96f, 0.94f, 0.88f, 1.0f};  // text on the screens' panels
// Unchanged: a sprite's or a text's own colour (the HUD's labels over the world).
inline const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// --- Scene roots ---------------------------------------------------------------------------
// A camera "Main Camera" clearing to `clear` (no sky) or drawing the sky behind the scene.
engine::SceneObject& AddScreenCamera(engine::Scene& scene, bool sky,
                                     engine::Color clear = {0.05f, 0.07f, 0.06f, 1.0f});
// A canvas root named "Canvas".
engine::SceneObject& AddCanvas(engine::Scene& scene);

// A landscape painted behind a screen: sky, the sun low over far hills, near hills and a
// tyrannosaur's silhouette on their ridge ("Backdrop" and its layers under `canvas`).
void AddPaintedBackdrop(engine::SceneObject& canvas);

// --- Elements ------------------------------------------------------------------------------
// A plain layout rectangle on `o` that groups other elements and draws nothing.
engine::UiElement& AddGroup(engine::SceneObject& o, engine::RectLayout rect);
engine::Image& AddImage(engine::SceneObject& parent, const std::string& name,
                        const std::string& sprite, engine::RectLayout rect,
                        engine::Color color = kWhite);
engine::Text& AddText(engine::SceneObject& parent, const std::string& name, const std::string& text,
                      engine::RectLayout rect, float size, engine::Color color = kInk);
// A title: text in the display face.
engine::Text& AddTitle(engine::SceneObject& parent, const std::string& name,
                       const std::string& text, engine::RectLayout rect, float size,
                       engine::Color color = kInk);
// A push button drawn with `sprite` in `color` ("button" for a plate, an icon name for an icon
// button), bound to operation `op`.
engine::Button& AddButton(engine::SceneObject& parent, const std::string& name,
                          const std::string& label, const std::string& sprite,
                          engine::RectLayout rect, std::string op, std::function<void()> action,
                          engine::Color color = kButtonColour);
// A hold button, its press and release bound by operation name only (the scene binds the
// actions, e.g. with game::BindActionButtons).
engine::HoldButton& AddHoldButton(engine::SceneObject& parent, const std::string& name,
                                  const std::string& sprite, const std::string& label,
                                  engine::RectLayout rect, const char* press, const char* release);

// --- Dialogs -------------------------------------------------------------------------------
// An unseen image over the whole screen behind a panel's own controls, so that no pointer
// reaches what lies under the panel, not even through the margin round its backdrop. `margin`
// is the panel's inset from the screen's edges (reference pixels). Add it before the panel's
// children.
void AddInputShield(engine::SceneObject& panel, float margin);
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

// --- Motion --------------------------------------------------------------------------------
// An animator with a shown state and a put-away state that slides the element by `away` and
// fades it out (the HUD's "Score" / "Score1" and the like).
void AddHudStates(engine::SceneObject& o, const std::string& shown, const std::string& put_away,
                  glm::vec2 away);
// An Animator on `o` that makes it pop in when the Animator is switched on: it starts in the
// state "Hidden" (shrunk and faded) and blends into "Shown" over a third of a second.
void AddPopIn(engine::SceneObject& o, bool enabled);

}  // namespace scenes
