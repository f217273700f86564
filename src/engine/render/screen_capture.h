// Screen captures: PNG files of the finished frame.
//
// Anyone may ask for a capture during a frame (ScreenCaptures::Request); the renderer answers
// at the end of that frame, after everything has been drawn (scene, interface, ads), reading
// the screen once for all the frame's requests. Each file is written to a temporary file in
// the same folder and then renamed over the old one, so a reader never sees a half-written
// capture; each file written is traced as {"ev":"screenshot","path":...}. A capture whose
// file cannot be written is dropped (and said so in the debug log).
//
// Headless there is no renderer, and requests are never answered.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene_system.h"

namespace engine {

class Engine;

// A screen image: 8-bit RGBA, the top row first.
struct CapturedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// PNG bytes of `image` (32-bit RGBA); empty if it cannot be encoded.
std::vector<uint8_t> EncodePng(const CapturedImage& image);

// Replaces `path` with `bytes` so that no reader sees a partial file: writes a temporary file
// next to it, flushes it, then renames it over `path`. On failure returns false, says why in
// `error` and leaves any old file in place.
bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                         std::string* error);

// Encodes and writes one capture, tracing the file on success. Returns false (after a debug
// log line) when it could not be written.
bool SaveCapture(Engine& engine, const CapturedImage& image, const std::filesystem::path& path);

// The frame's capture requests, per scene.
class ScreenCaptures : public SceneSystem {
 public:
  explicit ScreenCaptures(Scene& scene) : scene_(scene) {}

  // Asks for a capture of this frame to `path` (an absolute path, normally in the data
  // folder). Asking twice for the same path in one frame writes it once.
  void Request(const std::filesystem::path& path);
  bool pending() const { return !requests_.empty(); }
  const std::vector<std::filesystem::path>& requests() const { return requests_; }

  // The renderer's end of frame: when there are requests, reads the screen with `read` once
  // and writes every requested file. Returns how many files were written.
  int Fulfil(const std::function<bool(CapturedImage*)>& read);

 private:
  Scene& scene_;
  std::vector<std::filesystem::path> requests_;
};

}  // namespace engine
