// Files that can always be made again (the navigation mesh, baked textures), kept in a cache
// folder so the next run starts faster: `$XDG_CACHE_HOME/scarnfold`, or `cache/` inside the
// data folder given with --data-dir (DataFolder::CachePath).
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

 private:
  void Prune(const std::string& kind) const;
  std::filesystem::path folder_;
};

// A 64-bit hash of `size` bytes, continuing from `seed` (chain calls to hash several pieces).
uint64_t HashBytes(const void* data, size_t size, uint64_t seed = 0x9E3779B97F4A7C15ull);

}  // namespace engine
