#include "game/screens/screen_sound.h"

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace game {

void PlayClickSound(engine::Behaviour& screen, const engine::ClipRef& clip) {
  if (screen.engine().services().audio == nullptr || !clip) return;
  screen.engine().audio().PlayOnceAt(clip, screen.object().position());
}

void SoundOn(engine::Behaviour& screen) {
  if (screen.engine().services().audio == nullptr) return;
  screen.engine().audio().set_listener_volume(1.0f);
}

void SoundOff(engine::Behaviour& screen) {
  if (screen.engine().services().audio == nullptr) return;
  engine::Audio& audio = screen.engine().audio();
  if (audio.listener_volume() > 0.0f) audio.set_listener_volume(0.0f);
}

}  // namespace game
