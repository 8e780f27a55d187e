#include "platform/services/settings_store.h"
#include "platform/services/detail/settings_store_files.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/services/regular_file.h"
#include "platform/text/shown_value.h"

namespace lull {

namespace settings_store_detail {

// ":memory:" and "" are stores of no file: nothing to check, move or fall back from.
bool OnDisk(const std::string& path) { return !path.empty() && path != ":memory:"; }

// The data folder: the one the file sits in, whose lock file marks who writes it.
std::string LockFolder(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

// Codes that say the file itself is not a usable database, as opposed to one that cannot be
// reached or written just now.
bool Damage(int code) {
  code &= 0xff;
  return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// An empty or missing file is a store not yet written; anything else starts with the header.
bool HasDatabaseHeader(const std::string& path) {
  RegularFile f = RegularFile::OpenForReading(path);
  // Missing or unreadable: opening says which. Something else than a file was refused before.
  if (!f.ok()) return f.errorNumber() != 0;
  static constexpr char kHeader[] = "SQLite format 3";  // and its terminating zero
  char head[sizeof kHeader] = {};
  if (f.size() == 0) return true;
  return f.ReadExactly(head, sizeof head) && std::memcmp(head, kHeader, sizeof head) == 0;
}

// A FIFO, device or socket where the store or one of its companions belongs: the library would
// wait on it for ever. A folder in the store's own place is damage of the ordinary kind (moved
// aside); anything else is refused, and left where it is.
std::string NotAFileInThePlace(const std::string& path) {
  for (const char* companion : {"", "-wal", "-shm", "-journal"}) {
    std::string kind;
    if (RegularFile::IsRegularOrMissing(path + companion, kind)) continue;
    if (*companion == '\0' && kind == "a folder") continue;
    return ShownValue(path + companion) + ": " + kind + " is in its place, not a regular file";
  }
  return {};
}

// Why the library could not open or read a file: its own words, and the system's reason where a
// system call failed ("unable to open database file (Permission denied)").
std::string OpenError(sqlite3* db) {
  if (!db) return "out of memory";
  std::string why = sqlite3_errmsg(db);
  if (const int err = sqlite3_system_errno(db); err != 0) why += std::string(" (") + std::strerror(err) + ")";
  return why;
}

// A path as the path part of a file: URI.
std::string UriPath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      static const char hex[] = "0123456789ABCDEF";
      out += '%';
      out += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
      out += hex[static_cast<unsigned char>(c) & 0xf];
    } else {
      out += c;
    }
  }
  return out;
}

constexpr const char* kDiaryColumns[] = {"start_ms",       "end_ms",           "seconds",   "size",
                                         "difficulty",     "difficulty_value", "min_speed", "max_speed",
                                         "length_minutes", "length_reached",   "guided"};

// The diary's rows are written by these column names and kept unique by their start: a diary table
// without one of them, or not keyed by start_ms, is not one the store can add to. Extra columns (of a
// later version) are left alone. No table yet is fine.
bool DiaryShapeIsTheStores(sqlite3* db, std::string& why) {
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA table_info(diary);", -1, &q, nullptr) != SQLITE_OK) {
    why = sqlite3_errmsg(db);
    sqlite3_finalize(q);
    return false;
  }
  int columns = 0;
  int found = 0;
  bool keyed = false;
  while (sqlite3_step(q) == SQLITE_ROW) {
    ++columns;
    const unsigned char* n = sqlite3_column_text(q, 1);
    const std::string name = n ? reinterpret_cast<const char*>(n) : "";
    for (const char* c : kDiaryColumns) found += name == c;
    if (name == "start_ms" && sqlite3_column_int(q, 5) == 1) keyed = true;
  }
  sqlite3_finalize(q);
  if (columns == 0) return true;
  if (found != static_cast<int>(std::size(kDiaryColumns)) || !keyed) {
    why = "its diary table has another shape";
    return false;
  }
  return true;
}

bool HasColumn(sqlite3* db, const char* table, const char* column) {
  sqlite3_stmt* q = nullptr;
  const std::string pragma = std::string("PRAGMA table_info(") + table + ");";
  bool found = false;
  if (sqlite3_prepare_v2(db, pragma.c_str(), -1, &q, nullptr) == SQLITE_OK) {
    while (!found && sqlite3_step(q) == SQLITE_ROW) {
      const unsigned char* n = sqlite3_column_text(q, 1);
      found = n && std::string_view(reinterpret_cast<const char*>(n)) == column;
    }
  }
  sqlite3_finalize(q);
  return found;
}

