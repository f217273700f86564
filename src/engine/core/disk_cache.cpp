#include "engine/core/disk_cache.h"
#include "engine/core/identity.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef __EMSCRIPTEN__
#include <link.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'S', 'C', 'A', 'R', 'N', 'C', 'A', 'C'};
// Read treats an entry with any other number as absent, so a change of layout needs a new number
// here.
constexpr uint32_t kFormat = 1;
// Entries bigger than this are not ours (the navigation mesh is about 1 MB).
constexpr uint64_t kLargestEntry = 256ull << 20;
// A temporary file this old was left by a process that died while writing.
constexpr auto kAbandonedTemporary = std::chrono::minutes(10);

struct Header {
  char magic[8];
  uint32_t format;
  uint32_t reserved;
  uint64_t kind;
  uint64_t key;
  uint64_t length;
  uint64_t checksum;
};
static_assert(sizeof(Header) == 48, "the header layout is part of the file format");

#ifdef __EMSCRIPTEN__
// The browser and node builds have no ELF notes: their start-up code passes a hash of the
// program's wasm as <env_prefix>BUILD_ID (web/page/pre.js, web/node_pre.js).
uint64_t ProgramFingerprint() {
  static const uint64_t fingerprint = [] {
    const char* id = std::getenv((CurrentIdentity().env_prefix + "BUILD_ID").c_str());
    return id == nullptr ? uint64_t{0} : HashBytes(id, std::strlen(id));
  }();
  return fingerprint;
}
#else
// The main program's GNU build id (a hash the linker writes of the whole program), or 0.
int FindBuildId(dl_phdr_info* info, size_t /*size*/, void* out) {
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_NOTE) continue;
    const auto* p = reinterpret_cast<const uint8_t*>(info->dlpi_addr + ph.p_vaddr);
    const uint8_t* end = p + ph.p_memsz;
    while (p + sizeof(ElfW(Nhdr)) <= end) {
      const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(p);
      const uint8_t* name = p + sizeof(ElfW(Nhdr));
      const uint8_t* desc = name + ((note->n_namesz + 3) & ~3u);
      if (desc + note->n_descsz > end) break;
      if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 &&
          std::memcmp(name, "GNU", 4) == 0) {
        *static_cast<uint64_t*>(out) = HashBytes(desc, note->n_descsz);
        return 1;
      }
      p = desc + ((note->n_descsz + 3) & ~3u);
    }
  }
  return 1;  // only the first object, the program itself
}

uint64_t ProgramFingerprint() {
  static const uint64_t fingerprint = [] {
    uint64_t id = 0;
    dl_iterate_phdr(FindBuildId, &id);
    if (id != 0) return id;
    // No build id: the program file's size and time stand in for it.
    struct stat st {};
    if (::stat("/proc/self/exe", &st) != 0) return uint64_t{0};
    const int64_t parts[] = {static_cast<int64_t>(st.st_size), st.st_mtim.tv_sec,
                             st.st_mtim.tv_nsec, static_cast<int64_t>(st.st_ino)};
    return HashBytes(parts, sizeof parts);
  }();
  return fingerprint;
}
#endif

// An entry's key as stored: the caller's key and the program that made the entry, so a new
// build never reads what an old one wrote (the code is an input too).
uint64_t StoredKey(uint64_t key) {
  const uint64_t program = ProgramFingerprint();
  // The caller's key goes in as the seed, so both values shape the result.
  return HashBytes(&program, sizeof program, key);
}

