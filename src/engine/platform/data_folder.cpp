#include "engine/platform/data_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/core/identity.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// $HOME, or the home folder of the user database when HOME is unset; empty when neither.
fs::path HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    const passwd* user = getpwuid(getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] == '\0') return {};
  return fs::path(home);
}

// $`variable`/<the game's folder> when the variable holds an absolute path (relative or empty
// values are to be ignored), else `fallback` under the home folder.
fs::path UserFolder(const char* variable, const fs::path& fallback) {
  const char* xdg = std::getenv(variable);
  const std::string& folder = CurrentIdentity().folder;
  if (xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / folder;
  const fs::path home = HomeFolder();
  if (home.empty()) return {};
  return home / fallback / folder;
}

}  // namespace

fs::path DataFolder::CachePath(const std::optional<std::string>& data_dir) {
  const char* off = std::getenv((CurrentIdentity().env_prefix + "NO_CACHE").c_str());
  if (off != nullptr && off[0] != '\0' && std::strcmp(off, "0") != 0) return {};
  if (data_dir) {
    if (data_dir->empty()) return {};
    std::error_code ec;
    fs::path folder = fs::absolute(*data_dir, ec);
    if (ec) folder = *data_dir;
    return (folder / "cache").lexically_normal();
  }
  return UserFolder("XDG_CACHE_HOME", ".cache");
}

fs::path DataFolder::DefaultPath() {
  return UserFolder("XDG_DATA_HOME", fs::path(".local") / "share");
}

DataFolder DataFolder::Resolve(const std::optional<std::string>& data_dir) {
  DataFolder folder;
  std::error_code ec;
  if (data_dir) {
    if (data_dir->empty()) {
      folder.error = "the data folder given is empty";
      return folder;
    }
    folder.path = fs::absolute(*data_dir, ec);
    if (ec) folder.path = *data_dir;
  } else {
    folder.path = DefaultPath();
    if (folder.path.empty()) {
      folder.error = "no home folder to keep the game's data in (set HOME or use --data-dir)";
      return folder;
    }
  }
  folder.path = folder.path.lexically_normal();
  // "/a/b/" names the same folder as "/a/b".
  if (!folder.path.has_filename() && folder.path != folder.path.root_path()) {
    folder.path = folder.path.parent_path();
  }

  fs::create_directories(folder.path, ec);
  if (ec || !fs::is_directory(folder.path, ec)) {
    folder.error = "cannot create the data folder " + folder.path.string() + ": " +
                   (ec ? ec.message() : std::string("it is not a folder"));
    return folder;
  }
  // A fresh name of our own: an old file, link or FIFO in the folder is never opened, so the
  // check cannot block.
  const fs::path probe = folder.path / (".write-check-" + std::to_string(::getpid()));
  ::unlink(probe.c_str());
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                  0600);
  if (fd < 0) {
    folder.error =
        "cannot write in the data folder " + folder.path.string() + ": " + std::strerror(errno);
    return folder;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return folder;
}

}  // namespace engine
