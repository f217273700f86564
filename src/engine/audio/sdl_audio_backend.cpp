/*
 * Mixes the playing clips into one stereo float stream, either in SDL's audio callback or when Mix
 * is called by hand. Start, Stop and SetGain edit the voice list that the callback's thread reads,
 * so each takes the device lock first; Mix takes none, because the callback already runs under it.
 * A one-shot leaves the list when its samples run out or a newer voice needs its slot, a looping
 * voice when it is stopped or displaced.
 */
#include "engine/audio/sdl_audio_backend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>

namespace engine {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("cannot start SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
  SDL_AudioSpec want{};
  want.freq = AudioClip::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioBackend::Callback;
  want.userdata = backend.get();
  SDL_AudioSpec have{};
  // The final 0 allows no change of format: SDL converts for the hardware, and the callback still
  // gets 44.1 kHz stereo float.
  backend->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (backend->device_ == 0) {
    if (error) *error = std::string("no sound device: ") + SDL_GetError();
    // device_ is still 0 here, so the destructor will not balance the SDL_InitSubSystem call
    // above.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(backend->device_, 0);
  return backend;
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::WithoutDevice() {
  return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend());
}

SdlAudioBackend::~SdlAudioBackend() {
  // Closing the device ends the callback before voices_ is destroyed.
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlAudioBackend::Lock() const {
  if (device_ != 0) SDL_LockAudioDevice(device_);
}

void SdlAudioBackend::Unlock() const {
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

uint32_t SdlAudioBackend::Start(const ClipRef& clip, float gain, float pan, bool loop) {
  // An empty looping clip must not reach Mix, which would rewind it and read a sample that does
  // not exist.
  if (!clip || clip->samples.empty()) return 0;
  Voice v;
  v.clip = clip;
  v.gain = std::max(gain, 0.0f);
  v.pan = std::clamp(pan, -1.0f, 1.0f);
  v.loop = loop;
  Lock();
  v.id = next_id_++;
  // When the counter wraps, 0 is skipped because it means that nothing plays.
  if (next_id_ == 0) next_id_ = 1;
  if (voices_.size() >= kMaxVoices) {
    // The oldest one-shot makes room; if all loop, the oldest voice.
    auto oldest =
        std::find_if(voices_.begin(), voices_.end(), [](const Voice& x) { return !x.loop; });
    voices_.erase(oldest != voices_.end() ? oldest : voices_.begin());
  }
  voices_.push_back(v);
  const uint32_t id = v.id;
  Unlock();
  return id;
}

void SdlAudioBackend::Stop(uint32_t voice) {
  Lock();
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
  Unlock();
}

void SdlAudioBackend::SetGain(uint32_t voice, float gain) {
  Lock();
  for (Voice& v : voices_) {
    if (v.id == voice) v.gain = std::max(gain, 0.0f);
  }
  Unlock();
}

void SdlAudioBackend::SetMasterGain(float gain) {
  Lock();
  master_gain_ = std::clamp(gain, 0.0f, 1.0f);
  Unlock();
}

size_t SdlAudioBackend::voice_count() const {
  Lock();
  const size_t n = voices_.size();
  Unlock();
  return n;
}

void SdlAudioBackend::Mix(float* out, int frames) {
  std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
  for (Voice& v : voices_) {
    const std::vector<float>& s = v.clip->samples;
    // Constant-power pan.
    const float angle = (v.pan + 1.0f) * 0.25f * 3.14159265f;
    // At the centre the angle is pi/4, and 0.7071 * 1.4142 leaves both sides at gain 1; hard left
    // gives 1.414 and 0.
    const float left = v.gain * master_gain_ * std::cos(angle) * 1.41421356f;
    const float right = v.gain * master_gain_ * std::sin(angle) * 1.41421356f;
    for (int f = 0; f < frames; ++f) {
      if (v.position >= s.size()) {
        if (!v.loop) break;
        v.position = 0;
      }
      const float x = s[v.position++];
      out[2 * f] += x * left;
      out[2 * f + 1] += x * right;
    }
  }
  std::erase_if(voices_,
                [](const Voice& v) { return !v.loop && v.position >= v.clip->samples.size(); });
  // A soft limit instead of hard clipping when many voices add up.
  for (int i = 0; i < 2 * frames; ++i) {
    // Samples below 0.8 pass unchanged; above it the curve flattens towards 1, so 1.0 becomes 0.8
    // + 0.2 * tanh(1), about 0.95.
    const float x = out[i];
    out[i] = std::abs(x) < 0.8f
                 ? x
                 : std::copysign(0.8f + 0.2f * std::tanh((std::abs(x) - 0.8f) / 0.2f), x);
  }
}

void SdlAudioBackend::Callback(void* self, uint8_t* stream, int bytes) {
  // SDL holds the device lock while the callback runs.
  auto* backend = static_cast<SdlAudioBackend*>(self);
  backend->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace engine
