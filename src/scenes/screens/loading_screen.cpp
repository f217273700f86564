// The loading screen: a progress bar that fills from empty and its percentage label, which
// shows nothing until the first tick.
#include "engine/core/scene.h"
#include "game/screens/loading.h"
#include "scenes/screens/front_end_music.h"
#include "scenes/screens/screens.h"
#include "scenes/widgets.h"

namespace scenes {

using engine::RectLayout;

// The Loading component is created before the canvas, so the two elements it drives can only be
// handed to it at the end, once they exist.
void BuildLoadingScreen(engine::Scene& scene) {
  AddFrontEndMusic(scene);
  AddScreenCamera(scene, false, {0.04f, 0.06f, 0.05f, 1.0f});
  auto& loading = scene.Create("Loading").Add<game::Loading>();

  engine::SceneObject& canvas = AddCanvas(scene);
  AddImage(canvas, "Backdrop", "rect", RectLayout::Stretch(), {0.06f, 0.09f, 0.07f, 1.0f});
  AddImage(canvas, "Logo", "dino", RectLayout::Anchored({0.5f, 0.5f}, {0, 120}, {200, 200}),
           kButtonColour);
  AddText(canvas, "Heading", "Loading the hunt...",
          RectLayout::Anchored({0.5f, 0.5f}, {0, -20}, {900, 70}), 44.0f);
  AddImage(canvas, "BarBack", "bar", RectLayout::Anchored({0.5f, 0.5f}, {0, -110}, {760, 36}),
           {0.16f, 0.19f, 0.17f, 1.0f});
  // Fill repeats the anchor, offset and size of BarBack, so a full bar covers its trough exactly.
  // Move or resize both together.
  engine::Image& fill =
      AddImage(canvas, "Fill", "bar", RectLayout::Anchored({0.5f, 0.5f}, {0, -110}, {760, 36}),
               kButtonColour);
  fill.fill_method = engine::Image::Fill::kHorizontal;
  fill.set_fill_amount(0.0f);
  // The component receives plain pointers and owns neither element. Both must stay in the scene
  // for as long as it uses them.
  loading.Fill = &fill;
  loading.text =
      &AddText(canvas, "text", "", RectLayout::Anchored({0.5f, 0.5f}, {0, -170}, {300, 50}), 34.0f);
}

}  // namespace scenes
