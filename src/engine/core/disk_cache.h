// Files that can always be made again (the navigation mesh, baked textures), kept in a cache
// folder so the next run starts faster: `$XDG_CACHE_HOME/<the game's folder>`, or `cache/` inside
// the data folder given with --data-dir (DataFolder::CachePath).
//
// An entry is named by its kind and a 64-bit key, the hash of everything that went into it,
// mixed with the program's build id so a new build never reads what an old one made
// ("navmesh-0123456789abcdef.bin"). Its file carries a header (magic, format, kind, key,
// length) and a checksum of the bytes, so a file that is missing, cut short, overwritten, of
// another key or another format reads as absent: the caller makes the thing again and
// writes it back. Nothing read from the folder is trusted beyond that check; callers still
// check what they decode.
//
// Writes go to a temporary file of the writing process in the same folder and are renamed
// over the entry in one step, so a reader (another process included) sees the old file or the
// new one, never a half-written one. Failures to read or write are silent: the cache is only
// ever a shortcut. Each kind keeps its newest kMaxEntriesPerKind files.
//
// Only regular files are read, opened without blocking (a FIFO or a device of an entry's name
// reads as absent). A caller that decodes an entry holds a Loading mark meanwhile; should the
// process die then (a crash inside the decoder, or in what the decoded data feeds), the next
// DiskCache on the folder finds the mark and sets the entry aside as "<entry>.set-aside", so
// it is made again instead of crashing every start.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class DiskCache {
 public:
  static constexpr int kMaxEntriesPerKind = 8;

  // A cache in `folder` (created on the first write). An empty folder: a cache that keeps
  // nothing (every read misses, writes are dropped).
  explicit DiskCache(std::filesystem::path folder);

  bool enabled() const { return !folder_.empty(); }
  const std::filesystem::path& folder() const { return folder_; }

  // The bytes stored for (kind, key), or nothing when there is no sound entry.
  std::optional<std::vector<uint8_t>> Read(const std::string& kind, uint64_t key) const;
  // Stores `bytes` for (kind, key), replacing the entry in one step. False when it could not.
  bool Write(const std::string& kind, uint64_t key, std::span<const uint8_t> bytes) const;

  // The file of an entry (tests damage it on purpose).
  std::filesystem::path PathOf(const std::string& kind, uint64_t key) const;

  // While it lives, the entry counts as being loaded by this process (see above).
  class [[nodiscard]] Loading {
   public:
    Loading(const DiskCache& cache, const std::string& kind, uint64_t key);
    ~Loading();
    Loading(const Loading&) = delete;
    Loading& operator=(const Loading&) = delete;

   private:
    std::filesystem::path mark_;
  };

  // The entries set aside by this DiskCache when it was made (a run before died loading them).
  const std::vector<std::filesystem::path>& set_aside() const { return set_aside_; }

 private:
  void Prune(const std::string& kind) const;
  void SetAsideWhatACrashLeft();
  std::vector<std::filesystem::path> set_aside_;
  std::filesystem::path folder_;
};

// A 64-bit hash of `size` bytes, continuing from `seed` (chain calls to hash several pieces).
uint64_t HashBytes(const void* data, size_t size, uint64_t seed = 0x9E3779B97F4A7C15ull);

}  // namespace engine
