#include "engine/prefs/preference_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/core/trace.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMemoryNote = "preferences are kept in memory and will not be saved this run";
constexpr const char* kReadOnlyNote =
    "the saved progress is shown, but changes this run will not be kept";

// The side files SQLite may keep next to a database; they travel with it when it is moved.
constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

int ClampToInt(int64_t value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// The reading rule of the header: integers clamp, floats truncate and clamp, the rest is 0.
int ReadValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
      return ClampToInt(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: {
      double value = sqlite3_column_double(statement, column);
      if (std::isnan(value)) return 0;
      value = std::trunc(value);
      if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
      if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
      return static_cast<int>(value);
    }
    default:
      return 0;
  }
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
  return fs::path(file.string() + suffix);
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Moves `from` to `to` without ever replacing an existing `to`.
bool MoveNoReplace(const fs::path& from, const fs::path& to, std::string* why) {
  if (::link(from.c_str(), to.c_str()) == 0) {
    if (::unlink(from.c_str()) == 0) return true;
    *why = std::strerror(errno);
    return false;
  }
  if (errno == EEXIST) {
    *why = to.string() + " already exists";
    return false;
  }
  // No hard links on this file system: fall back to a checked rename.
  if (Exists(to)) {
    *why = to.string() + " already exists";
    return false;
  }
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  *why = std::strerror(errno);
  return false;
}

// Moves the bad file and its side files to the first free "<file>.corrupt-<n>". Returns the
// new name, or an empty path (and the reason) if it could not be done.
fs::path MoveAside(const fs::path& file, std::string* why) {
  for (int n = 1; n < 100000; ++n) {
    fs::path target = WithSuffix(file, ".corrupt-" + std::to_string(n));
    bool taken = Exists(target);
    for (const char* suffix : kSideSuffixes) taken = taken || Exists(WithSuffix(target, suffix));
    if (taken) continue;
    if (!MoveNoReplace(file, target, why)) {
      if (Exists(target)) continue;  // Someone took the name meanwhile.
      return {};
    }
    for (const char* suffix : kSideSuffixes) {
      fs::path side = WithSuffix(file, suffix);
      if (!Exists(side)) continue;
      // A stale -wal left at the normal path would be replayed into the fresh store.
      if (!MoveNoReplace(side, WithSuffix(target, suffix), why)) {
        *why = "cannot move " + side.string() + ": " + *why;
        return {};
      }
    }
    return target;
  }
  *why = "no free name for it";
  return {};
}

// What kind of thing is at `path` when it is not a regular file ("a FIFO", "a folder", ...);
// empty for a regular file or nothing at all. A symbolic link is judged by what it points to.
std::string NotARegularFile(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return "";
  if (S_ISREG(info.st_mode)) return "";
  if (S_ISDIR(info.st_mode)) return "a folder";
  if (S_ISFIFO(info.st_mode)) return "a FIFO";
  if (S_ISSOCK(info.st_mode)) return "a socket";
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device";
  return "not a regular file";
}

// Why the store file or one of its side files is not a regular file ("it is a FIFO",
// "prefs.db-wal is a folder"), or empty. SQLite would block on a FIFO or read a device for
// ever; such a store is never opened.
std::string OddStorePath(const fs::path& file) {
  if (std::string kind = NotARegularFile(file); !kind.empty()) return "it is " + kind;
  for (const char* suffix : kSideSuffixes) {
    const fs::path side = WithSuffix(file, suffix);
    if (std::string kind = NotARegularFile(side); !kind.empty()) {
      return side.filename().string() + " is " + kind;
    }
  }
  return "";
}

// False for a file that has bytes but not the header every SQLite database starts with. Such a
// file is turned away before SQLite opens it, so not even a side file is touched. Opened without
// blocking, and only read when it is a regular file.
bool HasDatabaseHeader(const fs::path& file) {
  static constexpr char kHeader[] = "SQLite format 3";  // Followed by a NUL: 16 bytes.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return true;  // Missing, or a problem SQLite will name.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  char head[sizeof kHeader] = {};
  size_t got = 0;
  while (got < sizeof head) {
    const ssize_t n = ::read(fd, head + got, sizeof head - got);
    if (n > 0) {
      got += static_cast<size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(fd);
  return std::memcmp(head, kHeader, got) == 0;
}

// Makes sure the folder exists and that files can be created in it.
bool PrepareFolder(const fs::path& folder, std::string* why) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    *why = ec.message();
    return false;
  }
  if (!fs::is_directory(folder, ec)) {
    *why = "not a folder";
    return false;
  }
  // A name of our own, created afresh: whatever else sits in the folder (a FIFO of the same
  // name, a link) is never opened, so this cannot block.
  fs::path probe = folder / (".prefs-write-check-" + std::to_string(::getpid()));
  ::unlink(probe.c_str());
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                  0600);
  if (fd < 0) {
    *why = std::string("cannot create files in it: ") + std::strerror(errno);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory(Trace* trace) {
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(trace));
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& folder_in, Trace* trace) {
  std::unique_ptr<PreferenceStore> store(new PreferenceStore(trace));
  if (folder_in.empty()) {
    store->Report(std::string("no data folder to keep the preference store in; ") + kMemoryNote);
    return store;
  }
  const fs::path& folder = folder_in;
  const fs::path file = folder / kFileName;
  std::string why;
  if (std::string odd = OddStorePath(file); !odd.empty()) {
    store->Report("cannot open the preference store " + file.string() + " (" + odd + "); " +
                  kMemoryNote);
    return store;
  }
  if (!PrepareFolder(folder, &why)) {
    // A folder that cannot be written (read-only, full) may still hold the player's progress.
    if (store->TryOpenReadOnly(file)) {
      store->Report("cannot write in the data folder " + folder.string() + " (" + why + "); " +
                    kReadOnlyNote);
      return store;
    }
    store->Report("cannot use the data folder " + folder.string() + " (" + why + "); " +
                  kMemoryNote);
    return store;
  }
  Attempt first = store->TryOpen(file);
  if (first.verdict == Verdict::kOk) return store;
  if (first.verdict == Verdict::kUnusable) {
    if (store->TryOpenReadOnly(file)) {
      store->Report("cannot write to the preference store " + file.string() + " (" + first.detail +
                    "); " + kReadOnlyNote);
      return store;
    }
    store->Report("cannot open the preference store " + file.string() + " (" + first.detail +
                  "); " + kMemoryNote);
    return store;
  }
  const char* what = first.verdict == Verdict::kNotADatabase ? "is not a database"
                     : first.verdict == Verdict::kDamaged    ? "is damaged"
                                                             : "is not a preference store";
  std::string problem =
      "the preference store " + file.string() + " " + what + " (" + first.detail + ")";
  fs::path moved = MoveAside(file, &why);
  if (moved.empty()) {
    store->Report(problem + " and could not be moved aside (" + why + "); " + kMemoryNote);
    return store;
  }
  Attempt fresh = store->TryOpen(file);
  if (fresh.verdict != Verdict::kOk) {
    store->Report(problem + "; moved it to " + moved.string() +
                  " but a fresh store could not be started (" + fresh.detail + "); " + kMemoryNote);
    return store;
  }
  store->Report(problem + "; moved it to " + moved.string() + " and started a fresh store");
  return store;
}

PreferenceStore::~PreferenceStore() {
  Close();
}

void PreferenceStore::Close() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(delete_one_);
  sqlite3_finalize(delete_all_);
  upsert_ = delete_one_ = delete_all_ = nullptr;
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void PreferenceStore::Report(std::string line) {
  open_message_ = "scarnfold: " + std::move(line);
  std::fprintf(stderr, "%s\n", open_message_.c_str());
  std::fflush(stderr);
}

PreferenceStore::Attempt PreferenceStore::Fail(Verdict verdict, std::string detail) {
  Close();
  values_.clear();
  path_.clear();
  return Attempt{verdict, std::move(detail)};
}

PreferenceStore::Attempt PreferenceStore::FailWithCode(int code) {
  std::string detail = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
  switch (code & 0xff) {
    case SQLITE_NOTADB:
      return Fail(Verdict::kNotADatabase, detail);
    case SQLITE_CORRUPT:
      return Fail(Verdict::kDamaged, detail);
    default:
      return Fail(Verdict::kUnusable, detail);
  }
}

// Checks before it writes: nothing touches the file until it has passed quick_check, its
// table (if any) has the right columns and every row has been read.
PreferenceStore::Attempt PreferenceStore::TryOpen(const fs::path& file) {
  Close();
  values_.clear();
  if (!HasDatabaseHeader(file)) return Fail(Verdict::kNotADatabase, "no database header");
  int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return FailWithCode(rc);
  sqlite3_busy_timeout(db_, 2000);
  // A file that turns out bad must leave exactly as it came: no checkpoint into it on close.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // Runs a statement without parameters; `on_row` sees each row.
  auto run = [this](const char* sql, auto&& on_row) -> int {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    while (code == SQLITE_OK) {
      int step = sqlite3_step(statement);
      if (step == SQLITE_ROW) {
        on_row(statement);
      } else {
        code = step == SQLITE_DONE ? SQLITE_OK : step;
        break;
      }
    }
    sqlite3_finalize(statement);
    return code;
  };
  auto ignore = [](sqlite3_stmt*) {};

  std::string check;
  rc = run("PRAGMA quick_check", [&check](sqlite3_stmt* s) {
    if (!check.empty()) return;
    const unsigned char* text = sqlite3_column_text(s, 0);
    check = text != nullptr ? reinterpret_cast<const char*>(text) : "?";
  });
  if (rc != SQLITE_OK) return FailWithCode(rc);
  if (check != "ok") return Fail(Verdict::kDamaged, "quick_check: " + check);

  std::string type;
  rc = run("SELECT type FROM sqlite_master WHERE name = 'prefs'", [&type](sqlite3_stmt* s) {
    const unsigned char* text = sqlite3_column_text(s, 0);
    type = text != nullptr ? reinterpret_cast<const char*>(text) : "?";
  });
  if (rc != SQLITE_OK) return FailWithCode(rc);
  if (type.empty()) {
    rc =
        run("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
            "WITHOUT ROWID",
            ignore);
    if (rc != SQLITE_OK) return FailWithCode(rc);
  } else if (type != "table") {
    return Fail(Verdict::kNotAStore, "\"prefs\" is a " + type + ", not a table");
  } else {
    bool has_key = false;
    bool has_value = false;
    rc = run("PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
      const unsigned char* text = sqlite3_column_text(s, 1);
      std::string name = text != nullptr ? reinterpret_cast<const char*>(text) : "";
      has_key = has_key || name == "key";
      has_value = has_value || name == "value";
    });
    if (rc != SQLITE_OK) return FailWithCode(rc);
    if (!has_key || !has_value) return Fail(Verdict::kNotAStore, "no key and value columns");
  }

  struct Prepared {
    sqlite3_stmt** target;
    const char* sql;
  };
  const Prepared statements[] = {
      {&upsert_,
       "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
       "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&delete_one_, "DELETE FROM prefs WHERE key = ?1"},
      {&delete_all_, "DELETE FROM prefs"},
  };
  for (const Prepared& p : statements) {
    rc = sqlite3_prepare_v3(db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.target, nullptr);
    // A plain error here means the table does not fit (no unique key to upsert on).
    if (rc == SQLITE_ERROR) return Fail(Verdict::kNotAStore, sqlite3_errmsg(db_));
    if (rc != SQLITE_OK) return FailWithCode(rc);
  }

  rc = run("SELECT key, value FROM prefs", [this](sqlite3_stmt* s) {
    if (sqlite3_column_type(s, 0) == SQLITE_NULL) return;
    const char* key = static_cast<const char*>(sqlite3_column_blob(s, 0));
    int size = sqlite3_column_bytes(s, 0);
    values_[std::string(key != nullptr ? key : "", static_cast<size_t>(size))] = ReadValue(s, 1);
  });
  if (rc != SQLITE_OK) return FailWithCode(rc);

  // The file is ours: from here on, durable writes.
  rc = run("PRAGMA journal_mode = WAL", ignore);
  if (rc == SQLITE_OK) rc = run("PRAGMA synchronous = FULL", ignore);
  if (rc != SQLITE_OK) return FailWithCode(rc);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  path_ = file;
  return Attempt{};
}

// Reads every value of a store that cannot be written, then lets the file go: the run keeps
// its changes in memory. False when there is no such file or it cannot be read as a store.
bool PreferenceStore::TryOpenReadOnly(const fs::path& file) {
  Close();
  values_.clear();
  std::error_code ec;
  if (!fs::is_regular_file(file, ec) || !HasDatabaseHeader(file)) return false;
  // First as usual (a -wal left by a killed run is read too); then, when SQLite cannot even
  // set up its shared memory beside a WAL file in a read-only folder, as an immutable file.
  const std::string uri_path = "file:" + file.string();
  for (const char* query : {"", "?immutable=1"}) {
    std::string uri = uri_path + query;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::map<std::string, int> values;
    sqlite3_stmt* statement = nullptr;
    if (rc == SQLITE_OK) {
      rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &statement, nullptr);
    }
    while (rc == SQLITE_OK) {
      const int step = sqlite3_step(statement);
      if (step == SQLITE_DONE) break;
      if (step != SQLITE_ROW) {
        rc = step;
        break;
      }
      if (sqlite3_column_type(statement, 0) == SQLITE_NULL) continue;
      const char* key = static_cast<const char*>(sqlite3_column_blob(statement, 0));
      const int size = sqlite3_column_bytes(statement, 0);
      values[std::string(key != nullptr ? key : "", static_cast<size_t>(size))] =
          ReadValue(statement, 1);
    }
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    if (rc == SQLITE_OK) {
      values_ = std::move(values);
      read_only_ = true;
      return true;
    }
  }
  return false;
}

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it != values_.end() ? it->second : fallback;
}

