// A closed session's row as the diary can hold it, whatever the wall clock did meanwhile, and the
// totals taken with it in one batch: a span the diary refuses becomes the counted seconds ending at
// the close, a start already taken moves a millisecond earlier, and a held file keeps both or
// neither.
#include <gtest/gtest.h>

#include <string>

#include "core/stored_session.h"
#include "core/touch_sensor.h"
#include "platform/services/settings_store.h"
#include "tests/testing/diary_rows.h"
#include "tests/testing/raw_db.h"
#include "tests/testing/scratch_dir.h"

namespace lull {
namespace {

constexpr int64_t kT = 1767254400000;  // 2026-01-01T08:00:00Z
constexpr int64_t kDayMs = 24 * 3600 * 1000;

using testing::DiaryRow;

// The table covers sessions kept unchanged and sessions refitted. The fitted row then goes into a
// store, so a row that FitSessionRow returns must also be one that StoreSession accepts.
TEST(StoredSession, ASpanTheDiaryRefusesBecomesTheCountedSecondsEndingAtTheClose) {
  struct Case {
    const char* name;
    DiaryEntry closed;
    int64_t startMs, endMs;
  };
  // The last three cases are the refitted ones, with 21 counted seconds. After the eight-day jump
  // the close stands, so the start becomes close minus 21000 ms, which is kT plus eight days. Past
  // the upper bound the end is pulled down to maxStartMs; below the lower bound the start is
  // raised to minStartMs and the end follows 21000 ms later.
  const std::vector<Case> cases = {
      {"a plain session is kept as it is", DiaryRow(kT, kT + 30000, 21), kT, kT + 30000},
      {"a pause of hours inside the span is kept", DiaryRow(kT, kT + 3 * 3600000, 21), kT, kT + 3 * 3600000},
      {"the clock jumped forward eight days", DiaryRow(kT, kT + 8 * kDayMs + 21000, 21), kT + 8 * kDayMs,
       kT + 8 * kDayMs + 21000},
      {"the clock stands in the year 10000", DiaryRow(253402300800000, 253402300821000, 21),
       DiaryBounds::maxStartMs - 21000, DiaryBounds::maxStartMs},
      {"the clock stands before 1900", DiaryRow(-2208988900000, -2208988879000, 21), DiaryBounds::minStartMs,
       DiaryBounds::minStartMs + 21000},
  };
  for (const Case& c : cases) {
    const DiaryEntry row = FitSessionRow(c.closed);
    EXPECT_EQ(DiaryEntryProblem(row), nullptr) << c.name;
    EXPECT_EQ(row.startMs, c.startMs) << c.name;
    EXPECT_EQ(row.endMs, c.endMs) << c.name;
    EXPECT_EQ(row.seconds, 21) << c.name;
    // A fresh store for each case keeps the expected count and row number at exactly 1.
    SettingsStore s;
    ASSERT_TRUE(StoreSession(s, row)) << c.name;
    EXPECT_EQ(s.GetInt(TouchSensor::keyCount), 1) << c.name;
    ASSERT_EQ(s.diary().size(), 1u) << c.name;
  }
}

TEST(StoredSession, TwoClosesInOneMillisecondMakeTwoRowsAndARefusedRowCountsNothing) {
  SettingsStore s;
  ASSERT_TRUE(StoreSession(s, DiaryRow(kT, kT + 30000, 21)));
  ASSERT_TRUE(StoreSession(s, DiaryRow(kT, kT + 30000, 21)));
  ASSERT_EQ(s.diary().size(), 2u);
  // The second close gives way: its start becomes kT - 1, and that row is found first in the
  // diary.
  EXPECT_EQ(s.diary()[0].startMs, kT - 1);
  DiaryEntry bad = DiaryRow(kT + 60000, kT + 90000, 21);
  bad.difficultyValue = 7;
  EXPECT_FALSE(StoreSession(s, bad));
  EXPECT_EQ(s.GetInt(TouchSensor::keyCount), 2) << "no count without a row";
  // Two accepted sessions of 21 seconds make 42; the refused row would have made it 63.
  EXPECT_FLOAT_EQ(s.GetFloat(TouchSensor::keyTotalTime), 42);
}

TEST(StoredSession, AHeldFileTakesTheTotalsAndTheRowTogetherLater) {
  const testing::ScratchDir dir("stored-session");
  const std::string path = dir.file("settings.db").string();
  SettingsStore s(path);
  testing::RawDb other(path);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, so the store cannot write to the file until
  // the ROLLBACK below. StoreSession still returns true, and IsCommitted tells that the write is
  // pending.
  ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE;"));
  ASSERT_TRUE(StoreSession(s, DiaryRow(kT, kT + 30000, 21)));
  EXPECT_FALSE(s.IsCommitted(s.lastWrite()));
  ASSERT_TRUE(other.Exec("ROLLBACK;"));
  // Both tables are read before Poll runs, which proves that neither half of the batch reached the
  // file while it was held.
  EXPECT_EQ(other.Text("SELECT count(*) FROM diary;"), "0;");
  EXPECT_EQ(other.Text("SELECT count(*) FROM prefs;"), "0;");
  s.Poll(10);
  EXPECT_TRUE(s.IsCommitted(s.lastWrite())) << s.writeError();
  EXPECT_EQ(other.Text("SELECT count(*) FROM diary;"), "1;");
  EXPECT_EQ(other.Text("SELECT value FROM prefs WHERE key = 'count';"), "1;");
}

}  // namespace
}  // namespace lull
