// The persistent key/value store of integers, floats and strings, on SQLite (one file; ":memory:" for
// a store that lives only as long as the object). Every write is committed at once, so a killed
// process keeps everything written before. A value read with another type than it was written with
// reads as the caller's default, as a missing key does.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace lull {

class SettingsStore {
 public:
  using Value = std::variant<int, float, std::string>;

  // Opens (creating) the database at `path`; on failure `ok()` is false, `error()` says why, and the
  // store keeps working in memory so nothing the session writes is lost before it ends.
  explicit SettingsStore(const std::string& path = ":memory:");
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;

  void SetInt(std::string_view key, int v) { Set(key, v); }
  void SetFloat(std::string_view key, float v) { Set(key, v); }
  void SetString(std::string_view key, std::string_view v) { Set(key, std::string(v)); }
  void DeleteKey(std::string_view key);
  void DeleteAll();

  const std::map<std::string, Value, std::less<>>& values() const { return cache_; }

 private:
  void Set(std::string_view key, Value v);
  bool Exec(const char* sql);

  std::string path_;
  std::string error_;
  sqlite3* db_ = nullptr;
  std::map<std::string, Value, std::less<>> cache_;  // mirrors the table; reads never touch the disk
};

}  // namespace lull
