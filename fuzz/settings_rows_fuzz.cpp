// The settings file is outside input too: written by an older or newer build, edited by hand, or
// left half-written. The fuzzer builds a prefs table of arbitrary rows (keys and values of every
// SQLite type, unknown type tags, a table of another shape) and the store opens it. It must neither
// crash nor mix types up: every value it keeps reads back through the getter of its own type only.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>

#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>
#include <unistd.h>

#include "platform/services/settings_store.h"

namespace {

// Each process works in a folder of its own, emptied before every input and removed at exit: a file
// the store cannot read is moved aside beside it, and those copies must not pile up.
std::filesystem::path WorkDir() {
  std::filesystem::path dir = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  return dir / ("lull-fuzz-settings-" + std::to_string(::getpid()));
}

void Empty(const std::filesystem::path& dir) {
  std::error_code ignored;
  for (const auto& e : std::filesystem::directory_iterator(dir, ignored))
    std::filesystem::remove_all(e.path(), ignored);
}

void Bind(sqlite3_stmt* st, int col, FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 4)) {
    case 0:
      sqlite3_bind_null(st, col);
      break;
    case 1:
      sqlite3_bind_int64(st, col, in.ConsumeIntegral<int64_t>());
      break;
    case 2:
      sqlite3_bind_double(st, col, in.ConsumeFloatingPoint<double>());
      break;
    case 3: {
      std::string s = in.ConsumeRandomLengthString(64);
      sqlite3_bind_text(st, col, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      break;
    }
    default: {
      std::string s = in.ConsumeRandomLengthString(64);
      sqlite3_bind_blob(st, col, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
  }
}

void WriteRows(const std::string& path, FuzzedDataProvider& in) {
  static const char* kShapes[] = {
      "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);",  // the store's own
      "CREATE TABLE prefs (key, type, value);",                                    // no constraints
      "CREATE TABLE prefs (key TEXT, type INTEGER, value, extra);",                // a later shape
      "CREATE TABLE prefs (key TEXT, value);",                                     // an earlier shape
  };
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
  int shape = in.ConsumeIntegralInRange<int>(0, 3);
  sqlite3_exec(db, kShapes[shape], nullptr, nullptr, nullptr);
  const char* insert = shape == 3 ? "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?3);"
                                  : "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3);";
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, insert, -1, &st, nullptr) != SQLITE_OK) std::abort();
  sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
  while (in.remaining_bytes() > 0) {
    Bind(st, 1, in);
    // Mostly the three tags the store knows, now and then anything.
    if (in.ConsumeBool()) sqlite3_bind_int(st, 2, in.ConsumeIntegralInRange<int>(0, 2));
    else
      Bind(st, 2, in);
    Bind(st, 3, in);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path dir = [] {
    std::filesystem::path d = WorkDir();
    std::filesystem::create_directories(d);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(WorkDir(), ignored);
    });
    return d;
  }();
  static const std::string path = (dir / "settings.db").string();
  Empty(dir);
  FuzzedDataProvider in(data, size);
  WriteRows(path, in);
  {
    lull::SettingsStore store(path);
    for (const auto& [key, value] : store.values()) {
      if (!store.HasKey(key)) std::abort();
      bool isInt = std::holds_alternative<int>(value), isFloat = std::holds_alternative<float>(value);
      if (isInt && store.GetInt(key, 7) != std::get<int>(value)) std::abort();
      if (!isInt && store.GetInt(key, 7) != 7) std::abort();
      if (!isFloat && store.GetFloat(key, 7.f) != 7.f) std::abort();
      if (isInt || isFloat) {
        if (store.GetString(key, "default") != "default") std::abort();
      } else if (store.GetString(key, "default") != std::get<std::string>(value)) {
        std::abort();
      }
    }
  }
  Empty(dir);
  return 0;
}
