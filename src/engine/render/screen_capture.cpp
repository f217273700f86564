/*
 * Turns the paths queued during a frame into PNG files on disk. Request gathers the paths; Fulfil
 * empties the queue, gets the pixels through the caller's callback and passes the same image to
 * SaveCapture for each path. SaveCapture encodes it afresh each time, and a path that fails does
 * not stop the ones after it.
 */
#include "engine/render/screen_capture.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stb_image_write.h>

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace engine {

namespace {

// stb_image_write hands `context` back untouched, which lets this plain function append to
// EncodePng's local vector.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> EncodePng(const CapturedImage& image) {
  std::vector<uint8_t> png;
  // The encoder is not told the buffer's length, so a short buffer would be read past its end: a 2
  // x 2 image must hold exactly 16 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    return png;
  }
  if (!stbi_write_png_to_func(AppendBytes, &png, image.width, image.height, 4, image.rgba.data(),
                              image.width * 4)) {
    png.clear();
  }
  return png;
}

bool WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                         std::string* error) {
  const std::filesystem::path folder = path.parent_path();
  // mkstemp fills in the X's in place, so `temp` then holds the real name. It shares the target's
  // folder because a rename cannot cross file systems.
  std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    if (error) *error = "cannot create a file in " + folder.string() + ": " + std::strerror(errno);
    return false;
  }
  size_t written = 0;
  while (written < bytes.size()) {
    // write() may take fewer bytes than asked, so each pass resumes at `written`.
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (error) *error = "cannot write " + temp + ": " + std::strerror(errno);
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    written += static_cast<size_t>(n);
  }
  // The data reaches the disk before the rename makes it visible under the real name.
  fchmod(fd, 0644);
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    if (error) *error = "cannot flush " + temp + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    if (error) *error = "cannot replace " + path.string() + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

bool SaveCapture(Engine& engine, const CapturedImage& image, const std::filesystem::path& path) {
  const std::vector<uint8_t> png = EncodePng(image);
  std::string error = png.empty() ? "the screen image could not be encoded" : "";
  if (png.empty() || !WriteFileAtomically(path, png, &error)) {
    engine.log().Write("Screenshot not saved: " + error);
    return false;
  }
  engine.trace().Event("screenshot", "path", path.string());
  return true;
}

void ScreenCaptures::Request(const std::filesystem::path& path) {
  if (std::find(requests_.begin(), requests_.end(), path) == requests_.end()) {
    requests_.push_back(path);
  }
}

int ScreenCaptures::Fulfil(const std::function<bool(CapturedImage*)>& read) {
  if (requests_.empty()) return 0;
  std::vector<std::filesystem::path> requests;
  // Emptied before the read, so a failed read drops these requests instead of repeating them next
  // frame.
  requests.swap(requests_);
  CapturedImage image;
  Engine& engine = scene_.engine();
  if (!read(&image)) {
    engine.log().Write("Screenshot not saved: the screen could not be read");
    return 0;
  }
  int written = 0;
  for (const auto& path : requests) written += SaveCapture(engine, image, path) ? 1 : 0;
  return written;
}

}  // namespace engine
