// The diary beside the store's keys: rows that survive a reopen and go with their batch, a start that
// is already there, DeleteAll, a file of the earlier version (no diary) opened unchanged and a file of
// this version still readable the way the earlier version reads it, rows it cannot read, a diary
// table of another shape, and a held or read-only file.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/services/settings_store.h"
#include "tests/testing/diary_rows.h"
#include "tests/testing/raw_db.h"
#include "tests/testing/scratch_dir.h"

namespace lull {
namespace {

using testing::ScratchDir;

// Values off the shared row's round ones, so a reopened row shows each came back.
DiaryEntry Entry(int64_t startMs, float seconds = 42.5f) {
  DiaryEntry e = testing::DiaryRow(startMs, startMs + static_cast<int64_t>(seconds * 1000) + 1500, seconds);
  e.size = 3.25f;
  e.minSpeed = 0.8f;
  e.maxSpeed = 6.5f;
  e.guided = true;
  return e;
}

constexpr int64_t kT = 1767254400000;  // 2026-01-01T08:00:00Z

using testing::RawDb;

TEST(SettingsStoreDiary, RowsSurviveAReopenAndAStartIsKeptOnce) {
  const ScratchDir dir("diary");
  const std::string path = dir.file("rows.db").string();
  {
    SettingsStore s(path);
    ASSERT_TRUE(s.ok()) << s.error();
    const uint64_t before = s.diaryVersion();
    EXPECT_TRUE(s.AddDiaryEntry(Entry(kT + 60000)));
    EXPECT_TRUE(s.AddDiaryEntry(Entry(kT)));
    EXPECT_FALSE(s.AddDiaryEntry(Entry(kT, 99))) << "the start is the row's key";
    DiaryEntry bad = Entry(kT + 120000);
    bad.seconds = -1;
    EXPECT_FALSE(s.AddDiaryEntry(bad));
    EXPECT_EQ(s.diaryVersion(), before + 2);
    ASSERT_EQ(s.diary().size(), 2u);
    EXPECT_EQ(s.diary()[0].startMs, kT) << "oldest first";
    EXPECT_TRUE(s.IsCommitted(s.lastWrite()));
  }
  SettingsStore reopened(path);
  ASSERT_EQ(reopened.diary().size(), 2u);
  EXPECT_EQ(reopened.diary()[0], Entry(kT));
  EXPECT_EQ(reopened.diary()[1], Entry(kT + 60000));
  EXPECT_EQ(reopened.diary()[0].seconds, 42.5f);
  EXPECT_FLOAT_EQ(reopened.diary()[0].minSpeed, 0.8f);
  EXPECT_TRUE(reopened.HasDiaryEntry(kT + 60000));
  EXPECT_FALSE(reopened.HasDiaryEntry(kT + 1));

  reopened.SetInt("count", 2);
  reopened.DeleteAll();
  EXPECT_TRUE(reopened.diary().empty());
  SettingsStore cleared(path);
  EXPECT_TRUE(cleared.diary().empty()) << "clearing all data clears the diary in the file";
  EXPECT_FALSE(cleared.HasKey("count"));
}

TEST(SettingsStoreDiary, AFileOfTheEarlierVersionOpensUnchangedAndThisVersionsFileStillReadsThere) {
  const ScratchDir dir("diary");
  const std::string path = dir.file("versions.db").string();
  const char* kPrefsSchema = "SELECT sql FROM sqlite_master WHERE name = 'prefs';";
  std::string schema;
  {
    // The earlier version's file: the prefs table alone, its totals in it.
    RawDb old(path);
    ASSERT_TRUE(old.Exec("PRAGMA journal_mode=WAL;"));
    ASSERT_TRUE(old.Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"));
    ASSERT_TRUE(old.Exec("INSERT INTO prefs VALUES ('count', 0, 3), ('totalTime', 1, 95.5);"));
    schema = old.Text(kPrefsSchema);
  }
  {
    SettingsStore s(path);
    ASSERT_TRUE(s.ok()) << s.error();
    EXPECT_TRUE(s.warning().empty()) << s.warning();
    EXPECT_EQ(s.GetInt("count"), 3);
    EXPECT_FLOAT_EQ(s.GetFloat("totalTime"), 95.5f);
    EXPECT_TRUE(s.diary().empty());
    SettingsStore::Batch batch(s);
    s.SetInt("count", 4);
    ASSERT_TRUE(s.AddDiaryEntry(Entry(kT)));
  }
  // The earlier version reads and writes the prefs table by these statements; the diary beside it
  // changes neither the table nor what they find.
  RawDb old(path);
  EXPECT_EQ(old.Text(kPrefsSchema), schema);
  EXPECT_EQ(old.Text("PRAGMA quick_check;"), "ok;");
  EXPECT_EQ(old.Text("SELECT key, type, value FROM prefs ORDER BY key;"), "count|0|4;totalTime|1|95.5;");
  EXPECT_TRUE(
      old.Exec("INSERT INTO prefs (key, type, value) VALUES ('count', 0, 5) "
               "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value;"));
  EXPECT_EQ(old.Text("SELECT count(*) FROM diary;"), "1;");
}

// The diary of the version before steadiness: eleven columns, and rows that version wrote. Opened
// here it gains the column empty; its rows read with none, new rows keep theirs, that version's own
// statements still add rows, and a file of it that is only read (never migrated) reads too.
TEST(SettingsStoreDiary, ADiaryWithoutSteadinessGainsTheColumnAndKeepsItsRows) {
  const ScratchDir dir("diary");
  const char* kOldDiary =
      "CREATE TABLE diary (start_ms INTEGER PRIMARY KEY, end_ms INTEGER NOT NULL, seconds REAL NOT NULL, size "
      "REAL NOT NULL, difficulty TEXT NOT NULL, difficulty_value REAL NOT NULL, min_speed REAL NOT NULL, max_speed "
      "REAL NOT NULL, length_minutes REAL NOT NULL, length_reached INTEGER NOT NULL, guided INTEGER NOT NULL);";
  const char* kOldInsert =
      "INSERT INTO diary (start_ms, end_ms, seconds, size, difficulty, difficulty_value, min_speed, max_speed, "
      "length_minutes, length_reached, guided) VALUES (%lld, %lld, 42.5, 3.25, 'id_difficulty_medium', 0.5, 0.8, "
      "6.5, 10, 0, 1);";
  auto oldRow = [&](RawDb& db, int64_t start) {
    char sql[512];
    std::snprintf(sql, sizeof sql, kOldInsert, static_cast<long long>(start), static_cast<long long>(start + 44000));
    return db.Exec(sql);
  };
  const DiaryEntry before = Entry(kT);
  ASSERT_FALSE(before.steadiness);

  const std::string readOnlyPath = dir.file("kept_old.db").string();
  const std::string path = dir.file("old.db").string();
  for (const std::string& p : {path, readOnlyPath}) {
    RawDb old(p);
    ASSERT_TRUE(old.Exec("PRAGMA journal_mode=WAL;"));
    ASSERT_TRUE(old.Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"));
    ASSERT_TRUE(old.Exec(kOldDiary));
    ASSERT_TRUE(oldRow(old, kT));
  }
  {
    SettingsStore reader(readOnlyPath, SettingsStore::Access::ReadOnly);
    ASSERT_TRUE(reader.ok()) << reader.error();
    ASSERT_EQ(reader.diary().size(), 1u);
    EXPECT_EQ(reader.diary()[0], before);
  }
  DiaryEntry steady = Entry(kT + 60000);
  steady.steadiness = 82.25f;
  {
    SettingsStore s(path);
    ASSERT_TRUE(s.ok()) << s.error();
    EXPECT_TRUE(s.warning().empty()) << s.warning();
    ASSERT_EQ(s.diary().size(), 1u);
    EXPECT_EQ(s.diary()[0], before);
    EXPECT_TRUE(s.AddDiaryEntry(steady));
    EXPECT_TRUE(s.IsCommitted(s.lastWrite()));
  }
  {
    RawDb old(path);
    EXPECT_TRUE(oldRow(old, kT + 120000)) << "the earlier version still adds its rows";
  }
  SettingsStore reopened(path);
  ASSERT_EQ(reopened.diary().size(), 3u);
  EXPECT_EQ(reopened.diary()[0], before);
  EXPECT_EQ(reopened.diary()[1], steady);
  EXPECT_FALSE(reopened.diary()[2].steadiness);
  EXPECT_EQ(reopened.skippedRows(), 0);
}

TEST(SettingsStoreDiary, RowsItCannotReadAreSkippedAndATableOfAnotherShapeIsMovedAside) {
  const ScratchDir dir("diary");
  const std::string path = dir.file("shape.db").string();
  {
    SettingsStore s(path);
    ASSERT_TRUE(s.AddDiaryEntry(Entry(kT)));
  }
  {
    RawDb other(path);
    // A row whose seconds are text, one of an absurd length, one with a start in the year 1066, one
    // whose steadiness is text and one whose steadiness is past 100 %.
    ASSERT_TRUE(other.Exec(
        "INSERT INTO diary VALUES (1767254500000, 1767254600000, 'long', 1, 'x', 0.5, 1, 2, 10, 0, 1, NULL);"));
    ASSERT_TRUE(other.Exec(
        "INSERT INTO diary VALUES (1767254700000, 1767254800000, 1e30, 1, 'x', 0.5, 1, 2, 10, 0, 1, NULL);"));
    ASSERT_TRUE(other.Exec(
        "INSERT INTO diary VALUES (-28510000000000, -28509999990000, 5, 1, 'x', 0.5, 1, 2, 10, 0, 1, NULL);"));
    ASSERT_TRUE(
        other.Exec("INSERT INTO diary VALUES (1767254900000, 1767255000000, 5, 1, 'x', 0.5, 1, 2, 10, 0, 1, 'ok');"));
    ASSERT_TRUE(
        other.Exec("INSERT INTO diary VALUES (1767255100000, 1767255200000, 5, 1, 'x', 0.5, 1, 2, 10, 0, 1, 140);"));
  }
  {
    SettingsStore s(path);
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.diary().size(), 1u);
    EXPECT_EQ(s.skippedRows(), 5);
    EXPECT_NE(s.warning().find("skipped 5"), std::string::npos) << s.warning();
  }
  const std::string other = dir.file("othershape.db").string();
  {
    RawDb raw(other);
    ASSERT_TRUE(raw.Exec("CREATE TABLE diary (start TEXT, note TEXT);"));
  }
  SettingsStore s(other);
  ASSERT_TRUE(s.ok()) << s.error();
  EXPECT_FALSE(s.movedAside().empty()) << "a diary it cannot add to is not one to write over";
  EXPECT_NE(s.warning().find("diary"), std::string::npos) << s.warning();
  EXPECT_TRUE(s.AddDiaryEntry(Entry(kT)));
  EXPECT_TRUE(s.IsCommitted(s.lastWrite()));
}

TEST(SettingsStoreDiary, AHeldFileKeepsTheRowWithItsBatchAndAReadOnlyStoreKeepsItInMemory) {
  const ScratchDir dir("diary");
  const std::string path = dir.file("held.db").string();
  auto s = std::make_unique<SettingsStore>(path);
  RawDb other(path);
  ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE;"));
  {
    SettingsStore::Batch batch(*s);
    s->SetInt("count", 1);
    ASSERT_TRUE(s->AddDiaryEntry(Entry(kT)));
  }
  EXPECT_TRUE(s->writesFailing());
  EXPECT_EQ(s->diary().size(), 1u) << "the mirror has it";
  ASSERT_TRUE(other.Exec("ROLLBACK;"));
  EXPECT_EQ(other.Text("SELECT count(*) FROM diary;"), "0;");
  s->Poll(10);
  EXPECT_FALSE(s->writesFailing()) << s->writeError();
  EXPECT_EQ(other.Text("SELECT count(*) FROM diary;"), "1;");
  EXPECT_EQ(other.Text("SELECT value FROM prefs WHERE key = 'count';"), "1;");
  s.reset();

  SettingsStore reader(path, SettingsStore::Access::ReadOnly);
  ASSERT_EQ(reader.diary().size(), 1u) << "read from the file";
  EXPECT_TRUE(reader.AddDiaryEntry(Entry(kT + 60000)));
  EXPECT_TRUE(reader.writesFailing());
  EXPECT_EQ(other.Text("SELECT count(*) FROM diary;"), "1;");
}

}  // namespace
}  // namespace lull
