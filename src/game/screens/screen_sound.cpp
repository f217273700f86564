/*
 * Mute rests on two volumes, the listener's and the stored master: switching on may raise both,
 * switching off lowers only the listener's, and the buttons' look is polled from both every frame,
 * so no caller has to notify it.
 */
#include "game/screens/screen_sound.h"

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "game/screens/settings_menu.h"
#include "game/settings/game_settings.h"

namespace game {

void PlayClickSound(engine::Behaviour& screen, const engine::ClipRef& clip) {
  if (screen.engine().services().audio == nullptr || !clip) return;
  screen.engine().audio().PlayOnceAt(clip, screen.object().position());
}

void SoundOn(engine::Behaviour& screen) {
  if (screen.engine().services().audio == nullptr) return;
  screen.engine().audio().set_listener_volume(1.0f);
  if (engine::PreferenceStore* prefs = screen.engine().services().prefs) {
    GameSettings settings = GameSettings::Load(*prefs);
    // Only an exact 0 is replaced; any other stored level stays as the player set it.
    if (settings.master_volume == 0) {
      settings.master_volume = GameSettings().master_volume;
      settings.Save(*prefs);
      ApplySettings(screen.engine(), settings);
    }
  }
}

void SoundSwitchLook::OnFrame() {
  engine::Audio* audio = engine().services().audio;
  // Without audio, `heard_` keeps its last value, which is true at first.
  if (audio == nullptr) return;
  heard_ = audio->listener_volume() > 0.0f && audio->master_volume() > 0.0f;
  const engine::Color lit{0.93f, 0.62f, 0.16f, 1.0f};
  const engine::Color dim{0.30f, 0.36f, 0.42f, 1.0f};
  if (on) on->color = heard_ ? lit : dim;
  if (off) off->color = heard_ ? dim : lit;
}

void SoundOff(engine::Behaviour& screen) {
  if (screen.engine().services().audio == nullptr) return;
  engine::Audio& audio = screen.engine().audio();
  // The master volume stays untouched, so SoundOn brings back the same loudness.
  if (audio.listener_volume() > 0.0f) audio.set_listener_volume(0.0f);
}

}  // namespace game
