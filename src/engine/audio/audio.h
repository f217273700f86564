// The audio service: one-shot clips (at a position or not), looping sources, and the global
// listener volume. Playback goes to a backend: silent when headless, the sound device in a
// window.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"

namespace engine {

class Trace;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts a voice; returns its id (0 when nothing plays).
  virtual uint32_t Start(const ClipRef& clip, float gain, float pan, bool loop) = 0;
  virtual void Stop(uint32_t voice) = 0;
  virtual void SetGain(uint32_t voice, float gain) = 0;
  virtual void SetMasterGain(float gain) = 0;
  // False when nothing is heard whatever plays (headless): music need not even be built.
  virtual bool audible() const { return true; }
};

// Plays nothing; used headless and when no sound device opens.
class SilentAudioBackend : public AudioBackend {
 public:
  uint32_t Start(const ClipRef&, float, float, bool) override { return ++next_; }
  void Stop(uint32_t) override {}
  void SetGain(uint32_t, float) override {}
  void SetMasterGain(float) override {}
  bool audible() const override { return false; }

 private:
  uint32_t next_ = 0;
};

// Which of the player's volumes a sound follows.
enum class AudioBus { kEffects, kMusic };

class Audio {
 public:
  Audio(AudioBackend& backend, Trace* trace) : backend_(&backend), trace_(trace) {}

  // The global listener volume, 0..1 (traced as a `volume` event when it changes): the sound
  // switch of the menus, for the run only.
  float listener_volume() const { return listener_volume_; }
  void set_listener_volume(float volume);

  // The player's volumes, 0..1, heard at once (each traced as a `mix` event with its `bus`,
  // "master", "music" or "effects", when it changes). What plays is scaled by the listener
  // volume, the master volume and its bus's volume.
  float master_volume() const { return master_volume_; }
  void set_master_volume(float volume);
  float bus_volume(AudioBus bus) const;
  void set_bus_volume(AudioBus bus, float volume);

  // A voice that plays until stopped (or to its end, unless it loops), on a bus; its gain
  // follows the bus. Returns its id (0: nothing plays).
  uint32_t StartVoice(const ClipRef& clip, float gain, bool loop, AudioBus bus);
  void SetVoiceGain(uint32_t voice, float gain);
  void StopVoice(uint32_t voice);

  // Music: one piece at a time, on the music bus, in layers of one length that loop together
  // (a calm and a tense passage that cross-fade). Asking for the piece already playing
  // changes nothing, so a theme runs on across scene changes. `layers` builds the clips, and
  // only when sound is heard. Traced as a `music` event with the `piece` when a piece starts.
  void PlayMusic(const std::string& piece, const std::function<std::vector<ClipRef>()>& layers,
                 const std::vector<float>& gains);
  void StopMusic();
  const std::string& music_piece() const { return music_.piece; }
  // A layer's share, 0..1, and the duck over all layers (an end-of-level jingle lowers the
  // music under it).
  void SetMusicLayerGain(size_t layer, float gain);
  float music_layer_gain(size_t layer) const;
  void SetMusicDuck(float duck);
  float music_duck() const { return music_.duck; }

  // Plays a clip once; at a position it is panned against the listener.
  void PlayOnce(const ClipRef& clip, float volume = 1.0f);
  void PlayOnceAt(const ClipRef& clip, const glm::vec3& position, float volume = 1.0f);

  // Where the listener is (the active camera), for panning and distance fall-off.
  void set_listener(const glm::vec3& position, const glm::vec3& right) {
    listener_position_ = position;
    listener_right_ = right;
  }

  AudioBackend& backend() { return *backend_; }
  // Moves playback to `backend` (the sound device opening or closing): it gets the volume, and
  // the music playing starts again on it. Voices of the old backend are forgotten.
  void set_backend(AudioBackend& backend);

  // Names of the clips played so far, most recent last (bounded; tests read it).
  const std::vector<std::string>& played() const { return played_; }

 private:
  void Remember(const ClipRef& clip);

  void TraceMix(const char* bus, float value);

  struct Voice {
    float gain;
    AudioBus bus;
  };
  AudioBackend* backend_;
  Trace* trace_;
  float listener_volume_ = 1.0f;
  float master_volume_ = 1.0f;
  float music_volume_ = 1.0f;
  float effects_volume_ = 1.0f;
  std::map<uint32_t, Voice> voices_;  // started with StartVoice, not yet stopped
  struct Music {
    std::string piece;
    std::vector<uint32_t> voices;
    std::vector<float> gains;
    float duck = 1.0f;
    std::function<std::vector<ClipRef>()> layers;
  };
  void StartMusicVoices();
  void UpdateMusicGains();
  Music music_;
  glm::vec3 listener_position_{0.0f};
  glm::vec3 listener_right_{1.0f, 0.0f, 0.0f};
  std::vector<std::string> played_;
};

// A sound source on an object: a clip, a volume, optionally looping.
class AudioSource : public Behaviour {
 public:
  ClipRef clip;
  float volume = 1.0f;
  bool loop = false;
  bool play_on_start = false;
  AudioBus bus = AudioBus::kEffects;

  void Play();
  void Stop();
  void PlayOneShot(const ClipRef& one_shot, float volume_scale = 1.0f);
  bool playing() const { return voice_ != 0; }
  void set_volume(float v);

 protected:
  void OnStarted() override;
  void OnDisabled() override { Stop(); }
  void OnDestroyed() override { Stop(); }

 private:
  uint32_t voice_ = 0;
};

}  // namespace engine
