#include "platform/services/settings_store.h"

#include <sqlite3.h>

namespace lull {

namespace {
// Value type tags as stored in the table.
constexpr int kInt = 0, kFloat = 1, kString = 2;

struct Stmt {
  sqlite3_stmt* s = nullptr;
  Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  ~Stmt() { sqlite3_finalize(s); }
  explicit operator bool() const { return s != nullptr; }
};
}  // namespace

SettingsStore::SettingsStore(const std::string& path) : path_(path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    error_ = "Couldn't open settings store " + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  sqlite3_busy_timeout(db_, 2000);
  // Write-ahead logging with full sync: every committed write survives a killed process.
  if (!Exec("PRAGMA journal_mode=WAL;") || !Exec("PRAGMA synchronous=FULL;") ||
      !Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"))
    return;
  Stmt q(db_, "SELECT key, type, value FROM prefs;");
  if (!q) {
    error_ = sqlite3_errmsg(db_);
    return;
  }
  while (sqlite3_step(q.s) == SQLITE_ROW) {
    // SQLite lets a TEXT primary key be NULL; no lookup can reach such a row, so it is skipped.
    const unsigned char* k = sqlite3_column_text(q.s, 0);
    if (!k) continue;
    std::string key = reinterpret_cast<const char*>(k);
    switch (sqlite3_column_int(q.s, 1)) {
      case kInt: cache_[key] = sqlite3_column_int(q.s, 2); break;
      case kFloat: cache_[key] = static_cast<float>(sqlite3_column_double(q.s, 2)); break;
      case kString: {
        const unsigned char* t = sqlite3_column_text(q.s, 2);
        cache_[key] = std::string(t ? reinterpret_cast<const char*>(t) : "");
        break;
      }
      default: break;  // a row of unknown type is skipped, not guessed
    }
  }
}

SettingsStore::~SettingsStore() { sqlite3_close(db_); }

bool SettingsStore::Exec(const char* sql) {
  char* msg = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
    error_ = msg ? msg : "sqlite error";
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
  if (db_) {
    // Bound parameters: keys and values never become part of the SQL text.
    Stmt q(db_, "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value;");
    if (q) {
      sqlite3_bind_text(q.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (auto* i = std::get_if<int>(&v)) {
        sqlite3_bind_int(q.s, 2, kInt);
        sqlite3_bind_int(q.s, 3, *i);
      } else if (auto* f = std::get_if<float>(&v)) {
        sqlite3_bind_int(q.s, 2, kFloat);
        sqlite3_bind_double(q.s, 3, static_cast<double>(*f));
      } else {
        const std::string& s = std::get<std::string>(v);
        sqlite3_bind_int(q.s, 2, kString);
        sqlite3_bind_text(q.s, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      }
      if (sqlite3_step(q.s) != SQLITE_DONE) error_ = sqlite3_errmsg(db_);
    }
  }
  auto it = cache_.find(key);
  if (it != cache_.end()) it->second = std::move(v);
  else cache_.emplace(std::string(key), std::move(v));
}

void SettingsStore::DeleteKey(std::string_view key) {
  if (db_) {
    Stmt q(db_, "DELETE FROM prefs WHERE key = ?1;");
    if (q) {
      sqlite3_bind_text(q.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      sqlite3_step(q.s);
    }
  }
  if (auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
}

void SettingsStore::DeleteAll() {
  if (db_) Exec("DELETE FROM prefs;");
  cache_.clear();
}

}  // namespace lull