// The store writes key, type and value by name and updates a row by its key: a prefs table with
// other columns, or without its key as primary key, is not one it can keep. No table yet is fine.
bool ShapeIsTheStores(sqlite3* db, std::string& why) {
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs);", -1, &q, nullptr) != SQLITE_OK) {
    why = sqlite3_errmsg(db);
    sqlite3_finalize(q);
    return false;
  }
  int columns = 0;
  bool key = false, type = false, value = false, otherKey = false;
  std::string others;
  while (sqlite3_step(q) == SQLITE_ROW) {
    ++columns;
    const unsigned char* n = sqlite3_column_text(q, 1);
    const std::string name = n ? reinterpret_cast<const char*>(n) : "";
    const int pk = sqlite3_column_int(q, 5);
    if (name == "key") key = pk == 1;
    else if (name == "type")
      type = true;
    else if (name == "value")
      value = true;
    else
      others += (others.empty() ? "" : ", ") + name;
    if (name != "key" && pk != 0) otherKey = true;
  }
  sqlite3_finalize(q);
  if (columns == 0) return DiaryShapeIsTheStores(db, why);
  if (!others.empty() || !type || !value) {
    why = "its prefs table has other columns" + (others.empty() ? std::string() : " (" + others + ")");
    return false;
  }
  if (!key || otherKey) {
    why = "its prefs table is not keyed by key";
    return false;
  }
  return DiaryShapeIsTheStores(db, why);
}
}  // namespace settings_store_detail

using namespace settings_store_detail;

void SettingsStore::StmtDeleter::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

SettingsStore::SettingsStore(const std::string& path, Access access) : path_(path), access_(access) {
  if (OnDisk(path_))
    if (const std::string refused = NotAFileInThePlace(path_); !refused.empty()) {
      error_ = "Couldn't open settings store " + refused;
      return;
    }
  if (access_ == Access::WhenLocked) {
    lock_ = SettingsStoreLock::Acquire(LockFolder(path_), lockError_);
    waitingForLock_ = !lock_.held();
    access_ = waitingForLock_ ? Access::ReadOnly : Access::ReadWrite;
  }
  if (access_ == Access::ReadExisting) {
    std::string why;
    if (!OpenExisting(why)) error_ = path_ + ": " + why;
    access_ = Access::ReadOnly;
    return;
  }
  if (access_ == Access::ReadOnly) {
    std::string why;
    if (!OpenReadable(true, why)) error_ = "Couldn't open settings store " + path_ + ": " + why;
    return;
  }
  OpenForWriting();
}

bool SettingsStore::OpenForWriting() {
  std::string why;
  Opened opened = OpenWritable(why);
  if (opened == Opened::Damaged) {
    // Left in place, a damaged file would cost every later session the same way; moved aside, it is
    // kept for whoever wants to look at it, and this session and the next are saved again.
    const std::string damage = why;
    if (!MoveAside(why)) {
      error_ = "Couldn't open settings store " + path_ + ": it is damaged (" + damage +
               ") and could not be moved aside: " + why;
      return false;
    }
    warning_ = "Settings store " + path_ + " was damaged (" + damage + "); moved it to " + movedAside_ +
               " and started a new one";
    opened = OpenWritable(why);
    if (opened == Opened::Damaged) {
      error_ = "Couldn't start a new settings store " + path_ + ": " + why;
      return false;
    }
  }
  if (opened == Opened::Unwritable) {
    // Still read, so the figures the file holds are shown; what changes stays in memory.
    unwritable_ = why;
    access_ = Access::ReadOnly;
    std::string readWhy;
    if (!OpenReadable(false, readWhy)) {
      error_ = "Couldn't open settings store " + path_ + ": " + why + "; " + readWhy;
      return false;
    }
    warning_ = (warning_.empty() ? "" : warning_ + "; ") + "Settings store " + path_ + " cannot be written (" + why +
               "); changes are kept in memory only";
    return false;
  }
  RememberIdentity();
  return true;
}

