// The loading screen: a progress bar that fills from empty and its percentage label, which
// shows nothing until the first tick.
#include "engine/core/scene.h"
#include "game/screens/loading.h"
#include "scenes/screens/front_end_music.h"
#include "scenes/screens/screens.h"
#include "scenes/widgets.h"

namespace scenes {

using engine::RectLayout;

void BuildLoadingScreen(engine::Scene& scene) {
  AddFrontEndMusic(scene);
  AddScreenCamera(scene, false, {0.04f, 0.06f, 0.05f, 1.0f});
  auto& loading = scene.Create("Loading").Add<game::Loading>();

  engine::SceneObject& canvas = AddCanvas(scene);
  AddPaintedBackdrop(canvas);
  AddImage(canvas, "Logo", "emblem", RectLayout::Anchored({0.5f, 0.5f}, {0, 120}, {200, 200}),
           kButtonColour);
  AddTitle(canvas, "Heading", "Loading the hunt...",
           RectLayout::Anchored({0.5f, 0.5f}, {0, -20}, {900, 70}), 44.0f);
  // Upright the bar keeps a margin from the screen's sides.
  const RectLayout bar = RectLayout::Anchored({0.5f, 0.5f}, {0, -110}, {760, 36});
  const RectLayout upright_bar = RectLayout::Anchored({0.5f, 0.5f}, {0, -110}, {560, 36});
  AddImage(canvas, "BarBack", "bar", bar, {0.16f, 0.19f, 0.17f, 1.0f}).portrait_rect = upright_bar;
  engine::Image& fill = AddImage(canvas, "Fill", "bar", bar, kButtonColour);
  fill.portrait_rect = upright_bar;
  fill.fill_method = engine::Image::Fill::kHorizontal;
  fill.set_fill_amount(0.0f);
  loading.Fill = &fill;
  loading.text =
      &AddText(canvas, "text", "", RectLayout::Anchored({0.5f, 0.5f}, {0, -170}, {300, 50}), 34.0f);
}

}  // namespace scenes
