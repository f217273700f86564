#include "engine/prefs/preference_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/core/identity.h"
#include "engine/core/trace.h"
#include "engine/core/utf8.h"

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

// Runs a statement without parameters; `on_row` sees each row. Returns SQLITE_OK, or the code
// of the step that failed.
template <typename OnRow>
int RunEach(sqlite3* db, const char* sql, OnRow&& on_row) {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  while (code == SQLITE_OK) {
    const int step = sqlite3_step(statement);
    if (step == SQLITE_ROW) {
      on_row(statement);
    } else {
      code = step == SQLITE_DONE ? SQLITE_OK : step;
      break;
    }
  }
  sqlite3_finalize(statement);
  return code;
}

// Reads every row of the prefs table into `values` (a row whose key is NULL is skipped).
int ReadAllValues(sqlite3* db, std::map<std::string, int>* values) {
  return RunEach(db, "SELECT key, value FROM prefs", [values](sqlite3_stmt* s) {
    if (sqlite3_column_type(s, 0) == SQLITE_NULL) return;
    const char* key = static_cast<const char*>(sqlite3_column_blob(s, 0));
    const int size = sqlite3_column_bytes(s, 0);
    (*values)[std::string(key != nullptr ? key : "", static_cast<size_t>(size))] = ReadValue(s, 1);
  });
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

// Why a database file is shorter than its own header says ("it is 8191 bytes; its header
// gives 8192"), or empty. The header's page count only counts when the change counter and the
// version-valid-for number agree (as SQLite reads it), and not while a -wal file with frames
// sits beside it: a checkpoint cut short by a kill may leave the file short, and SQLite
// restores it from the -wal.
std::string ShortenedStore(const fs::path& file) {
  std::error_code ec;
  const auto wal_size = fs::file_size(WithSuffix(file, "-wal"), ec);
  if (!ec && wal_size > 0) return "";
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "";
  struct stat info {};
  unsigned char head[100] = {};
  const bool read_whole = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                          ::pread(fd, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head);
  ::close(fd);
  if (!read_whole) return "";
  auto be32 = [&head](int at) {
    return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) |
           (uint32_t{head[at + 2]} << 8) | uint32_t{head[at + 3]};
  };
  uint32_t page_size = (uint32_t{head[16]} << 8) | head[17];
  if (page_size == 1) page_size = 65536;
  const uint32_t pages = be32(28);
  if (pages == 0 || be32(24) != be32(92) || page_size < 512) return "";
  const uint64_t expected = uint64_t{pages} * page_size;
  const auto actual = static_cast<uint64_t>(info.st_size);
  if (actual >= expected) return "";
  return "it is " + std::to_string(actual) + " bytes; its header gives " + std::to_string(expected);
}

bool IsEmptyFile(const fs::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0;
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
  if (!store->AcquireFolderLock(folder, &why)) {
    const std::string problem =
        "another copy of the game is using the data folder " + folder.string() + " (" + why + "); ";
    if (store->TryOpenReadOnly(file)) {
      store->Report(problem + kReadOnlyNote);
    } else {
      store->Report(problem + kMemoryNote);
    }
    return store;
  }
  const bool was_empty = IsEmptyFile(file);
  Attempt first = store->TryOpen(file);
  if (first.verdict == Verdict::kOk) {
    if (was_empty) {
      store->Report("the preference store " + file.string() +
                    " was an empty file; started a fresh store in it");
    }
    return store;
  }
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
  Flush();
  Close();
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

bool PreferenceStore::AcquireFolderLock(const fs::path& folder, std::string* why) {
#ifdef __EMSCRIPTEN__
  (void)folder;
  (void)why;
  return true;  // One page, one game: the browser has no second process on the folder.
#else
  const fs::path lock = folder / kLockFileName;
  const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    // No lock to be had here (an odd file of that name): go on as the only copy rather than
    // lose the progress of the one that may well be alone.
    if (fd >= 0) ::close(fd);
    return true;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
      *why = "it holds " + lock.filename().string();
      return false;
    }
    return true;  // A file system without locks.
  }
  lock_fd_ = fd;
  return true;