void SettingsStore::Close() {
  upsert_.reset();
  erase_.reset();
  insertDiary_.reset();
  eraseDiary_.reset();
  sqlite3_close(db_);
  db_ = nullptr;
}

SettingsStore::Opened SettingsStore::OpenWritable(std::string& why) {
  std::error_code ec;
  if (OnDisk(path_) && std::filesystem::is_directory(path_, ec)) {
    why = "a folder is in its place";
    return Opened::Damaged;
  }
  // Judged before the library opens it: finding no database, it would delete the companions, and
  // with them what is left of the file's last writes.
  if (OnDisk(path_) && !HasDatabaseHeader(path_)) {
    why = "not a database";
    return Opened::Damaged;
  }
  const int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    why = OpenError(db_);
    Close();
    return Damage(rc) ? Opened::Damaged : Opened::Unwritable;
  }
  sqlite3_busy_timeout(db_, kOpenBusyMs);
  auto failed = [&](const std::string& what) {
    const int code = sqlite3_errcode(db_);
    why = what;
    Close();
    return Damage(code) ? Opened::Damaged : Opened::Unwritable;
  };
  // The file as a whole first: a damaged page anywhere makes later writes unsafe, not just reads.
  {
    sqlite3_stmt* raw = nullptr;
    int step = sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &raw, nullptr);
    Stmt q(raw);
    if (step == SQLITE_OK) step = sqlite3_step(q.get());
    if (step != SQLITE_ROW) {
      why = sqlite3_errmsg(db_);
      q.reset();
      Close();
      return Damage(step) ? Opened::Damaged : Opened::Unwritable;
    }
    const unsigned char* verdict = sqlite3_column_text(q.get(), 0);
    if (!verdict || std::string_view(reinterpret_cast<const char*>(verdict)) != "ok") {
      why = verdict ? "the check found: " + std::string(reinterpret_cast<const char*>(verdict)) : "the check failed";
      q.reset();
      Close();
      return Opened::Damaged;
    }
  }
  if (!ShapeIsTheStores(db_, why)) {
    Close();
    return Opened::Damaged;
  }
  if (sqlite3_db_readonly(db_, "main") == 1) {
    why = "the file is read-only";
    Close();
    return Opened::Unwritable;
  }
  // Write-ahead logging with full sync: every committed write survives a killed process.
  std::string err;
  if (!Exec("PRAGMA journal_mode=WAL;", err) || !Exec("PRAGMA synchronous=FULL;", err) ||
      !Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);", err) ||
      // A table of its own, so the prefs table keeps the shape every earlier version reads.
      !Exec("CREATE TABLE IF NOT EXISTS diary (start_ms INTEGER PRIMARY KEY, end_ms INTEGER NOT NULL, "
            "seconds REAL NOT NULL, size REAL NOT NULL, difficulty TEXT NOT NULL, difficulty_value REAL NOT NULL, "
            "min_speed REAL NOT NULL, max_speed REAL NOT NULL, length_minutes REAL NOT NULL, "
            "length_reached INTEGER NOT NULL, guided INTEGER NOT NULL, steadiness REAL);",
            err))
    return failed(err);
  // A diary of an earlier version gains the column empty: its rows have no steadiness, and that
  // version, which names its columns, goes on reading and adding rows.
  if (!HasColumn(db_, "diary", "steadiness") && !Exec("ALTER TABLE diary ADD COLUMN steadiness REAL;", err))
    return failed(err);
  sqlite3_stmt* s = nullptr;
  // Bound parameters: keys and values never become part of the SQL text.
  if (sqlite3_prepare_v2(db_,
                         "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value;",
                         -1, &s, nullptr) != SQLITE_OK)
    return failed(sqlite3_errmsg(db_));
  upsert_.reset(s);
  s = nullptr;
  if (sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1;", -1, &s, nullptr) != SQLITE_OK)
    return failed(sqlite3_errmsg(db_));
  erase_.reset(s);
  s = nullptr;
  if (sqlite3_prepare_v2(db_,
                         "INSERT INTO diary (start_ms, end_ms, seconds, size, difficulty, difficulty_value, min_speed, "
                         "max_speed, length_minutes, length_reached, guided, steadiness) "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12) ON CONFLICT(start_ms) DO NOTHING;",
                         -1, &s, nullptr) != SQLITE_OK)
    return failed(sqlite3_errmsg(db_));
  insertDiary_.reset(s);
  s = nullptr;
  if (sqlite3_prepare_v2(db_, "DELETE FROM diary WHERE start_ms = ?1;", -1, &s, nullptr) != SQLITE_OK)
    return failed(sqlite3_errmsg(db_));
  eraseDiary_.reset(s);
  if (Load() != SQLITE_OK) return failed(sqlite3_errmsg(db_));
  sqlite3_busy_timeout(db_, kFrameBusyMs);
  return Opened::Ok;
}

