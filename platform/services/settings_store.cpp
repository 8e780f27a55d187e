#include "platform/services/settings_store.h"

#include <sqlite3.h>

#include <limits>

namespace lull {

namespace {
// Value type tags as stored in the table.
constexpr int kInt = 0, kFloat = 1, kString = 2;

// Opening may wait for another connection: it happens once, before the first frame.
constexpr int kOpenBusyMs = 2000;
// A write runs inside a frame: it gives up this soon and is retried later instead.
constexpr int kFrameBusyMs = 2;
// The last attempt at exit has no frame to keep.
constexpr int kShutdownBusyMs = 1000;
constexpr double kRetrySeconds = 1;
}  // namespace

void SettingsStore::StmtDeleter::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

SettingsStore::SettingsStore(const std::string& path, Access access) : path_(path), access_(access) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    error_ = "Couldn't open settings store " + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  sqlite3_busy_timeout(db_, kOpenBusyMs);
  // Write-ahead logging with full sync: every committed write survives a killed process.
  if (access_ == Access::ReadWrite) {
    std::string err;
    if (!Exec("PRAGMA journal_mode=WAL;", err) || !Exec("PRAGMA synchronous=FULL;", err) ||
        !Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);", err)) {
      error_ = "Couldn't prepare settings store " + path + ": " + err;
      return;
    }
    sqlite3_stmt* s = nullptr;
    // Bound parameters: keys and values never become part of the SQL text.
    sqlite3_prepare_v2(db_,
                       "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value;",
                       -1, &s, nullptr);
    upsert_.reset(s);
    s = nullptr;
    sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1;", -1, &s, nullptr);
    erase_.reset(s);
  }
  Load();
  sqlite3_busy_timeout(db_, kFrameBusyMs);
}

void SettingsStore::Load() {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs;", -1, &raw, nullptr) != SQLITE_OK) {
    // A reader of a file nobody has written yet finds no table: an empty store, not an error.
    if (access_ == Access::ReadWrite) error_ = "Couldn't read settings store " + path_ + ": " + sqlite3_errmsg(db_);
    sqlite3_finalize(raw);
    return;
  }
  Stmt q(raw);
  // A row the store did not write the way it writes rows (edited by hand, damaged) is skipped, never
  // guessed at: the rest of the file still loads, and the row stays for whoever can read it.
  while (sqlite3_step(q.get()) == SQLITE_ROW) {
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
  if (skippedRows_ > 0)
    warning_ = "Settings store " + path_ + ": skipped " + std::to_string(skippedRows_) + " unreadable row" +
               (skippedRows_ == 1 ? "" : "s");
}

SettingsStore::~SettingsStore() {
  if (db_ && pending()) {
    sqlite3_busy_timeout(db_, kShutdownBusyMs);
    Flush();
  }
  upsert_.reset();
  erase_.reset();
  sqlite3_close(db_);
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
  auto it = cache_.find(key);
  if (it != cache_.end()) it->second = std::move(v);
  else cache_.emplace(std::string(key), std::move(v));
  MarkDirty(key);
  Changed();
}

void SettingsStore::DeleteKey(std::string_view key) {
  if (auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
  MarkDirty(key);
  Changed();
}

void SettingsStore::DeleteAll() {
  cache_.clear();
  dirty_.clear();
  clearPending_ = true;
  Changed();
}

void SettingsStore::MarkDirty(std::string_view key) {
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void SettingsStore::Changed() {
  ++written_;
  // While writes fail, each new one waits for the retry rather than waiting on the file again.
  if (batchDepth_ == 0 && !failing_) Flush();
}

void SettingsStore::EndBatch() {
  if (--batchDepth_ == 0 && !failing_ && pending()) Flush();
}

void SettingsStore::Poll(double now) {
  if (batchDepth_ > 0 || !pending() || now < nextRetry_) return;
  nextRetry_ = now + kRetrySeconds;
  Flush();
}

bool SettingsStore::Flush() {
  if (!pending()) return true;
  std::string err;
  if (!db_) err = error_.empty() ? "no settings file" : error_;
  else if (access_ == Access::ReadOnly) err = "the settings file is open read-only";
  else if (!upsert_ || !erase_) err = "the settings file cannot be written";
  if (err.empty() && Commit(err)) {
    dirty_.clear();
    clearPending_ = false;
    committed_ = written_;
    failing_ = false;
    writeError_.clear();
    return true;
  }
  failing_ = true;
  writeError_ = std::move(err);
  return false;
}

bool SettingsStore::Commit(std::string& err) {
  // IMMEDIATE takes the write lock first, so a held file fails here and not halfway through.
  if (!Exec("BEGIN IMMEDIATE;", err)) return false;
  bool ok = !clearPending_ || Exec("DELETE FROM prefs;", err);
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
  if (ok && Exec("COMMIT;", err)) return true;
  std::string ignored;
  Exec("ROLLBACK;", ignored);
  return false;
}

}  // namespace lull
