// The per-user folder of the preference store and screenshots.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct DataFolder {
  // The folder, absolute. Set even when `error` is, so messages can name it.
  std::filesystem::path path;
  // Why the folder cannot be used (cannot be created, or files cannot be written in it).
  std::optional<std::string> error;

  // The game's folder name is CurrentIdentity().folder (<folder> below).
  // `data_dir` (the --data-dir option) wins; otherwise $XDG_DATA_HOME/<folder> when that is
  // an absolute path, otherwise $HOME/.local/share/<folder> (the home from the user database
  // when HOME is unset). Creates the folder and checks that a file can be written in it.
  static DataFolder Resolve(const std::optional<std::string>& data_dir = std::nullopt);
  // The default folder without creating it; empty when no home folder can be found.
  static std::filesystem::path DefaultPath();

  // The folder of files that can be made again (DiskCache), not created here: `cache/` inside
  // `data_dir` when that is given; otherwise $XDG_CACHE_HOME/<folder> when that is an absolute
  // path, otherwise $HOME/.cache/<folder>. Empty (no cache) when <env_prefix>NO_CACHE is set to
  // anything but "" or "0", or when no home folder can be found.
  static std::filesystem::path CachePath(const std::optional<std::string>& data_dir);
};

}  // namespace engine
