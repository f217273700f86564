// The splash: the game's title over a dark backdrop while the ad SDK starts.
#include "game/screens/splash_screen.h"
#include "engine/core/scene.h"
#include "scenes/screens/front_end_music.h"
#include "scenes/screens/screens.h"
#include "scenes/widgets.h"

namespace scenes {

using engine::RectLayout;

// Starts the music, adds a camera that clears to a plain colour and the component that runs the
// screen, then lays the backdrop before the emblem and words.
void BuildSplashScreen(engine::Scene& scene) {
  AddFrontEndMusic(scene);
  AddScreenCamera(scene, false, {0.04f, 0.06f, 0.05f, 1.0f});
  scene.Create("SplashScreen").Add<game::SplashScreen>();

  engine::SceneObject& canvas = AddCanvas(scene);
  AddPaintedBackdrop(canvas);
  // The emblem's box ends at 90 - 130 = -40, 10 above the title's top at -110 + 60 = -50.
  AddImage(canvas, "Logo", "emblem", RectLayout::Anchored({0.5f, 0.5f}, {0, 90}, {260, 260}),
           kButtonColour);
  AddTitle(canvas, "Title", "Scarnfold", RectLayout::Anchored({0.5f, 0.5f}, {0, -110}, {900, 120}),
           96.0f);
  AddText(canvas, "Subtitle", "Hunt. Survive. Rule the wild.",
          RectLayout::Anchored({0.5f, 0.5f}, {0, -190}, {900, 50}), 30.0f,
          {0.75f, 0.78f, 0.72f, 1.0f});
}

}  // namespace scenes