#endif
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
  open_message_ = CurrentIdentity().error_prefix + ": " + EscapeControls(line);
  PrintErrorLine(line);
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
  if (std::string shortened = ShortenedStore(file); !shortened.empty()) {
    return Fail(Verdict::kDamaged, "cut short: " + shortened);
  }
  int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return FailWithCode(rc);
  sqlite3_busy_timeout(db_, 2000);
  // A file that turns out bad must leave exactly as it came: no checkpoint into it on close.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  auto run = [this](const char* sql, auto&& on_row) { return RunEach(db_, sql, on_row); };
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

  rc = ReadAllValues(db_, &values_);
  if (rc != SQLITE_OK) return FailWithCode(rc);

  // The file is ours: from here on, durable writes.
  rc = run("PRAGMA journal_mode = WAL", ignore);
  if (rc == SQLITE_OK) rc = run("PRAGMA synchronous = FULL", ignore);
  if (rc != SQLITE_OK) return FailWithCode(rc);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  // From here a commit must not hold up a frame: a lock held elsewhere makes it pending.
  sqlite3_busy_timeout(db_, static_cast<int>(kLockWait.count()));
  data_version_ = DataVersion();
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
    if (rc == SQLITE_OK) rc = ReadAllValues(db, &values);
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

void PreferenceStore::TraceChange(const char* ev, const Change& change) {
  if (change.kind != Change::Kind::kSet || trace_ == nullptr || !trace_->enabled()) return;
  JsonWriter w = trace_->Begin(ev);
  w.Key("key").String(change.key);
  w.Key("value").Int(change.value);
  trace_->Write(w);
}

void PreferenceStore::SetInt(const std::string& key, int value) {
  ++writes_;
  values_[key] = value;
  if (db_ == nullptr) {
    TraceChange("pref", Change{Change::Kind::kSet, key, value});
    return;
  }
  Queue(Change{Change::Kind::kSet, key, value});
}

void PreferenceStore::DeleteKey(const std::string& key) {
  values_.erase(key);
  if (db_ != nullptr) Queue(Change{Change::Kind::kDelete, key, 0});
}

void PreferenceStore::DeleteAll() {
  values_.clear();
  if (db_ != nullptr) Queue(Change{Change::Kind::kDeleteAll, "", 0});
}

void PreferenceStore::Queue(Change change) {
  pending_.push_back(std::move(change));
  if (batch_depth_ == 0) Commit();
}

void PreferenceStore::Commit() {
  if (pending_.empty() || db_ == nullptr || batch_depth_ > 0) return;
  const SteadyTime now = std::chrono::steady_clock::now();
  std::string why = "waiting to try again after: " + failing_since_;
  const bool due = failing_since_.empty() || now >= next_retry_;
  if (due) why = TryCommit();
  if (due && why.empty()) {
    for (const Change& change : pending_) TraceChange("pref", change);
    const size_t saved_late = pending_reported_;
    pending_.clear();
    pending_reported_ = 0;
    if (!failing_since_.empty()) {
      PrintErrorLine("saved the preferences to " + path_.string() + " again" +
                     (saved_late > 0 ? ", with the changes that were waiting" : ""));
      failing_since_.clear();
    }
    retry_delay_ = std::chrono::milliseconds(0);
    if (after_commit_) after_commit_();
    return;
  }
  if (due) {
    if (failing_since_.empty()) {
      PrintErrorLine("could not save the preferences to " + path_.string() + " (" + why +
                     "); the changes are kept and saving is tried again");
      failing_since_ = why;
      retry_delay_ = kFirstRetry;
    } else {
      retry_delay_ = std::min(kLongestRetry, retry_delay_ * 2);
    }
    next_retry_ = now + retry_delay_;
  }
  for (size_t i = pending_reported_; i < pending_.size(); ++i) {
    TraceChange("pref_unsaved", pending_[i]);
  }
  // What is waiting is committed as one transaction: only the last change of each key (after
  // the last removal of every key) matters, so the list stays as short as the store.
  std::vector<Change> kept;
  auto last_clear = std::find_if(pending_.rbegin(), pending_.rend(), [](const Change& c) {
    return c.kind == Change::Kind::kDeleteAll;
  });
  if (last_clear != pending_.rend()) kept.push_back(*last_clear);
  for (auto it = last_clear.base(); it != pending_.end(); ++it) {
    auto later =
        std::find_if(it + 1, pending_.end(), [&it](const Change& c) { return c.key == it->key; });
    if (later == pending_.end()) kept.push_back(*it);
  }
  pending_ = std::move(kept);
  pending_reported_ = pending_.size();
}

