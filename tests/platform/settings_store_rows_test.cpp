// The settings store opening a file it did not write itself: rows a hand edit, another build or a
// damaged file left behind are skipped one by one, and every sound row still loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sqlite3.h>

#include "platform/services/settings_store.h"
#include "tests/testing/scratch_dir.h"

namespace lull {
namespace {

using testing::ScratchDir;

void Exec(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* msg = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
  sqlite3_free(msg);
  sqlite3_close(db);
}

TEST(SettingsStoreRowsTest, RowsThatNoKeyCanReachAreSkippedAndTheRestLoad) {
  struct Case {
    const char* name;
    const char* rows;  // inserted into the store's own table shape
  };
  const Case cases[] = {
      // A text primary key still admits NULL in SQLite; no lookup by key can ever reach such a row.
      {"null key", "INSERT INTO prefs VALUES (NULL, 0, 5);"},
      {"null key of a string", "INSERT INTO prefs VALUES (NULL, 2, 'x');"},
      {"unknown type tag", "INSERT INTO prefs VALUES ('odd', 9, 1);"},
  };
  for (const Case& c : cases) {
    const ScratchDir dir("rows");
    std::string path = dir.file("rows.db").string();
    Exec(path,
         "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
         "INSERT INTO prefs VALUES ('count', 0, 3);"
         "INSERT INTO prefs VALUES ('Profile.email', 2, 'a@b.co');");
    Exec(path, c.rows);
    try {
      SettingsStore s(path);
      EXPECT_TRUE(s.ok()) << c.name << ": " << s.error();
      EXPECT_EQ(s.values().size(), 2u) << c.name;
      EXPECT_EQ(s.GetInt("count"), 3) << c.name;
      EXPECT_EQ(s.GetString("Profile.email"), "a@b.co") << c.name;
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.name << ": opening threw " << e.what();
    }
  }
}

}  // namespace
}  // namespace lull
