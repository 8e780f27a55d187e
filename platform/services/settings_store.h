// The persistent key/value store of integers, floats and strings, on SQLite (one file; ":memory:" for
// a store that lives only as long as the object). Reads come from an in-memory mirror; a write
// changes the mirror at once and is committed to the file straight away, or, when that fails (the
// file is held by another connection, the disk is full), kept and retried on later frames and at
// shutdown. Writes grouped in a Batch commit together: after a killed process the file holds all of
// them or none. A value read with another type than it was written with reads as the caller's
// default, as a missing key does. Beside the keys the store keeps the practice diary (one row per
// stored session, table "diary"): its rows ride in the same transactions, so a batch that adds a
// row and updates the totals reaches the file whole or not at all, and DeleteAll clears both.
//
// A store opened WhenLocked shares its data folder with other programs: it writes only while it holds
// the folder's lock. Until then it reads the file, keeps every change in memory as the operation it
// was (a key set, a number added to, a row added), tries the lock again at each write and once a
// second, and once it has it reloads the file and applies those operations to what it finds, so the
// other program's sessions and this one's add up. A file removed under the store (its folder
// deleted) is made again from the mirror at the next write rather than written into the void.
//
// Public surface: Access, Batch, the typed Get/Set, AddInt/AddFloat/RaiseFloat, DeleteKey,
// DeleteAll, diary, HasDiaryEntry, AddDiaryEntry, AddDiaryEntries, RemoveOldestDiaryEntries,
// diaryVersion, clears, reloads, lastWrite, IsCommitted, writesFailing, writeError, waitingForLock,
// lockError, Poll, Flush; HoldUntilKept, Kept, NotKept, fileWrite, Checkpoint (a file that is only a
// copy); ok/error (opening), skippedRows/warning (reading).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/services/diary_entry.h"
#include "platform/services/settings_store_lock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace lull {

class SettingsStore {
 public:
  using Value = std::variant<int, float, std::string>;
  // ReadOnly reads the file and never writes it (another process owns it): writes stay in memory
  // and count as failing, so the user can be told they are not saved.
  // WhenLocked writes while it holds `<folder of path>/settings.db.lock` and waits for it otherwise.
  // ReadExisting only reads a store that is there: a missing file, or one that is not a whole store
  // of this shape, leaves ok() false (nothing is made, checked into shape or moved aside).
  enum class Access { ReadWrite, ReadOnly, WhenLocked, ReadExisting };

  // Groups the writes made while it lives into one transaction, committed when it ends.
  class Batch {
   public:
    explicit Batch(SettingsStore& store) : store_(store) { ++store_.batchDepth_; }
    ~Batch() { store_.EndBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    SettingsStore& store_;
  };

  // Opens (creating) the database at `path`; on failure `ok()` is false, `error()` says why, and the
  // store keeps working in memory so nothing the session writes is lost before it ends.
  // A file that is not a store (not a database, damaged, a table of another shape, a folder in its
  // place) is moved aside to `<path>.damaged-<UTC time>`, with its companions, and a new store is
  // started: `movedAside()` names where it went. A file that can be read but not written (a
  // read-only file or folder) is opened read-only: its values are read, and writes are kept in
  // memory and count as failing.
  explicit SettingsStore(const std::string& path = ":memory:", Access access = Access::ReadWrite);
  // Makes a last attempt at anything still pending.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }
  bool readOnly() const { return access_ == Access::ReadOnly; }
  // Where a damaged file was moved at open; empty when none was.
  const std::string& movedAside() const { return movedAside_; }
  // Rows of the file that could not be read (no key, an unknown type, a value of the wrong kind):
  // skipped at open and left in the file. `warning()` names them, a damaged file moved aside, or a
  // file opened read-only because it cannot be written; empty when there was nothing to say.
  int skippedRows() const { return skippedRows_; }
  const std::string& warning() const { return warning_; }

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;

  void SetInt(std::string_view key, int v) { Set(key, v); }
  void SetFloat(std::string_view key, float v) { Set(key, v); }
  void SetString(std::string_view key, std::string_view v) { Set(key, std::string(v)); }
  // Changes a number by what it adds rather than to a value, so a store that waited for its lock
  // adds to what the file holds by then. A missing key (or one of another type) counts as 0;
  // RaiseFloat keeps the larger of the two.
  void AddInt(std::string_view key, int delta);
  void AddFloat(std::string_view key, float delta);
  void RaiseFloat(std::string_view key, float v);
  void DeleteKey(std::string_view key);
  // Clears the keys and the diary.
  void DeleteAll();

  // The practice diary, oldest start first.
  const std::vector<DiaryEntry>& diary() const { return diary_; }
  bool HasDiaryEntry(int64_t startMs) const;
  // Keeps an entry whose start is not in the diary yet and commits it like a key (with its batch);
  // false, and nothing changes, for a start already there, an entry DiaryEntryProblem refuses or a
  // diary that holds DiaryBounds::maxRows rows.
  [[nodiscard]] bool AddDiaryEntry(const DiaryEntry& e);
  // Drops the `dropOldest` oldest rows and adds many in one pass over the diary (linear in both):
  // `rows` sorted by start, none of their starts in the diary or twice among them, each one
  // DiaryEntryProblem accepts, and room for all once the oldest are gone; false, and nothing
  // changes, otherwise.
  [[nodiscard]] bool AddDiaryEntries(std::vector<DiaryEntry> rows, size_t dropOldest = 0);
  // Drops the `n` oldest rows (all, when there are fewer).
  void RemoveOldestDiaryEntries(size_t n);
  // Moves with every change of the diary (a row added, a clear): a view rebuilds when it differs.
  uint64_t diaryVersion() const { return diaryVersion_; }
  // How many times DeleteAll has been called on this object.
  uint64_t clears() const { return clears_; }
  // Moves each time the mirror is read from the file again (a lock taken late): every figure shown
  // may have changed.
  uint64_t reloads() const { return reloads_; }
  // How many times the file was made again after it was removed under the store.
  int recreations() const { return recreations_; }

