/*
 * Requests the menu theme whenever a front-end scene starts, passing a function that makes the
 * track.
 */
#include "scenes/screens/front_end_music.h"

#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/music.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace scenes {

void FrontEndMusic::OnStarted() {
  // Without an audio service the screen runs silent, and audio() is not reached.
  if (engine().services().audio == nullptr) return;
  engine::Audio& audio = engine().audio();
  audio.PlayMusic("menu_theme", [] { return std::vector{engine::music::MenuTheme()}; }, {1.0f});
  audio.SetMusicDuck(1.0f);
}

void AddFrontEndMusic(engine::Scene& scene) {
  scene.Create("Music").Add<FrontEndMusic>();
}

}  // namespace scenes
