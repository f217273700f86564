// The sound of the front-end screens: the click played on every button press and the sound
// switch of the main menu and the level selection, which sets the engine's global listener
// volume (it holds across scene changes for the rest of the run and is not saved).
#pragma once

#include "engine/audio/audio_clip.h"

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
}

namespace game {

// Plays `clip` once at the screen object's position (nothing without an audio service or a
// clip).
void PlayClickSound(engine::Behaviour& screen, const engine::ClipRef& clip);
// The listener volume to 1. With the master volume of the settings at 0 the switch would
// turn nothing on: the master volume then goes back to its default as well (stored).
void SoundOn(engine::Behaviour& screen);
// The listener volume to 0, when it is above 0.
void SoundOff(engine::Behaviour& screen);

// Shows the sound switch in step with what is heard: the "on" button lit while the listener
// volume and the master volume are both above 0, the "off" button lit otherwise.
class SoundSwitchLook : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> on;
  engine::Ref<engine::Button> off;
  bool sound_heard() const { return heard_; }

 protected:
  void OnFrame() override;

 private:
  bool heard_ = true;
};

}  // namespace game
