#include "engine/platform/data_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAppFolder = "scarnfold";

}  // namespace

fs::path DataFolder::DefaultPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative or empty values are to be ignored.
  if (xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / kAppFolder;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    const passwd* user = getpwuid(getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  if (home == nullptr || home[0] == '\0') return {};
  return fs::path(home) / ".local" / "share" / kAppFolder;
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
  const fs::path probe = folder.path / ".write-check";
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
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