bool SettingsStore::OpenReadable(bool create, std::string& why) {
  // Another program's store is opened as it would open it (it may not have made the file yet); a
  // file that refused writing is only read, and nothing is made beside it.
  const int flags = create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
  if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    why = OpenError(db_);
    Close();
    return false;
  }
  sqlite3_busy_timeout(db_, kOpenBusyMs);
  int rc = Load();
  const int code = rc & 0xff;
  if (OnDisk(path_) && rc != SQLITE_OK && code != SQLITE_ERROR && code != SQLITE_BUSY && !Damage(code)) {
    // A file in a folder nobody can write, or on a full disk: its write-ahead index cannot be made,
    // and so nobody can be changing the file either; it is read as it stands.
    Close();
    const std::string uri = "file:" + UriPath(path_) + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
      sqlite3_busy_timeout(db_, kOpenBusyMs);
      rc = Load();
    }
  }
  // A reader of a file nobody has written yet finds no table: an empty store, not an error.
  if (rc != SQLITE_OK && rc != SQLITE_ERROR) {
    why = OpenError(db_);
    Close();
    return false;
  }
  sqlite3_busy_timeout(db_, kFrameBusyMs);
  return true;
}

bool SettingsStore::MoveAside(std::string& why) {
  std::string base = path_ + ".damaged-" + UtcStamp();
  std::string to = base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(to, ec) || std::filesystem::is_symlink(to, ec); ++n)
    to = base + "-" + std::to_string(n);
  std::filesystem::rename(path_, to, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  movedAside_ = to;
  // The companions hold pages of the damaged file: left behind, they would be read into the new one.
  for (const char* companion : {"-wal", "-shm", "-journal"}) {
    if (std::filesystem::exists(path_ + companion, ec)) {
      std::filesystem::rename(path_ + companion, to + companion, ec);
      if (ec) std::filesystem::remove(path_ + companion, ec);
    }
  }
  return true;
}

int SettingsStore::Load() {
  cache_.clear();
  skippedRows_ = 0;
  sqlite3_stmt* raw = nullptr;
  if (const int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs;", -1, &raw, nullptr);
      rc != SQLITE_OK) {
    sqlite3_finalize(raw);
    return rc;
  }
  Stmt q(raw);
  // A row the store did not write the way it writes rows (edited by hand, damaged) is skipped, never
  // guessed at: the rest of the file still loads, and the row stays for whoever can read it.
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(q.get())) == SQLITE_ROW) {
    const int keyType = sqlite3_column_type(q.get(), 0);
    const int typeType = sqlite3_column_type(q.get(), 1);
    const int valueType = sqlite3_column_type(q.get(), 2);
    const int tag = sqlite3_column_int(q.get(), 1);
    bool read = false;
    if (keyType == SQLITE_TEXT && typeType == SQLITE_INTEGER) {
      const char* k = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 0));
      std::string key(k, static_cast<size_t>(sqlite3_column_bytes(q.get(), 0)));
      if (tag == kInt && valueType == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(q.get(), 2);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
          cache_[std::move(key)] = static_cast<int>(v);
          read = true;
        }
      } else if (tag == kFloat && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
        cache_[std::move(key)] = static_cast<float>(sqlite3_column_double(q.get(), 2));
        read = true;
      } else if (tag == kString && valueType == SQLITE_TEXT) {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 2));
        cache_[std::move(key)] = std::string(t, static_cast<size_t>(sqlite3_column_bytes(q.get(), 2)));
        read = true;
      }
    }
    if (!read) ++skippedRows_;
  }
  if (rc != SQLITE_DONE) {
    cache_.clear();
    skippedRows_ = 0;
    return rc;
  }
  q.reset();
  if (rc = LoadDiary(); rc != SQLITE_OK) {
    cache_.clear();
    skippedRows_ = 0;
    return rc;
  }
  if (skippedRows_ > 0)
    warning_ = "Settings store " + path_ + ": skipped " + std::to_string(skippedRows_) + " unreadable row" +
               (skippedRows_ == 1 ? "" : "s");
  return SQLITE_OK;
}

