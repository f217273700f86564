#include "scenes/widgets.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/fade_in.h"

namespace scenes {

using engine::RectLayout;
using engine::SceneObject;

SceneObject& AddScreenCamera(engine::Scene& scene, bool sky, engine::Color clear) {
  SceneObject& camera = scene.Create("Main Camera");
  auto& lens = camera.Add<engine::Camera>();
  lens.clear_sky = sky;
  // Set even when the sky is drawn, so turning the sky off later leaves the camera with the
  // requested colour.
  lens.clear_color = clear;
  return camera;
}

SceneObject& AddCanvas(engine::Scene& scene) {
  SceneObject& canvas = scene.Create("Canvas");
  canvas.Add<engine::Canvas>();
  return canvas;
}

void AddPaintedBackdrop(SceneObject& canvas) {
  // The sky warms from night blue overhead to a glow at the horizon, over the whole screen at
  // any shape.
  AddImage(canvas, "Backdrop", "rect", RectLayout::Stretch(), {0.80f, 0.52f, 0.40f, 1.0f})
      .top_color = engine::Color{0.16f, 0.21f, 0.34f, 1.0f};
  // The sun low over the far hills, to the right of the title and clear of the words under it
  // (upright it sits lower, beside the hills' tops).
  AddImage(canvas, "Sun", "circle", RectLayout::Anchored({0.8f, 0.0f}, {0, 330}, {130, 130}),
           {1.0f, 0.88f, 0.6f, 1.0f})
      .portrait_rect = RectLayout::Anchored({0.78f, 0.0f}, {0, 200}, {120, 120});
  // Hills: the tops of great discs rising from below the screen, far ones hazy, near ones dark.
  struct Hill {
    float x;       // share of the width
    float top;     // reference pixels above the bottom
    float radius;  // reference pixels
  };
  constexpr Hill kFar[] = {{-0.02f, 200, 300}, {0.14f, 170, 260}, {0.3f, 215, 320},
                           {0.47f, 180, 280},  {0.62f, 230, 340}, {0.8f, 190, 300},
                           {0.96f, 220, 320}};
  constexpr Hill kNear[] = {
      {0.05f, 110, 300}, {0.3f, 135, 300}, {0.55f, 90, 360}, {0.78f, 120, 320}, {1.0f, 100, 300}};
  auto add_hills = [&](const auto& hills, const char* name, engine::Color colour) {
    for (const Hill& h : hills) {
      AddImage(canvas, name, "circle",
               RectLayout::Anchored({h.x, 0.0f}, {0, h.top - 2 * h.radius},
                                    {2 * h.radius, 2 * h.radius}),
               colour);
    }
  };
  add_hills(kFar, "FarHill", {0.38f, 0.33f, 0.44f, 1.0f});
  add_hills(kNear, "NearHill", {0.11f, 0.14f, 0.13f, 1.0f});
  // A tyrannosaur on the second near hill, looking out over the land.
  AddImage(canvas, "Silhouette", "rex", RectLayout::Anchored({0.3f, 0.0f}, {0, 121}, {170, 120}),
           {0.11f, 0.14f, 0.13f, 1.0f});
}

engine::UiElement& AddGroup(SceneObject& o, RectLayout rect) {
  auto& e = o.Add<engine::UiElement>();
  e.rect = rect;
  e.color = kClear;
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
                      RectLayout rect, float size, engine::Color color) {
  auto& label = parent.AddChild(name).Add<engine::Text>();
  label.text = text;
  label.rect = rect;
  label.font_size = size;
  label.color = color;
  return label;
}

engine::Text& AddTitle(SceneObject& parent, const std::string& name, const std::string& text,
                       RectLayout rect, float size, engine::Color color) {
  engine::Text& title = AddText(parent, name, text, rect, size, color);
  title.face = engine::Text::Face::kDisplay;
  return title;
}

engine::Button& AddButton(SceneObject& parent, const std::string& name, const std::string& label,
                          const std::string& sprite, RectLayout rect, std::string op,
                          std::function<void()> action, engine::Color color) {
  auto& button = parent.AddChild(name).Add<engine::Button>();
  button.sprite = {sprite};
  button.label = label;
  button.rect = rect;
  button.color = color;
  // Both parameters were taken by value, so they can be moved into the binding without touching
  // the caller's copies.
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
  hold.press = {press, std::nullopt, {}};
  hold.release = {release, std::nullopt, {}};
  return hold;
}

void AddInputShield(SceneObject& panel, float margin) {
  auto& shield = panel.AddChild(panel.name() + "Shield").Add<engine::Image>();
  shield.rect = RectLayout::Stretch(-margin);
  shield.color = {0.0f, 0.0f, 0.0f, 0.0f};
  shield.catches_pointer = true;
}

// The medium-rectangle ad covers the middle of the screen (600 x 500 reference pixels, with its
// backdrop 612 x 510) and the banner the top centre, so a dialog puts its question at the top
// of the left column, beside the banner, under the screen's own corner controls and above its
// buttons, which stand in the columns left and right of the middle. Upright the question spans the
// top, under the banner and above the ad, and the buttons stand under the ad.
SceneObject& AddDialog(SceneObject& canvas, const std::string& name, const std::string& title,
                       const std::string& message) {
  SceneObject& dialog = canvas.AddChild(name);
  auto& backdrop = dialog.Add<engine::Image>();
  backdrop.sprite = {"panel"};
  backdrop.rect = RectLayout::Stretch(16.0f);
  backdrop.color = kPanelColour;
  AddInputShield(dialog, 16.0f);
  dialog.Add<engine::FadeIn>();
  AddTitle(dialog, name + "Title", title, RectLayout::Anchored({0.0f, 1.0f}, {40, -84}, {260, 120}),
           30.0f)
      .portrait_rect = RectLayout::Anchored({0.5f, 1.0f}, {0, -118}, {640, 110});
  if (!message.empty()) {
    // Three lines of it end above the buttons beside the middle of the screen.
    AddText(dialog, name + "Message", message,
            RectLayout::Anchored({0.0f, 1.0f}, {40, -210}, {260, 84}), 21.0f,
            {0.85f, 0.85f, 0.80f, 1.0f})
        .portrait_rect = RectLayout::Anchored({0.5f, 1.0f}, {0, -232}, {640, 50});
  }
  dialog.SetActive(false);
  return dialog;
}

void AddDialogButtons(SceneObject& dialog, std::vector<DialogButton> buttons) {
  const glm::vec2 size{260.0f, 100.0f};
  // On a canvas 1280 wide, the left button spans 40 to 300 and the centred 600-wide ad begins at
  // 340, which leaves a gap of 40. The right button mirrors this.
  const RectLayout left = RectLayout::Anchored({0.0f, 0.5f}, {40.0f, 0.0f}, size);
  const RectLayout right = RectLayout::Anchored({1.0f, 0.5f}, {-40.0f, 0.0f}, size);
  // Upright, the ad leaves no columns beside it: the buttons stand side by side under it.
  const RectLayout upright_left = RectLayout::Anchored({0.5f, 0.5f}, {-150.0f, -260.0f}, size);
  // Centres 150 either side of the middle with a width of 260 leave 40 units between the two
  // buttons.
  const RectLayout upright_right = RectLayout::Anchored({0.5f, 0.5f}, {150.0f, -260.0f}, size);
  const RectLayout upright_alone = RectLayout::Anchored({0.5f, 0.5f}, {0.0f, -260.0f}, size);
  // There are places for two buttons only: further entries are dropped silently, and an empty list
  // adds none.
  const size_t count = std::min<size_t>(buttons.size(), 2);
  for (size_t i = 0; i < count; ++i) {
    DialogButton& b = buttons[i];
    // A single button fails this test and so goes to the right, yet as the first entry it still
    // gets the main action's colour.
    const bool on_left = count == 2 && i == 0;
    // The operation is copied, not moved, because the same call also reads it to build the
    // object's name. The action is read once, so it can be moved out of the list.
    engine::Button& button =
        AddButton(dialog, dialog.name() + b.op, b.label, "button", on_left ? left : right, b.op,
                  std::move(b.action), i == 0 ? kButtonColour : kQuietColour);
    button.portrait_rect = count == 1 ? upright_alone : (on_left ? upright_left : upright_right);
  }
}

SceneObject& AddMrecPanel(SceneObject& canvas, std::function<void()> hide) {
  SceneObject& panel = canvas.AddChild("MrecPanel");
  auto& frame = panel.Add<engine::Image>();
  frame.sprite = {"panel"};
  // Slightly larger than the 600 x 500 ad, so a border of 6 units shows at the sides and 5 at the
  // top and bottom.
  frame.rect = RectLayout::Anchored({0.5f, 0.5f}, {0.0f, 0.0f}, {612.0f, 510.0f});
  // Upright the interface turns, and the ad, sized by the screen's width, is smaller in it.
  frame.portrait_rect = RectLayout::Anchored({0.5f, 0.5f}, {0.0f, 0.0f}, {350.0f, 292.0f});
  frame.color = {0.02f, 0.02f, 0.03f, 0.85f};
  // Beside the ad's top right corner, clear of the ad and of a banner at the top.
  auto& close = AddButton(panel, "MrecClose", "", "close",
                          RectLayout::Anchored({1.0f, 1.0f}, {0.0f, 0.0f}, {44.0f, 44.0f}),
                          "HideMrecAds", std::move(hide), {0.75f, 0.2f, 0.15f, 1.0f});
  // Pinning the button's own top left corner to the frame's top right corner puts the whole button
  // outside the frame. The offset then moves it 8 units right and 2 down.
  close.rect.pivot = {0.0f, 1.0f};
  close.rect.position = {8.0f, -2.0f};
  panel.SetActive(false);
  return panel;
}

void AddHudStates(SceneObject& o, const std::string& shown, const std::string& put_away,
                  glm::vec2 away) {
  auto& animator = o.Add<engine::Animator>();
  animator.AddState(shown, 0.25f, false);
  animator.AddState(put_away, 0.25f, false);
  animator.set_default_state(shown);
  animator.SetStateLook(shown, {glm::vec2(0.0f), 1.0f, 1.0f});
  // Only the offset and opacity differ from the shown look; the scale stays at 1, so the element
  // slides and fades without shrinking.
  animator.SetStateLook(put_away, {away, 0.0f, 1.0f});
}

void AddPopIn(SceneObject& o, bool enabled) {
  auto& animator = o.Add<engine::Animator>();
  animator.AddState("Hidden", 0.1f, false);
  animator.AddState("Shown", 1.0f, true);
  animator.set_default_state("Hidden");
  // The starting look is 30 units low, fully transparent and at 0.6 of full size, so the element
  // rises and grows as it appears.
  animator.SetStateLook("Hidden", {glm::vec2(0.0f, -30.0f), 0.0f, 0.6f});
  animator.SetStateLook("Shown", {glm::vec2(0.0f), 1.0f, 1.0f});
  animator.blend_seconds = 0.33f;
  // No condition is given, so switching the animator on is enough to start the move to the shown
  // state.
  animator.AddTransition({"Hidden", "Shown", {}, ""});
  // Done after the states and the transition are in place. Passing false holds the effect back
  // until the caller enables the animator.
  animator.set_enabled(enabled);
}

}  // namespace scenes
