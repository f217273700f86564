#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/trace.h"

namespace engine {

void Audio::set_listener_volume(float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  if (volume == listener_volume_) return;
  listener_volume_ = volume;
  backend_->SetMasterGain(volume);
  if (trace_ != nullptr && trace_->enabled()) {
    JsonWriter w = trace_->Begin("volume");
    w.Key("value").Number(volume);
    trace_->Write(w);
  }
}

void Audio::Remember(const ClipRef& clip) {
  if (played_.size() >= 256) played_.erase(played_.begin(), played_.begin() + 128);
  played_.push_back(clip->name);
}

void Audio::PlayOnce(const ClipRef& clip, float volume) {
  if (!clip) return;
  Remember(clip);
  backend_->Start(clip, volume, 0.0f, false);
}

void Audio::PlayOnceAt(const ClipRef& clip, const glm::vec3& position, float volume) {
  if (!clip) return;
  Remember(clip);
  const glm::vec3 to_sound = position - listener_position_;
  const float distance = glm::length(to_sound);
  // Full volume within 10 units, fading with distance beyond; panned by the side it is on.
  const float gain = volume * (distance < 10.0f ? 1.0f : 10.0f / distance);
  const float pan =
      distance > 1e-3f
          ? std::clamp(glm::dot(to_sound / distance, listener_right_), -1.0f, 1.0f) * 0.7f
          : 0.0f;
  backend_->Start(clip, gain, pan, false);
}

void AudioSource::Play() {
  if (!clip) return;
  Stop();
  Audio& audio = engine().audio();
  if (!loop) {
    audio.PlayOnce(clip, volume);  // one-shots end by themselves
    return;
  }
  voice_ = audio.backend().Start(clip, volume, 0.0f, true);
}

void AudioSource::Stop() {
  if (voice_ == 0) return;
  if (object().scene() != nullptr && engine().services().audio != nullptr) {
    engine().audio().backend().Stop(voice_);
  }
  voice_ = 0;
}

void AudioSource::PlayOneShot(const ClipRef& one_shot, float volume_scale) {
  engine().audio().PlayOnce(one_shot, volume * volume_scale);
}

void AudioSource::set_volume(float v) {
  volume = std::clamp(v, 0.0f, 1.0f);
  if (voice_ != 0) engine().audio().backend().SetGain(voice_, volume);
}

void AudioSource::OnStarted() {
  if (play_on_start) Play();
}

}  // namespace engine
