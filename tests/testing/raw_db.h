// A second connection to a settings file, as another process (or an earlier version of the program)
// has it: statements run on the file itself, past the store under test.
#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>

namespace lull::testing {

class RawDb {
 public:
  explicit RawDb(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
  ~RawDb() { sqlite3_close(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  // Every row of a query, columns joined by "|" and rows ended by ";" (NULL for a null);
  // "error: ..." when the statement does not prepare.
  std::string Text(const char* sql) {
    sqlite3_stmt* q = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db_, sql, -1, &q, nullptr) == SQLITE_OK) {
      while (sqlite3_step(q) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(q); ++c) {
          const unsigned char* t = sqlite3_column_text(q, c);
          out += t ? reinterpret_cast<const char*>(t) : "NULL";
          out += c + 1 < sqlite3_column_count(q) ? "|" : ";";
        }
      }
    } else {
      out = std::string("error: ") + sqlite3_errmsg(db_);
    }
    sqlite3_finalize(q);
    return out;
  }
  // The stored integer of `key` in the prefs table.
  std::optional<int> Int(const char* key) {
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1;", -1, &q, nullptr);
    sqlite3_bind_text(q, 1, key, -1, SQLITE_STATIC);
    std::optional<int> v;
    if (sqlite3_step(q) == SQLITE_ROW) v = sqlite3_column_int(q, 0);
    sqlite3_finalize(q);
    return v;
  }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace lull::testing
