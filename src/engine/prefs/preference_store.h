// The integer key-value store the game keeps its progress in: an SQLite file "prefs.db" in the
// data folder, or memory only.
//
// Durability: writes are committed in WAL mode with synchronous=FULL, so a committed write
// survives the process being killed (and a power cut). A write outside a Batch is its own
// transaction; the writes of one Batch (one player operation: a purchase, an advance, the
// window's size and place) commit together or not at all. Reads come from a copy held in
// memory, loaded when the store opens and updated by every write, so reading never touches
// the disk. When another process has changed the file, the copy is read again (at Refresh and
// before every commit), so the store never writes back values it read before that change.
//
// Saving never holds up a frame: a commit waits at most kLockWait for the file's lock. A write
// that cannot be committed then (the file is locked, the disk is full, the file-size limit is
// reached) stays pending, still reads back, and is committed again with the next write or by
// Poll, backing off up to kLongestRetry between attempts, until it is saved. The trace tells
// the two apart: a `pref` event for every write once it is committed, a `pref_unsaved` event
// when it could not be committed at once (the `pref` follows when a retry saves it). One line
// on standard error says when saving stops working and one when it works again.
//
// One game per data folder: the store holds an exclusive lock on "prefs.lock" beside the file
// for as long as it is open. A second store on the same folder (another copy of the game) says
// so in one line, shows the saved progress and keeps its own changes in memory, so it never
// overwrites the first copy's progress.
//
// Opening never fails. A file that is not a database, is damaged, or has no table of ours is
// moved aside as "prefs.db.corrupt-<n>" (with its -wal, -shm and -journal files; an earlier
// one is never overwritten, nothing is deleted) and a fresh empty store starts at the normal
// path. A store that cannot be written (a read-only folder, a full disk) is read once, so the
// saved progress shows, and the run then keeps its changes in memory. A folder that cannot be
// created, a store path that is not a regular file (a FIFO, socket, device or folder: never
// opened, so start-up cannot block on it), or a file that cannot be read leaves the store in
// memory for the run. Either way one line on standard error says what happened and where.
//
// Values an older or damaged build may have left in the file read by one rule:
//   integer         -> clamped to [INT_MIN, INT_MAX]
//   floating point  -> its integer part (toward zero), clamped; NaN reads 0
//   text, blob, NULL -> 0
// An empty file starts a fresh store with one line; a file shorter than its own header says
// counts as damaged.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Trace;

class PreferenceStore {
 public:
  static constexpr const char* kFileName = "prefs.db";
  static constexpr const char* kLockFileName = "prefs.lock";
  // The longest a commit waits for another process's lock on the file.
  static constexpr std::chrono::milliseconds kLockWait{8};
  // Retries of a pending write back off from kFirstRetry, doubling, to kLongestRetry.
  static constexpr std::chrono::milliseconds kFirstRetry{100};
  static constexpr std::chrono::milliseconds kLongestRetry{2000};

  // The writes of one player operation: every SetInt, DeleteKey and DeleteAll made while a
  // Batch lives is committed in one transaction when the outermost Batch ends. Batches nest.
  class [[nodiscard]] Batch {
   public:
    explicit Batch(PreferenceStore& store) : store_(store) { ++store_.batch_depth_; }
    ~Batch() {
      if (--store_.batch_depth_ == 0) store_.Commit();
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    PreferenceStore& store_;
  };