std::string PreferenceStore::TryCommit() {
  auto exec = [this](const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); };
  auto give_up = [&](const std::string& why) {
    if (sqlite3_get_autocommit(db_) == 0) exec("ROLLBACK");
    return why.empty() ? std::string("unknown error") : why;
  };
  if (exec("BEGIN IMMEDIATE") != SQLITE_OK) return give_up(sqlite3_errmsg(db_));
  std::string why;
  if (!ReloadIfChanged(&why)) return give_up(why);
  for (const Change& change : pending_) {
    sqlite3_stmt* statement = upsert_;
    if (change.kind == Change::Kind::kDelete) statement = delete_one_;
    if (change.kind == Change::Kind::kDeleteAll) statement = delete_all_;
    if (change.kind != Change::Kind::kDeleteAll) {
      sqlite3_bind_text(statement, 1, change.key.data(), static_cast<int>(change.key.size()),
                        SQLITE_STATIC);
    }
    if (change.kind == Change::Kind::kSet) sqlite3_bind_int(statement, 2, change.value);
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc != SQLITE_DONE) return give_up(sqlite3_errmsg(db_));
  }
  if (exec("COMMIT") != SQLITE_OK) return give_up(sqlite3_errmsg(db_));
  return "";
}

int PreferenceStore::DataVersion() {
  sqlite3_stmt* statement = nullptr;
  int version = -1;
  if (sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    version = sqlite3_column_int(statement, 0);
  }
  sqlite3_finalize(statement);
  return version;
}

bool PreferenceStore::ReloadIfChanged(std::string* why) {
  const int version = DataVersion();
  if (version < 0) {
    *why = sqlite3_errmsg(db_);
    return false;
  }
  if (version == data_version_) return true;
  std::map<std::string, int> values;
  if (const int rc = ReadAllValues(db_, &values); rc != SQLITE_OK) {
    *why = sqlite3_errmsg(db_);
    return false;
  }
  // What this run has written and not yet committed stays as it wrote it.
  for (const Change& change : pending_) {
    if (change.kind == Change::Kind::kSet) values[change.key] = change.value;
    if (change.kind == Change::Kind::kDelete) values.erase(change.key);
    if (change.kind == Change::Kind::kDeleteAll) values.clear();
  }
  values_ = std::move(values);
  data_version_ = version;
  return true;
}

void PreferenceStore::Poll() {
  if (pending_.empty() || batch_depth_ > 0) return;
  if (std::chrono::steady_clock::now() >= next_retry_) Commit();
}

bool PreferenceStore::Flush(std::chrono::milliseconds wait) {
  if (pending_.empty() || db_ == nullptr) return true;
  next_retry_ = std::chrono::steady_clock::now();
  sqlite3_busy_timeout(db_, static_cast<int>(wait.count()));
  Commit();
  sqlite3_busy_timeout(db_, static_cast<int>(kLockWait.count()));
  if (pending_.empty()) return true;
  PrintErrorLine(std::to_string(pending_.size()) +
                 (pending_.size() == 1 ? " preference change" : " preference changes") +
                 " could not be saved to " + path_.string() + " (" + failing_since_ +
                 ") and are lost");
  // Said once: the store's own end does not wait for the lock again.
  pending_.clear();
  pending_reported_ = 0;
  return false;
}

void PreferenceStore::Refresh() {
  if (db_ == nullptr || batch_depth_ > 0) return;
  std::string why;
  ReloadIfChanged(&why);  // A file locked elsewhere is read again next time.
}

}  // namespace engine