uint64_t KindHash(const std::string& kind) {
  return HashBytes(kind.data(), kind.size());
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped. An interrupted
// call is repeated; any other error, or no progress, fails the whole write.
bool WriteAll(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

uint64_t HashBytes(const void* data, size_t size, uint64_t seed) {
  uint64_t h = seed;
  auto mix = [&h](uint64_t word) {
    h ^= word;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
  };
  const auto* p = static_cast<const unsigned char*>(data);
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    // Copied rather than read through a cast pointer, because the data may not be aligned for a
    // 64-bit load.
    std::memcpy(&word, p + i, 8);
    mix(word);
  }
  uint64_t tail = 0;
  if (size > i) std::memcpy(&tail, p + i, size - i);  // an empty vector's data may be null
  // The length goes into the top byte so that trailing zeros count: one zero byte and two zero
  // bytes have the same tail but mix in 1 << 56 and 2 << 56.
  mix(tail ^ (static_cast<uint64_t>(size) << 56));
  return h;
}

DiskCache::DiskCache(fs::path folder) : folder_(std::move(folder)) {
  if (enabled()) SetAsideWhatACrashLeft();
}

namespace {
constexpr const char* kLoadingMark = ".loading-";
}  // namespace

DiskCache::Loading::Loading(const DiskCache& cache, const std::string& kind, uint64_t key) {
  if (!cache.enabled()) return;
  mark_ = cache.PathOf(kind, key).string() + kLoadingMark + std::to_string(::getpid());
  const int fd = ::open(mark_.c_str(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) {
    mark_.clear();  // No folder yet, or a read-only one: nothing to set aside next time.
    return;
  }
  ::close(fd);
}

DiskCache::Loading::~Loading() {
  if (!mark_.empty()) ::unlink(mark_.c_str());
}

void DiskCache::SetAsideWhatACrashLeft() {
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const size_t at = name.rfind(kLoadingMark);
    if (at == std::string::npos) continue;
    const std::string pid_text = name.substr(at + std::strlen(kLoadingMark));
    char* end_of_pid = nullptr;
    const long pid = std::strtol(pid_text.c_str(), &end_of_pid, 10);
    if (pid_text.empty() || *end_of_pid != '\0' || pid <= 0) continue;
    // A process still loading it (another copy, starting at the same time) is left alone.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    const fs::path entry = folder_ / name.substr(0, at);
    const fs::path aside = entry.string() + ".set-aside";
    std::error_code move_ec;
    if (fs::is_regular_file(entry, move_ec)) {
      fs::rename(entry, aside, move_ec);
      if (!move_ec) set_aside_.push_back(aside);
    }
    fs::remove(it->path(), move_ec);
  }
}

fs::path DiskCache::PathOf(const std::string& kind, uint64_t key) const {
  // The suffix takes 1 + 16 + 4 characters and the terminator, 22 of the 32 bytes.
  char name[32];
  std::snprintf(name, sizeof name, "-%016llx.bin", static_cast<unsigned long long>(StoredKey(key)));
  return folder_ / (kind + name);
}

std::optional<std::vector<uint8_t>> DiskCache::Read(const std::string& kind, uint64_t key) const {
  if (!enabled()) return std::nullopt;
  // Without blocking, and only a regular file: a FIFO of the entry's name must not hang us.
  const int fd = ::open(PathOf(kind, key).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<uint64_t>(info.st_size) > kLargestEntry + sizeof(Header)) {
    ::close(fd);
    return std::nullopt;
  }
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) {
    ::close(fd);
    return std::nullopt;
  }
  std::optional<std::vector<uint8_t>> result;
  Header header{};
  if (std::fread(&header, sizeof header, 1, file) == 1 &&
      std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 && header.format == kFormat &&
      header.kind == KindHash(kind) && header.key == StoredKey(key) &&
      header.length <= kLargestEntry) {
    std::vector<uint8_t> bytes(static_cast<size_t>(header.length));
    const bool whole = bytes.empty() || std::fread(bytes.data(), bytes.size(), 1, file) == 1;
    const bool nothing_after = std::fgetc(file) == EOF;
    if (whole && nothing_after && HashBytes(bytes.data(), bytes.size()) == header.checksum) {
      result = std::move(bytes);
    }
  }
  std::fclose(file);
  return result;
}

bool DiskCache::Write(const std::string& kind, uint64_t key, std::span<const uint8_t> bytes) const {
  if (!enabled()) return false;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  const fs::path target = PathOf(kind, key);
  // One temporary name per process and write, so writers never share a file.
  static std::atomic<uint64_t> writes{0};
  const fs::path temporary =
      target.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++writes);
  // O_EXCL makes the open fail if the name already exists, instead of writing into that file.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // Zeroed first, so the reserved field has a fixed value on disk.
  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.format = kFormat;
  header.kind = KindHash(kind);
  header.key = StoredKey(key);
  header.length = bytes.size();
  header.checksum = HashBytes(bytes.data(), bytes.size());
  bool ok = WriteAll(fd, &header, sizeof header) && WriteAll(fd, bytes.data(), bytes.size());
  // close stands first so that it runs even after a failed write, and its own error also counts as
  // a failure.
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = std::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  // Runs after the rename, so the new entry is counted against the limit.
  Prune(kind);
  return true;
}

void DiskCache::Prune(const std::string& kind) const {
  std::error_code ec;
  std::vector<std::pair<fs::file_time_type, fs::path>> entries;
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(kind + "-", 0) != 0) continue;
    // Kept apart from ec, which the loop condition tests: a file that vanishes during the scan is
    // skipped and the scan goes on.
    std::error_code time_ec;
    const auto written = fs::last_write_time(it->path(), time_ec);
    if (time_ec) continue;
    if (name.find(".tmp-") != std::string::npos) {
      if (now - written > kAbandonedTemporary) fs::remove(it->path(), time_ec);
      continue;
    }
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bin") == 0) {
      entries.emplace_back(written, it->path());
    }
  }
  if (entries.size() <= static_cast<size_t>(kMaxEntriesPerKind)) return;
  std::sort(entries.begin(), entries.end());  // oldest first
  // With 10 entries and a limit of 8, i stops at 2 and the two oldest go.
  for (size_t i = 0; i + kMaxEntriesPerKind < entries.size(); ++i)
    fs::remove(entries[i].second, ec);
}

}  // namespace engine
