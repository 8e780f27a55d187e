// The settings store with others around it: reading a store it must not change (an export), waiting
// for a data folder another program holds and telling the file what it was told meanwhile, and a
// file removed under it (see settings_store.h).
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/services/detail/settings_store_files.h"
#include "platform/services/settings_store.h"

namespace lull {

using namespace settings_store_detail;

bool SettingsStore::OpenExisting(std::string& why) {
  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0) {
    why = errno == ENOENT ? "no settings store there" : std::string("cannot be read: ") + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    why = "not a settings store (not a regular file)";
    return false;
  }
  if (st.st_size == 0 || !HasDatabaseHeader(path_)) {
    why = st.st_size == 0 ? "the settings store is empty" : "the settings store is damaged (not a database)";
    return false;
  }
  // Read without leaving a trace: with no writer at work (the folder's lock free, and held shared
  // while this reads) and nothing in a write-ahead log, the file alone holds the store and is read as
  // it stands, making no companion files. A writer at work, or a log a killed one left, is read
  // through the log as any reader would.
  const int lockFd = ::open((LockFolder(path_) + "/settings.db.lock").c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  const bool noWriter = lockFd < 0 ? errno == ENOENT : ::flock(lockFd, LOCK_SH | LOCK_NB) == 0;
  struct stat wal {};
  const bool noLog = ::stat((path_ + "-wal").c_str(), &wal) != 0 || wal.st_size == 0;
  int rc = SQLITE_OK;
  if (noWriter && noLog) {
    const std::string uri = "file:" + UriPath(path_) + "?immutable=1";
    rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) rc = Load();
  } else {
    rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db_, kOpenBusyMs);
      rc = Load();
    }
  }
  std::string shape;
  if (rc != SQLITE_OK && rc != SQLITE_ERROR) {
    const std::string what = db_ ? sqlite3_errmsg(db_) : "out of memory";
    why = Damage(rc) ? "the settings store is damaged (" + what + ")"
                     : "the settings store cannot be read (" + what + ")";
  } else if (!ShapeIsTheStores(db_, shape)) {
    why = "the settings store is damaged (" + shape + ")";
  } else {
    sqlite3_stmt* q = nullptr;
    std::string check = "no answer";
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(q, 0);
      check = t ? reinterpret_cast<const char*>(t) : "";
    } else {
      check = sqlite3_errmsg(db_);
    }
    sqlite3_finalize(q);
    if (check != "ok") why = "the settings store is damaged (" + check + ")";
  }
  // Everything is in the mirror now: the file is let go before anything else happens to it.
  Close();
  if (lockFd >= 0) ::close(lockFd);
  if (!why.empty()) {
    cache_.clear();
    diary_.clear();
    return false;
  }
  return true;
}

void SettingsStore::RememberIdentity() {
  struct stat st {};
  haveIdentity_ = OnDisk(path_) && ::stat(path_.c_str(), &st) == 0;
  fileDevice_ = haveIdentity_ ? static_cast<uint64_t>(st.st_dev) : 0;
  fileInode_ = haveIdentity_ ? static_cast<uint64_t>(st.st_ino) : 0;
}

bool SettingsStore::TryTakeLock() {
  if (!waitingForLock_) return true;
  std::string why;
  SettingsStoreLock lock = SettingsStoreLock::Acquire(LockFolder(path_), why);
  if (!lock.held()) {
    lockError_ = std::move(why);
    return false;
  }
  lock_ = std::move(lock);
  waitingForLock_ = false;
  lockError_.clear();
  // The file as the other program left it, then what this one was told meanwhile, in order: its
  // sessions add to the totals the other one wrote instead of replacing them.
  std::vector<Op> journal = std::move(journal_);
  journal_.clear();
  dirty_.clear();
  diaryPending_.clear();
  diaryRemoved_.clear();
  clearPending_ = false;
  Close();
  error_.clear();
  access_ = Access::ReadWrite;
  if (!OpenForWriting()) {
    // Nothing could be read: the operations still apply to an empty mirror and wait for the file.
    cache_.clear();
    diary_.clear();
  }
  ++reloads_;
  ++diaryVersion_;
  ++batchDepth_;
  for (const Op& op : journal) Apply(op);
  --batchDepth_;
  return true;
}

void SettingsStore::Record(Op op) {
  if (!waitingForLock_) return;
  if (op.kind == Op::Kind::DeleteAll) journal_.clear();
  journal_.push_back(std::move(op));
}

void SettingsStore::Apply(const Op& op) {
  using K = Op::Kind;
  switch (op.kind) {
    case K::Set:
      Set(op.key, op.value);
      break;
    case K::Delete:
      DeleteKey(op.key);
      break;
    case K::DeleteAll:
      DeleteAll();
      break;
    case K::AddInt:
      AddInt(op.key, std::get<int>(op.value));
      break;
    case K::AddFloat:
      AddFloat(op.key, std::get<float>(op.value));
      break;
    case K::RaiseFloat:
      RaiseFloat(op.key, std::get<float>(op.value));
      break;
    case K::AddRow: {
      // The other program may have closed a session in the same millisecond: the start is the key.
      DiaryEntry row = op.row;
      while (HasDiaryEntry(row.startMs)) --row.startMs, --row.endMs;
      if (!AddDiaryEntry(row) && !diary_.empty()) {
        // A full diary (both programs at the cap): the oldest row makes room, as a close does.
        RemoveOldestDiaryEntries(1);
        (void)AddDiaryEntry(row);
      }
      break;
    }
    case K::RemoveOldest:
      RemoveOldestDiaryEntries(op.count);
      break;
  }
}

bool SettingsStore::RecreateIfRemoved(std::string& err) {
  if (!haveIdentity_) return true;
  struct stat st {};
  if (::stat(path_.c_str(), &st) == 0) {
    if (static_cast<uint64_t>(st.st_dev) == fileDevice_ && static_cast<uint64_t>(st.st_ino) == fileInode_) return true;
    err = "the settings file was replaced by another one";
    return false;
  }
  if (errno != ENOENT) {
    err = std::string("the settings file cannot be reached: ") + std::strerror(errno);
    return false;
  }
  // The file (or its whole folder) was removed: a commit now would land in a file nobody can open
  // again. The mirror holds everything the store knows, so a new file is made from it.
  const std::string folder = LockFolder(path_);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    err = "the data folder " + folder + " was removed and cannot be made again: " + ec.message();
    return false;
  }
  if (lock_.held() && !lock_.inPlace()) {
    // The lock's file went with the folder; one made anew is the one another program would take.
    std::string why;
    SettingsStoreLock lock = SettingsStoreLock::Acquire(folder, why);
    if (!lock.held()) {
      err = "the data folder " + folder + " was removed and made again by another program: " + why;
      return false;
    }
    lock_ = std::move(lock);
  }
  auto keys = std::move(cache_);
  auto rows = std::move(diary_);
  Close();
  std::string why;
  if (OpenWritable(why) != Opened::Ok) {
    Close();
    cache_ = std::move(keys);
    diary_ = std::move(rows);
    err = "the settings file was removed and cannot be made again: " + why;
    return false;
  }
  RememberIdentity();
  cache_ = std::move(keys);
  diary_ = std::move(rows);
  dirty_.clear();
  for (const auto& [key, value] : cache_) dirty_.insert(key);
  diaryPending_ = diary_;
  diaryRemoved_.clear();
  clearPending_ = true;
  warning_ = "Settings store " + path_ + " was removed while lull ran; made it again from what lull held";
  ++recreations_;
  return true;
}

}  // namespace lull