int SettingsStore::LoadDiary() {
  diary_.clear();
  ++diaryVersion_;
  sqlite3_stmt* raw = nullptr;
  // A file of an earlier version only read, never migrated, has no steadiness column.
  const char* select = HasColumn(db_, "diary", "steadiness")
                           ? "SELECT start_ms, end_ms, seconds, size, difficulty, difficulty_value, min_speed, "
                             "max_speed, length_minutes, length_reached, guided, steadiness FROM diary "
                             "ORDER BY start_ms;"
                           : "SELECT start_ms, end_ms, seconds, size, difficulty, difficulty_value, min_speed, "
                             "max_speed, length_minutes, length_reached, guided, NULL FROM diary ORDER BY start_ms;";
  const int prep = sqlite3_prepare_v2(db_, select, -1, &raw, nullptr);
  if (prep != SQLITE_OK) {
    sqlite3_finalize(raw);
    // A file of an earlier version, read without writing, has no diary yet.
    return (prep & 0xff) == SQLITE_ERROR ? SQLITE_OK : prep;
  }
  Stmt q(raw);
  auto number = [&](int col) {
    const int t = sqlite3_column_type(q.get(), col);
    return t == SQLITE_FLOAT || t == SQLITE_INTEGER;
  };
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(q.get())) == SQLITE_ROW) {
    // Like a prefs row, a diary row of another making is skipped and left in the file.
    bool read = sqlite3_column_type(q.get(), 0) == SQLITE_INTEGER &&
                sqlite3_column_type(q.get(), 1) == SQLITE_INTEGER && sqlite3_column_type(q.get(), 4) == SQLITE_TEXT &&
                sqlite3_column_type(q.get(), 9) == SQLITE_INTEGER && sqlite3_column_type(q.get(), 10) == SQLITE_INTEGER;
    for (int col : {2, 3, 5, 6, 7, 8}) read = read && number(col);
    const bool steadiness = number(11);
    read = read && (steadiness || sqlite3_column_type(q.get(), 11) == SQLITE_NULL);
    if (read && diary_.size() < DiaryBounds::maxRows) {
      DiaryEntry e;
      e.startMs = sqlite3_column_int64(q.get(), 0);
      e.endMs = sqlite3_column_int64(q.get(), 1);
      e.seconds = static_cast<float>(sqlite3_column_double(q.get(), 2));
      e.size = static_cast<float>(sqlite3_column_double(q.get(), 3));
      e.difficulty.assign(reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 4)),
                          static_cast<size_t>(sqlite3_column_bytes(q.get(), 4)));
      e.difficultyValue = static_cast<float>(sqlite3_column_double(q.get(), 5));
      e.minSpeed = static_cast<float>(sqlite3_column_double(q.get(), 6));
      e.maxSpeed = static_cast<float>(sqlite3_column_double(q.get(), 7));
      e.lengthMinutes = static_cast<float>(sqlite3_column_double(q.get(), 8));
      e.lengthReached = sqlite3_column_int64(q.get(), 9) != 0;
      e.guided = sqlite3_column_int64(q.get(), 10) != 0;
      if (steadiness) e.steadiness = static_cast<float>(sqlite3_column_double(q.get(), 11));
      if (DiaryEntryProblem(e) == nullptr) {
        diary_.push_back(std::move(e));
        continue;
      }
    }
    ++skippedRows_;
  }
  if (rc != SQLITE_DONE) {
    diary_.clear();
    return rc;
  }
  return SQLITE_OK;
}

SettingsStore::~SettingsStore() {
  if (pending()) FlushAtExit();
  Close();
}

bool SettingsStore::FlushAtExit() {
  if (db_) sqlite3_busy_timeout(db_, kShutdownBusyMs);
  const bool done = Flush();
  if (db_) sqlite3_busy_timeout(db_, kFrameBusyMs);
  return done;
}

