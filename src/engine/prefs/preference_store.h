// The integer key-value store the game keeps its progress in: an SQLite file "prefs.db" in the
// data folder, or memory only.
//
// Durability: every write is one upsert in its own transaction, in WAL mode with
// synchronous=FULL, so a write that has returned survives the process being killed (and a
// power cut). Reads come from a copy held in memory, loaded when the store opens and updated
// by every write, so reading never touches the disk.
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
// A write that fails at run time (disk full, file gone) is reported on standard error; the
// value still reads back for the rest of the run.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Trace;

class PreferenceStore {
 public:
  static constexpr const char* kFileName = "prefs.db";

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
  // Stores `value` under `key`; durable when it returns (file-backed stores). Traced.
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const;
  // Every key and value, sorted by key.
  std::map<std::string, int> All() const;
  // Removes one key, or every key. Not traced (the trace has no event for it).
  void DeleteKey(const std::string& key);
  void DeleteAll();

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
  // Runs a prepared write statement to completion and resets it; says so on stderr on failure.
  void RunWrite(sqlite3_stmt* statement, const std::string& what);

  Trace* trace_ = nullptr;
  std::filesystem::path path_;
  std::string open_message_;
  std::map<std::string, int> values_;
  bool read_only_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_one_ = nullptr;
  sqlite3_stmt* delete_all_ = nullptr;
};

}  // namespace engine
