// A sound: mono float samples at 44.1 kHz. The game's sounds are synthesised in code.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
  static constexpr int kSampleRate = 44100;
  std::string name;
  std::vector<float> samples;  // -1..1
  double seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
