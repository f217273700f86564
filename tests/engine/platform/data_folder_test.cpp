/*
 * Checks how the data and cache folders are chosen from environment variables, an explicit
 * argument and the game's identity. The tests run the real resolver against a temporary directory,
 * then compare both the returned path and what was created on disk. Environment variables, the
 * identity and the working directory belong to the whole process, so each change is undone by a
 * scope guard or by hand right after the call that needed it.
 */
#include "engine/platform/data_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/identity.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::DataFolder;
using testing::HasSubstr;
using testing_support::TempDir;

// Sets (or, with nullopt, unsets) an environment variable for one test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied into a string because the setenv or unsetenv below may invalidate the pointer getenv
    // returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Held as a bare pointer, so the name must outlive the guard; the callers pass string literals.
  const char* name_;
  // Stays empty if the variable was not set, so that the destructor unsets it instead of leaving
  // it set to an empty string.
  std::optional<std::string> old_;
};

// The game's identity names the folders; the engine has no name of its own.
class GameFolder {
 public:
  GameFolder() : before_(engine::CurrentIdentity()) {
    // Starts from a full copy, so fields other than the two set here keep their current values.
    engine::Identity identity = before_;
    identity.folder = "somegame";
    identity.env_prefix = "SOMEGAME_";
    engine::SetIdentity(identity);
  }
  ~GameFolder() { engine::SetIdentity(before_); }

 private:
  engine::Identity before_;
};

TEST(DataFolder, DefaultFollowsXdgThenHome) {
  const GameFolder game;
  TempDir dir;
  const std::string xdg = (dir.path() / "xdg").string();
  const std::string home = (dir.path() / "home").string();
  struct Case {
    const char* name;
    std::optional<std::string> xdg;
    fs::path expected;
  } cases[] = {
      {"XDG_DATA_HOME set", xdg, dir.path() / "xdg" / "somegame"},
      {"XDG_DATA_HOME unset", std::nullopt, dir.path() / "home/.local/share/somegame"},
      {"XDG_DATA_HOME empty", std::string(), dir.path() / "home/.local/share/somegame"},
      {"XDG_DATA_HOME relative", std::string("rel/dir"), dir.path() / "home/.local/share/somegame"},
  };
  ScopedEnv home_env("HOME", home);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv xdg_env("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(DataFolder::DefaultPath(), c.expected);
    DataFolder folder = DataFolder::Resolve();
    EXPECT_FALSE(folder.error) << *folder.error;
    EXPECT_EQ(folder.path, c.expected);
    // Resolve creates the folder as well as naming it. The last three cases share one expected
    // path, so it must also accept a folder that already exists.
    EXPECT_TRUE(fs::is_directory(c.expected));
  }
}

TEST(DataFolder, TheCacheIsTheGamesFolderAndItsNoCacheVariableTurnsItOff) {
  const GameFolder game;
  TempDir dir;
  const ScopedEnv xdg_env("XDG_CACHE_HOME", dir.path().string());
  {
    // Cleared explicitly, or a value inherited from the shell running the tests could turn the
    // cache off here.
    const ScopedEnv off("SOMEGAME_NO_CACHE", std::nullopt);
    EXPECT_EQ(DataFolder::CachePath(std::nullopt), dir.path() / "somegame");
  }
  const ScopedEnv off("SOMEGAME_NO_CACHE", std::string("1"));
  EXPECT_TRUE(DataFolder::CachePath(std::nullopt).empty());
}

TEST(DataFolder, DataDirWinsAndIsMadeAbsolute) {
  TempDir dir;
  // Names a folder that does not exist yet, so its absence further down proves the fallback was
  // not touched when an explicit folder was given.
  ScopedEnv xdg_env("XDG_DATA_HOME", (dir.path() / "xdg").string());
  DataFolder nested = DataFolder::Resolve((dir.path() / "a/b/c/").string());
  EXPECT_FALSE(nested.error);
  // Path comparison tells "c/" from "c", so this also requires the trailing slash to be dropped.
  EXPECT_EQ(nested.path, dir.path() / "a/b/c");
  EXPECT_TRUE(fs::is_directory(nested.path));
  EXPECT_FALSE(fs::exists(dir.path() / "xdg"));
  EXPECT_TRUE(fs::is_empty(nested.path));  // The write check leaves nothing behind.

  const fs::path old_cwd = fs::current_path();
  fs::current_path(dir.path());
  DataFolder relative = DataFolder::Resolve(std::string("rel"));
  // Restored before the checks, so the result must already be absolute and no longer depend on the
  // working directory.
  fs::current_path(old_cwd);
  EXPECT_FALSE(relative.error);
  EXPECT_EQ(relative.path, dir.path() / "rel");
}

TEST(DataFolder, SaysClearlyWhenTheFolderCannotBeUsed) {
  TempDir dir;
  { std::ofstream(dir.path() / "file") << "x"; }
  // Root can write anywhere; nobody can make a folder under a regular file.
  const fs::path under_file = dir.path() / "file" / "sub";
  DataFolder folder = DataFolder::Resolve(under_file.string());
  ASSERT_TRUE(folder.error);
  EXPECT_THAT(*folder.error, HasSubstr("cannot create the data folder " + under_file.string()));
  EXPECT_EQ(folder.path, under_file);

  DataFolder is_file = DataFolder::Resolve((dir.path() / "file").string());
  ASSERT_TRUE(is_file.error);
  EXPECT_THAT(*is_file.error, HasSubstr((dir.path() / "file").string()));

  // An explicit empty string is an error, unlike a call with no argument, which takes the default
  // path.
  EXPECT_TRUE(DataFolder::Resolve(std::string()).error);
}

}  // namespace
