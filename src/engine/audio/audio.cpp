/*
 * Keeps the game's volumes, looping voices and layered music, and passes the resulting gains to an
 * exchangeable AudioBackend. A voice's gain is multiplied by its bus volume before it is sent,
 * while the listener and master volumes go to the backend together as one master gain. AudioSource
 * is the component side: it sends one-shot effects to PlayOnce and keeps a voice id for sounds it
 * may have to stop or change.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/trace.h"

namespace engine {

void Audio::set_listener_volume(float volume) {
  // Clamped before the comparison, so asking for 1.5 when the volume is already 1 does nothing.
  volume = std::clamp(volume, 0.0f, 1.0f);
  if (volume == listener_volume_) return;
  listener_volume_ = volume;
  backend_->SetMasterGain(listener_volume_ * master_volume_);
  if (trace_ != nullptr && trace_->enabled()) {
    JsonWriter w = trace_->Begin("volume");
    w.Key("value").Number(volume);
    trace_->Write(w);
  }
}

void Audio::TraceMix(const char* bus, float value) {
  if (trace_ == nullptr || !trace_->enabled()) return;
  JsonWriter w = trace_->Begin("mix");
  w.Key("bus").String(bus);
  w.Key("value").Number(value);
  trace_->Write(w);
}

void Audio::set_master_volume(float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  if (volume == master_volume_) return;
  master_volume_ = volume;
  backend_->SetMasterGain(listener_volume_ * master_volume_);
  TraceMix("master", volume);
}

float Audio::bus_volume(AudioBus bus) const {
  return bus == AudioBus::kMusic ? music_volume_ : effects_volume_;
}

void Audio::set_bus_volume(AudioBus bus, float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  float& current = bus == AudioBus::kMusic ? music_volume_ : effects_volume_;
  if (volume == current) return;
  current = volume;
  // Only looping voices are in voices_, so one-shots already playing keep the volume they started
  // with.
  for (const auto& [id, v] : voices_) {
    if (v.bus == bus) backend_->SetGain(id, v.gain * volume);
  }
  TraceMix(bus == AudioBus::kMusic ? "music" : "effects", volume);
}

uint32_t Audio::StartVoice(const ClipRef& clip, float gain, bool loop, AudioBus bus) {
  if (!clip) return 0;
  Remember(clip);
  const uint32_t id = backend_->Start(clip, gain * bus_volume(bus), 0.0f, loop);
  // The gain is stored without the bus volume, so a later bus change can be applied afresh: a gain
  // of 0.5 on a bus at 0.4 plays at 0.2, and at 0.3 once the bus is at 0.6. An id of 0 means that
  // no voice started.
  if (id != 0 && loop) voices_[id] = {gain, bus};
  return id;
}

void Audio::SetVoiceGain(uint32_t voice, float gain) {
  auto it = voices_.find(voice);
  const float bus = it != voices_.end() ? bus_volume(it->second.bus) : effects_volume_;
  if (it != voices_.end()) it->second.gain = gain;
  backend_->SetGain(voice, gain * bus);
}

void Audio::StopVoice(uint32_t voice) {
  voices_.erase(voice);
  backend_->Stop(voice);
}

void Audio::PlayMusic(const std::string& piece, const std::function<std::vector<ClipRef>()>& layers,
                      const std::vector<float>& gains) {
  // Asking for the current piece again lets it play on without a restart, and the new gains are
  // ignored.
  if (piece == music_.piece) return;
  StopMusic();
  music_.piece = piece;
  music_.gains = gains;
  // The function is kept, not just its clips, so that StartMusicVoices can build the layers again
  // after a change of backend.
  music_.layers = layers;
  StartMusicVoices();
  if (trace_ != nullptr && trace_->enabled()) trace_->Event("music", "piece", piece);
}

void Audio::StartMusicVoices() {
  music_.voices.clear();
  // With an inaudible backend the clips are not even built. The piece stays recorded, and
  // set_backend starts it once an audible backend arrives.
  if (!backend_->audible() || !music_.layers) return;
  const std::vector<ClipRef> clips = music_.layers();
  for (size_t i = 0; i < clips.size(); ++i) {
    const float g = i < music_.gains.size() ? music_.gains[i] : 1.0f;
    // The id is stored even when it is 0, so that voices[i] always belongs to layer i.
    music_.voices.push_back(StartVoice(clips[i], g * music_.duck, true, AudioBus::kMusic));
  }
}

void Audio::set_backend(AudioBackend& backend) {
  if (&backend == backend_) return;
  backend_ = &backend;
  // The ids came from the old backend and mean nothing to the new one. Clearing them must come
  // before StartMusicVoices, which adds new ones.
  voices_.clear();
  backend_->SetMasterGain(listener_volume_ * master_volume_);
  StartMusicVoices();
}

void Audio::StopMusic() {
  for (uint32_t v : music_.voices) {
    if (v != 0) StopVoice(v);
  }
  music_ = Music{};
}

void Audio::UpdateMusicGains() {
  for (size_t i = 0; i < music_.voices.size(); ++i) {
    const float g = i < music_.gains.size() ? music_.gains[i] : 1.0f;
    if (music_.voices[i] != 0) SetVoiceGain(music_.voices[i], g * music_.duck);
  }
}

void Audio::SetMusicLayerGain(size_t layer, float gain) {
  // Layers in between are filled with 1, the gain they already play at: with gains {0.8}, setting
  // layer 2 to 0.3 gives {0.8, 1, 0.3}.
  if (layer >= music_.gains.size()) music_.gains.resize(layer + 1, 1.0f);
  gain = std::clamp(gain, 0.0f, 1.0f);
  if (music_.gains[layer] == gain) return;
  music_.gains[layer] = gain;
  UpdateMusicGains();
}

float Audio::music_layer_gain(size_t layer) const {
  return layer < music_.gains.size() ? music_.gains[layer] : 0.0f;
}

void Audio::SetMusicDuck(float duck) {
  duck = std::clamp(duck, 0.0f, 1.0f);
  if (music_.duck == duck) return;
  music_.duck = duck;
  UpdateMusicGains();
}

void Audio::Remember(const ClipRef& clip) {
  // Keeps at most 256 names by dropping the oldest 128 when full. The clip must not be null.
  if (played_.size() >= 256) played_.erase(played_.begin(), played_.begin() + 128);
  played_.push_back(clip->name);
}

void Audio::PlayOnce(const ClipRef& clip, float volume) {
  if (!clip) return;
  Remember(clip);
  backend_->Start(clip, volume * effects_volume_, 0.0f, false);
}

// At distance 40 the gain is 10 / 40, a quarter. Pan stays within 0.7 either way, and a sound
// closer than 0.001 is centred, which avoids dividing by a distance of zero.
void Audio::PlayOnceAt(const ClipRef& clip, const glm::vec3& position, float volume) {
  if (!clip) return;
  Remember(clip);
  const glm::vec3 to_sound = position - listener_position_;
  const float distance = glm::length(to_sound);
  // Full volume within 10 units, fading with distance beyond; panned by the side it is on.
  const float gain = volume * effects_volume_ * (distance < 10.0f ? 1.0f : 10.0f / distance);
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
  if (!loop && bus == AudioBus::kEffects) {
    // voice_ stays 0 here, so Stop and set_volume do not affect a one-shot that is already
    // playing.
    audio.PlayOnce(clip, volume);  // one-shots end by themselves
    return;
  }
  voice_ = audio.StartVoice(clip, volume, loop, bus);
}

void AudioSource::Stop() {
  if (voice_ == 0) return;
  // The scene or the audio service may be gone by now; voice_ is cleared in either case.
  if (object().scene() != nullptr && engine().services().audio != nullptr) {
    engine().audio().StopVoice(voice_);
  }
  voice_ = 0;
}

void AudioSource::PlayOneShot(const ClipRef& one_shot, float volume_scale) {
  // PlayOnce scales by the effects volume, so a one-shot on the music bus goes through StartVoice
  // instead.
  if (bus == AudioBus::kMusic) {
    engine().audio().StartVoice(one_shot, volume * volume_scale, false, bus);
    return;
  }
  engine().audio().PlayOnce(one_shot, volume * volume_scale);
}

void AudioSource::set_volume(float v) {
  volume = std::clamp(v, 0.0f, 1.0f);
  if (voice_ != 0) engine().audio().SetVoiceGain(voice_, volume);
}

void AudioSource::OnStarted() {
  if (play_on_start) Play();
}

}  // namespace engine