bool SettingsStore::Exec(const char* sql, std::string& err) {
  char* msg = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
    err = msg ? msg : "sqlite error";
    sqlite3_free(msg);
    return false;
  }
  return true;
}

// The stored type must match exactly, here and in the other getters: a key set as int 3 makes
// GetFloat return def, not 3.0.
int SettingsStore::GetInt(std::string_view key, int def) const {
  auto it = cache_.find(key);
  return it != cache_.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : def;
}

float SettingsStore::GetFloat(std::string_view key, float def) const {
  auto it = cache_.find(key);
  return it != cache_.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second) : def;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view def) const {
  auto it = cache_.find(key);
  return it != cache_.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second)
                                                                               : std::string(def);
}

bool SettingsStore::HasKey(std::string_view key) const { return cache_.find(key) != cache_.end(); }

void SettingsStore::Set(std::string_view key, Value v) {
  Record({Op::Kind::Set, std::string(key), v, {}, 0});
  Assign(key, std::move(v));
}

void SettingsStore::AddInt(std::string_view key, int delta) {
  Record({Op::Kind::AddInt, std::string(key), delta, {}, 0});
  Assign(key, GetInt(key, 0) + delta);
}

void SettingsStore::AddFloat(std::string_view key, float delta) {
  Record({Op::Kind::AddFloat, std::string(key), delta, {}, 0});
  Assign(key, GetFloat(key, 0) + delta);
}

void SettingsStore::RaiseFloat(std::string_view key, float v) {
  Record({Op::Kind::RaiseFloat, std::string(key), v, {}, 0});
  Assign(key, std::max(v, GetFloat(key, 0)));
}

void SettingsStore::Assign(std::string_view key, Value v) {
  auto it = cache_.find(key);
  if (it != cache_.end()) it->second = std::move(v);
  else
    cache_.emplace(std::string(key), std::move(v));
  MarkDirty(key);
  Changed();
}