bool PreferenceStore::HasKey(const std::string& key) const {
  return values_.count(key) != 0;
}

std::map<std::string, int> PreferenceStore::All() const {
  return values_;
}

void PreferenceStore::RunWrite(sqlite3_stmt* statement, const std::string& what) {
  int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) {
    std::fprintf(stderr, "scarnfold: could not save %s to %s (%s)\n", what.c_str(), path_.c_str(),
                 sqlite3_errmsg(db_));
    std::fflush(stderr);
  }
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
}

void PreferenceStore::SetInt(const std::string& key, int value) {
  values_[key] = value;
  if (db_ != nullptr) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, value);
    RunWrite(upsert_, "the preference \"" + key + "\"");
  }
  if (trace_ != nullptr && trace_->enabled()) {
    JsonWriter w = trace_->Begin("pref");
    w.Key("key").String(key);
    w.Key("value").Int(value);
    trace_->Write(w);
  }
}

void PreferenceStore::DeleteKey(const std::string& key) {
  values_.erase(key);
  if (db_ == nullptr) return;
  sqlite3_bind_text(delete_one_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  RunWrite(delete_one_, "the removal of \"" + key + "\"");
}

void PreferenceStore::DeleteAll() {
  values_.clear();
  if (db_ == nullptr) return;
  RunWrite(delete_all_, "the removal of every preference");
}

}  // namespace engine
