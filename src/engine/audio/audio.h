// The audio service: one-shot clips (at a position or not), looping sources, and the global
// listener volume. Playback goes to a backend: silent when headless, the sound device in a
// window.
#pragma once

#include <cstdint>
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
};

// Plays nothing; used headless and when no sound device opens.
class SilentAudioBackend : public AudioBackend {
 public:
  uint32_t Start(const ClipRef&, float, float, bool) override { return ++next_; }
  void Stop(uint32_t) override {}
  void SetGain(uint32_t, float) override {}
  void SetMasterGain(float) override {}

 private:
  uint32_t next_ = 0;
};

class Audio {
 public:
  Audio(AudioBackend& backend, Trace* trace) : backend_(&backend), trace_(trace) {}

  // The global listener volume, 0..1 (traced as a `volume` event when it changes).
  float listener_volume() const { return listener_volume_; }
  void set_listener_volume(float volume);

  // Plays a clip once; at a position it is panned against the listener.
  void PlayOnce(const ClipRef& clip, float volume = 1.0f);
  void PlayOnceAt(const ClipRef& clip, const glm::vec3& position, float volume = 1.0f);

  // Where the listener is (the active camera), for panning and distance fall-off.
  void set_listener(const glm::vec3& position, const glm::vec3& right) {
    listener_position_ = position;
    listener_right_ = right;
  }

  AudioBackend& backend() { return *backend_; }
  void set_backend(AudioBackend& backend) { backend_ = &backend; }

  // Names of the clips played so far, most recent last (bounded; tests read it).
  const std::vector<std::string>& played() const { return played_; }

 private:
  void Remember(const ClipRef& clip);

  AudioBackend* backend_;
  Trace* trace_;
  float listener_volume_ = 1.0f;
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