  // Opens (creating if needed) `folder`/prefs.db. Never returns null. An empty `folder` gives a
  // store in memory (with its message). `trace` (may be null)
  // receives a `pref` event for every SetInt.
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& folder, Trace* trace);
  // A store that lives in memory only (for tests, or when nothing can be written).
  static std::unique_ptr<PreferenceStore> OpenInMemory(Trace* trace = nullptr);

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // The stored value, or `fallback` for a key never written. Keys are case-sensitive.
  int GetInt(const std::string& key, int fallback = 0) const;
  // Stores `value` under `key`. In a file-backed store it is durable when it returns, unless
  // the commit failed (then unsaved() is true and retries follow); inside a Batch, when the
  // Batch ends. Traced when committed (a memory-only store: at once).
  void SetInt(const std::string& key, int value);
  // How many SetInt calls this store has taken (a press can tell that it wrote something).
  uint64_t writes() const { return writes_; }
  bool HasKey(const std::string& key) const;
  // Every key and value, sorted by key.
  std::map<std::string, int> All() const;
  // Removes one key, or every key. Not traced (the trace has no event for it).
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Commits pending writes whose retry is due; cheap when there are none. Called every frame.
  void Poll();
  // One last attempt to commit pending writes, waiting up to `wait` for the lock (at exit).
  // True when nothing is left unsaved; otherwise says in one line what is lost, and drops it.
  bool Flush(std::chrono::milliseconds wait = std::chrono::milliseconds(500));
  // Reads the file again if another process has changed it since (a scene load calls it).
  void Refresh();
  // True while some written value is not yet committed to the file.
  bool unsaved() const { return !pending_.empty(); }
  // Runs after every successful commit, on the thread that wrote (a platform that must copy
  // the file elsewhere, such as a browser's storage, hooks in here).
  void set_after_commit(std::function<void()> hook) { after_commit_ = std::move(hook); }

  // True when the store writes to a file; false for memory only.
  bool persistent() const { return db_ != nullptr; }
  // True when the values were read from a file that cannot be written this run.
  bool read_only() const { return read_only_; }
  // The file the store writes, empty for memory only.
  const std::filesystem::path& path() const { return path_; }
  // The line printed on standard error at open (without the newline), empty if all was well.
  const std::string& open_message() const { return open_message_; }

 private:
  enum class Verdict { kOk, kNotADatabase, kDamaged, kNotAStore, kUnusable };
  struct Attempt {
    Verdict verdict = Verdict::kOk;
    std::string detail;
  };

  explicit PreferenceStore(Trace* trace) : trace_(trace) {}
  Attempt TryOpen(const std::filesystem::path& file);
  bool TryOpenReadOnly(const std::filesystem::path& file);
  Attempt Fail(Verdict verdict, std::string detail);
  Attempt FailWithCode(int code);
  void Close();
  void Report(std::string line);
  // One queued change: a set, a removal of one key, or of every key.
  struct Change {
    enum class Kind { kSet, kDelete, kDeleteAll } kind = Kind::kSet;
    std::string key;
    int value = 0;
  };
  using SteadyTime = std::chrono::steady_clock::time_point;

  void Queue(Change change);
  // Commits every pending change in one transaction now, or leaves them pending (with their
  // `pref_unsaved` events) and sets the next retry.
  void Commit();
  // The transaction itself; an empty string when it committed, else why not.
  std::string TryCommit();
  // Reads every row again when another connection has changed the file (the caller is in a
  // transaction or none); keeps the values of pending changes.
  bool ReloadIfChanged(std::string* why);
  int DataVersion();
  bool AcquireFolderLock(const std::filesystem::path& folder, std::string* why);
  void TraceChange(const char* ev, const Change& change);

  Trace* trace_ = nullptr;
  std::filesystem::path path_;
  std::string open_message_;
  std::map<std::string, int> values_;
  bool read_only_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_one_ = nullptr;
  sqlite3_stmt* delete_all_ = nullptr;
  int lock_fd_ = -1;
  int batch_depth_ = 0;
  uint64_t writes_ = 0;
  int data_version_ = 0;
  std::vector<Change> pending_;
  // Changes of pending_ already traced as unsaved (the rest are traced when they fail).
  size_t pending_reported_ = 0;
  SteadyTime next_retry_{};
  std::chrono::milliseconds retry_delay_{0};
  std::string failing_since_;  // why saving fails, empty while it works
  std::function<void()> after_commit_;
};

}  // namespace engine