  // Every change has a number, counting from 1; IsCommitted tells whether a change has reached the
  // file (0, no change, always has).
  uint64_t lastWrite() const { return written_; }
  bool IsCommitted(uint64_t write) const { return write <= committed_; }
  // A change could not be committed (or kept) and waits for a retry.
  bool writesFailing() const { return failing_ || notKept_; }
  const std::string& writeError() const { return failing_ ? writeError_ : keepError_; }
  // A WhenLocked store whose folder another program holds: nothing it is told reaches the file yet.
  bool waitingForLock() const { return waitingForLock_; }
  const std::string& lockError() const { return lockError_; }

  // For a file that is itself only a copy in memory (the browser's, kept elsewhere by the page):
  // a change counts as committed once Kept names it, not when the file has it. NotKept says the
  // copy could not be kept (writes count as failing until the next Kept).
  void HoldUntilKept() { holdUntilKept_ = true; }
  void Kept(uint64_t upTo);
  void NotKept(std::string why);
  // The last change the file itself has.
  uint64_t fileWrite() const { return fileCommitted_; }
  // Folds the write-ahead log into the file, so that the file alone holds the store.
  bool Checkpoint(std::string& err);

  // Called every frame with a clock in seconds: retries pending changes, and a lock it waits for, at
  // most once a second.
  void Poll(double nowSeconds);
  // Tries to commit every pending change now, in one transaction; true when nothing is pending after.
  bool Flush();
  // The last attempt before the program ends: as Flush, waiting longer for a file another
  // connection holds (there is no frame left to keep).
  bool FlushAtExit();

  const std::map<std::string, Value, std::less<>>& values() const { return cache_; }

 private:
  struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const;
  };
  using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

  // What a store waiting for its lock was told, in order, to be told again once it has the file.
  struct Op {
    enum class Kind { Set, Delete, DeleteAll, AddInt, AddFloat, RaiseFloat, AddRow, RemoveOldest };
    Kind kind;
    std::string key;
    Value value;
    DiaryEntry row;
    size_t count = 0;
  };

  void Set(std::string_view key, Value v);
  void Assign(std::string_view key, Value v);
  void Apply(const Op& op);
  void Record(Op op);
  bool TryTakeLock();
  bool OpenForWriting();
  bool RecreateIfRemoved(std::string& err);
  void RememberIdentity();
  void MarkDirty(std::string_view key);
  void Changed();
  void EndBatch();
  enum class Opened { Ok, Damaged, Unwritable };
  Opened OpenWritable(std::string& why);
  bool OpenReadable(bool create, std::string& why);
  bool OpenExisting(std::string& why);
  bool MoveAside(std::string& why);
  void Close();
  int Load();
  int LoadDiary();
  bool Exec(const char* sql, std::string& err);
  bool Commit(std::string& err);
  bool pending() const { return clearPending_ || !dirty_.empty() || !diaryPending_.empty() || !diaryRemoved_.empty(); }

  std::string path_;
  Access access_;
  std::string error_;
  std::string warning_;
  std::string movedAside_;
  std::string unwritable_;  // why a file opened read-only by this store cannot take writes
  int skippedRows_ = 0;
  sqlite3* db_ = nullptr;
  Stmt upsert_, erase_, insertDiary_, eraseDiary_;
  std::map<std::string, Value, std::less<>> cache_;  // mirrors the table; reads never touch the disk

  // Changes the file has not taken yet: keys to write from the mirror (or delete when absent from
  // it), after clearing the table when DeleteAll is pending.
  std::set<std::string, std::less<>> dirty_;
  bool clearPending_ = false;
  std::vector<DiaryEntry> diary_;         // mirrors the diary table, sorted by start
  std::vector<DiaryEntry> diaryPending_;  // rows the file has not taken yet
  std::vector<int64_t> diaryRemoved_;     // starts of rows to delete from the file, before the additions
  uint64_t diaryVersion_ = 0;
  uint64_t reloads_ = 0;
  int recreations_ = 0;
  SettingsStoreLock lock_;
  bool waitingForLock_ = false;
  std::string lockError_;
  std::vector<Op> journal_;  // kept only while waiting for the lock
  double nextLockTry_ = 0;
  // The file the connection opened, to tell a file removed (or replaced) under it.
  uint64_t fileDevice_ = 0, fileInode_ = 0;
  bool haveIdentity_ = false;
  int batchDepth_ = 0;
  uint64_t written_ = 0;
  uint64_t committed_ = 0;
  uint64_t fileCommitted_ = 0;
  uint64_t clears_ = 0;
  bool holdUntilKept_ = false;
  bool notKept_ = false;
  std::string keepError_;
  bool failing_ = false;
  std::string writeError_;
  double nextRetry_ = 0;
};

}  // namespace lull