void SettingsStore::DeleteKey(std::string_view key) {
  Record({Op::Kind::Delete, std::string(key), 0, {}, 0});
  if (auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
  MarkDirty(key);
  Changed();
}

void SettingsStore::DeleteAll() {
  Record({Op::Kind::DeleteAll, {}, 0, {}, 0});
  cache_.clear();
  dirty_.clear();
  diary_.clear();
  diaryPending_.clear();
  diaryRemoved_.clear();
  ++diaryVersion_;
  ++clears_;
  clearPending_ = true;
  Changed();
}

void SettingsStore::MarkDirty(std::string_view key) {
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void SettingsStore::Changed() {
  ++written_;
  // While writes fail, each new one waits for the retry rather than waiting on the file again; a
  // lock that was held elsewhere costs no wait to try again.
  if (batchDepth_ == 0 && (!failing_ || waitingForLock_)) Flush();
}

void SettingsStore::EndBatch() {
  if (--batchDepth_ == 0 && (!failing_ || waitingForLock_) && pending()) Flush();
}

void SettingsStore::Poll(double now) {
  if (batchDepth_ > 0) return;
  // The lock is tried even with nothing to write, so the window stops saying it waits as soon as
  // the other program has gone.
  if (waitingForLock_ && !pending() && now >= nextLockTry_) {
    nextLockTry_ = now + kRetrySeconds;
    if (TryTakeLock()) Flush();
    return;
  }
  if (!pending() || now < nextRetry_) return;
  nextRetry_ = now + kRetrySeconds;
  Flush();
}

bool SettingsStore::Flush() {
  if (batchDepth_ == 0) TryTakeLock();
  if (!pending()) return true;
  std::string err;
  if (waitingForLock_) err = lockError_;
  else if (!db_)
    err = error_.empty() ? "no settings file" : error_;
  else if (!unwritable_.empty())
    err = "the settings file cannot be written: " + unwritable_;
  else if (access_ == Access::ReadOnly)
    err = "the settings file is open read-only";
  else if (!upsert_ || !erase_ || !insertDiary_ || !eraseDiary_)
    err = "the settings file cannot be written";
  if (err.empty() && RecreateIfRemoved(err) && Commit(err)) {
    dirty_.clear();
    diaryPending_.clear();
    diaryRemoved_.clear();
    clearPending_ = false;
    fileCommitted_ = written_;
    if (!holdUntilKept_) committed_ = written_;
    failing_ = false;
    writeError_.clear();
    return true;
  }
  failing_ = true;
  writeError_ = std::move(err);
  return false;
}

void SettingsStore::Kept(uint64_t upTo) {
  committed_ = std::max(committed_, std::min(upTo, fileCommitted_));
  notKept_ = false;
  keepError_.clear();
}

void SettingsStore::NotKept(std::string why) {
  notKept_ = true;
  keepError_ = std::move(why);
}

bool SettingsStore::Checkpoint(std::string& err) {
  if (!db_) {
    err = error_.empty() ? "no settings file" : error_;
    return false;
  }
  return Exec("PRAGMA wal_checkpoint(TRUNCATE);", err);
}

bool SettingsStore::Commit(std::string& err) {
  // IMMEDIATE takes the write lock first, so a held file fails here and not halfway through.
  if (!Exec("BEGIN IMMEDIATE;", err)) return false;
  bool ok = !clearPending_ || (Exec("DELETE FROM prefs;", err) && Exec("DELETE FROM diary;", err));
  for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
    const std::string& key = *it;
    auto v = cache_.find(key);
    sqlite3_stmt* q = v != cache_.end() ? upsert_.get() : erase_.get();
    sqlite3_reset(q);
    sqlite3_clear_bindings(q);
    sqlite3_bind_text(q, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (v != cache_.end()) {
      if (auto* i = std::get_if<int>(&v->second)) {
        sqlite3_bind_int(q, 2, kInt);
        sqlite3_bind_int(q, 3, *i);
      } else if (auto* f = std::get_if<float>(&v->second)) {
        sqlite3_bind_int(q, 2, kFloat);
        sqlite3_bind_double(q, 3, static_cast<double>(*f));
      } else {
        const std::string& s = std::get<std::string>(v->second);
        sqlite3_bind_int(q, 2, kString);
        sqlite3_bind_text(q, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
      }
    }
    if (sqlite3_step(q) != SQLITE_DONE) {
      err = sqlite3_errmsg(db_);
      ok = false;
    }
    sqlite3_reset(q);
  }
  // Removals first: a start removed and then added again (a clear, then an import) ends as a row.
  sqlite3_stmt* r = eraseDiary_.get();
  for (auto it = diaryRemoved_.begin(); ok && it != diaryRemoved_.end(); ++it) {
    sqlite3_reset(r);
    sqlite3_bind_int64(r, 1, *it);
    if (sqlite3_step(r) != SQLITE_DONE) {
      err = sqlite3_errmsg(db_);
      ok = false;
    }
    sqlite3_reset(r);
  }
  sqlite3_stmt* d = insertDiary_.get();
  for (auto it = diaryPending_.begin(); ok && it != diaryPending_.end(); ++it) {
    sqlite3_reset(d);
    sqlite3_clear_bindings(d);
    sqlite3_bind_int64(d, 1, it->startMs);
    sqlite3_bind_int64(d, 2, it->endMs);
    sqlite3_bind_double(d, 3, static_cast<double>(it->seconds));
    sqlite3_bind_double(d, 4, static_cast<double>(it->size));
    sqlite3_bind_text(d, 5, it->difficulty.data(), static_cast<int>(it->difficulty.size()), SQLITE_STATIC);
    sqlite3_bind_double(d, 6, static_cast<double>(it->difficultyValue));
    sqlite3_bind_double(d, 7, static_cast<double>(it->minSpeed));
    sqlite3_bind_double(d, 8, static_cast<double>(it->maxSpeed));
    sqlite3_bind_double(d, 9, static_cast<double>(it->lengthMinutes));
    sqlite3_bind_int(d, 10, it->lengthReached ? 1 : 0);
    sqlite3_bind_int(d, 11, it->guided ? 1 : 0);
    if (it->steadiness) sqlite3_bind_double(d, 12, static_cast<double>(*it->steadiness));
    if (sqlite3_step(d) != SQLITE_DONE) {
      err = sqlite3_errmsg(db_);
      ok = false;
    }
    sqlite3_reset(d);
  }
  if (ok && Exec("COMMIT;", err)) return true;
  std::string ignored;
  Exec("ROLLBACK;", ignored);
  return false;
}

}  // namespace lull
