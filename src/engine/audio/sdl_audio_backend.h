// Sound through SDL's audio device: every playing clip is a voice, mixed in the device's
// callback (stereo float at 44.1 kHz), each with its gain and pan, all scaled by the master
// gain (the listener volume). At most kMaxVoices play at once; a new one-shot then replaces
// the oldest one-shot.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace engine {

class SdlAudioBackend : public AudioBackend {
 public:
  static constexpr size_t kMaxVoices = 32;

  // Opens the default sound device and starts it. nullptr (with the reason) when no device
  // opens; the game then plays silently.
  static std::unique_ptr<SdlAudioBackend> Open(std::string* error);
  // A mixer with no device: Mix() is called by hand (tests).
  static std::unique_ptr<SdlAudioBackend> WithoutDevice();
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  uint32_t Start(const ClipRef& clip, float gain, float pan, bool loop) override;
  void Stop(uint32_t voice) override;
  void SetGain(uint32_t voice, float gain) override;
  void SetMasterGain(float gain) override;

  // Adds `frames` stereo frames (left, right interleaved) of every voice to silence in `out`
  // and advances them; what the device callback runs.
  void Mix(float* out, int frames);
  size_t voice_count() const;
  float master_gain() const { return master_gain_; }
  bool has_device() const { return device_ != 0; }

 private:
  struct Voice {
    uint32_t id = 0;
    ClipRef clip;
    size_t position = 0;
    float gain = 1.0f;
    float pan = 0.0f;
    bool loop = false;
  };
  SdlAudioBackend() = default;
  static void Callback(void* self, uint8_t* stream, int bytes);
  void Lock() const;
  void Unlock() const;

  uint32_t device_ = 0;
  std::vector<Voice> voices_;
  uint32_t next_id_ = 1;
  float master_gain_ = 1.0f;
};

}  // namespace engine
