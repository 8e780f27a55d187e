// Diary files into a store that holds a diary: what each session of the file becomes (added, already
// there, left out as older than the rows the diary keeps, making the diary's oldest roll off) and the
// files refused whole (a start past tomorrow, an overlap of more than a minute, with the file's own
// rows or the diary's); after every merge the count is the number of rows and the rows' seconds add
// up to the total time.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "core/diary_merge.h"
#include "core/stored_session.h"
#include "core/touch_sensor.h"
#include "platform/services/settings_store.h"
#include "tests/testing/diary_rows.h"

namespace lull {
namespace {

constexpr int64_t kT = 1767254400000;  // 2026-01-01T08:00:00Z
constexpr int64_t kMin = 60 * 1000;
constexpr int64_t kNow = kT + 30LL * 24 * 60 * kMin;

// A session of `seconds` starting `minutes` after kT, its span as long as what it counted.
DiaryEntry Row(int64_t minutes, float seconds = 300) {
  const int64_t start = kT + minutes * kMin;
  return testing::DiaryRow(start, start + static_cast<int64_t>(seconds * 1000), seconds);
}

// A store holding `rows` as closes would have left it.
void Seed(SettingsStore& s, const std::vector<DiaryEntry>& rows) {
  for (const DiaryEntry& r : rows) ASSERT_TRUE(StoreSession(s, r));
}

void ExpectTotalsAgreeWithRows(const SettingsStore& s) {
  EXPECT_EQ(s.GetInt(TouchSensor::keyCount), static_cast<int>(s.diary().size()));
  double seconds = 0;
  for (const DiaryEntry& r : s.diary()) seconds += r.seconds;
  EXPECT_NEAR(s.GetFloat(TouchSensor::keyTotalTime), seconds, 0.01 + seconds * 1e-6);
}

TEST(DiaryMerge, EachSessionOfTheFileIsCountedByWhatBecameOfIt) {
  struct Case {
    const char* name;
    std::vector<DiaryEntry> store, file;
    int added, alreadyThere;
    int64_t nowMs = kNow;
  };
  const std::vector<Case> cases = {
      {"into an empty diary, out of order", {}, {Row(60), Row(0), Row(30)}, 3, 0},
      {"older rows under newer ones", {Row(600), Row(700)}, {Row(0), Row(100)}, 2, 0},
      {"newer rows over older ones", {Row(0), Row(100)}, {Row(600), Row(700)}, 2, 0},
      {"a start the diary holds, whatever the row says", {Row(0)}, {Row(0, 12), Row(30)}, 1, 1},
      {"a start the file gives twice", {}, {Row(0), Row(0), Row(30)}, 2, 1},
      {"a start up to a day ahead of the clock", {}, {Row(0)}, 1, 0, kT + 24 * 60 * kMin},
      {"an overlap of one minute", {Row(0)}, {Row(4)}, 1, 0},
      {"nothing to add", {Row(0)}, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SettingsStore s;
    Seed(s, c.store);
    const DiaryMergeResult r = MergeDiary(s, c.file, c.nowMs);
    EXPECT_EQ(r.refused, "") << c.name;
    EXPECT_EQ(r.added, c.added) << c.name;
    EXPECT_EQ(r.alreadyThere, c.alreadyThere) << c.name;
    EXPECT_EQ(r.tooOld + r.rolledOff, 0) << c.name;
    EXPECT_EQ(s.diary().size(), c.store.size() + static_cast<size_t>(c.added)) << c.name;
    EXPECT_TRUE(std::is_sorted(s.diary().begin(), s.diary().end(), [](const DiaryEntry& a, const DiaryEntry& b) {
      return a.startMs < b.startMs;
    })) << c.name;
    ExpectTotalsAgreeWithRows(s);
  }
}

TEST(DiaryMerge, RowsNoClockCouldMakeRefuseTheWholeFile) {
  DiaryEntry farFuture = Row(0);
  farFuture.startMs = 253402128000000;  // 9999-12-30
  farFuture.endMs = farFuture.startMs + 300000;
  DiaryEntry longOne = Row(100, 600);
  struct Case {
    const char* name;
    std::vector<DiaryEntry> store, file;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"a start in the year 9999", {}, {Row(0), farFuture}, "sessions[1] starts at 9999-12-30"},
      {"a start a day and a minute ahead", {}, {Row(30LL * 24 * 60 + 24 * 60 + 1)}, "more than a day after"},
      {"two 500 s sessions within a quarter of an hour",
       {},
       {Row(0, 500), Row(5, 500)},
       "sessions[1] overlaps sessions[0]"},
      {"a row of the file inside a long one of the diary", {longOne}, {Row(103, 90)}, "in the diary by 90 s"},
      {"a long row of the file over a later row of the diary",
       {Row(104)},
       {longOne},
       "sessions[0] overlaps the session"},
      {"an overlap reaching past the row between",
       {},
       {longOne, Row(101, 20), Row(104, 120)},
       "sessions[2] overlaps sessions[0]"},
  };
  for (const Case& c : cases) {
    SettingsStore s;
    Seed(s, c.store);
    const uint64_t before = s.lastWrite();
    const DiaryMergeResult r = MergeDiary(s, c.file, kNow);
    EXPECT_NE(r.refused.find(c.says), std::string::npos) << c.name << ": " << r.refused;
    EXPECT_EQ(s.lastWrite(), before) << c.name << ": nothing changed";
    EXPECT_EQ(s.diary().size(), c.store.size()) << c.name;
  }
}

// The 100,000-row cap: a file of the most rows a file may hold into a diary of three.
TEST(DiaryMerge, AtTheCapTheLatestSessionsAreKeptAndTheTotalsFollowTheRows) {
  const int cap = static_cast<int>(DiaryBounds::maxRows);
  std::vector<DiaryEntry> file;
  file.reserve(DiaryBounds::maxRows);
  for (int i = 0; i < cap; ++i) file.push_back(Row(100 + i * 10, 30));
  const int64_t now = file.back().endMs;
  struct Case {
    const char* name;
    std::vector<DiaryEntry> store;
    int added, tooOld, rolledOff;
  };
  const std::vector<Case> cases = {
      {"the diary's three are the oldest: they make room", {Row(0), Row(10), Row(20)}, cap, 0, 3},
      {"the diary's three are the newest: the file's oldest stay out",
       {Row(100 + cap * 10), Row(110 + cap * 10), Row(120 + cap * 10)},
       cap - 3,
       3,
       0},
  };
  for (const Case& c : cases) {
    SettingsStore s;
    Seed(s, c.store);
    const DiaryMergeResult r = MergeDiary(s, file, now + 3 * 10 * kMin);
    EXPECT_EQ(r.refused, "") << c.name;
    EXPECT_EQ(r.added, c.added) << c.name;
    EXPECT_EQ(r.alreadyThere, 0) << c.name << ": none was a duplicate";
    EXPECT_EQ(r.tooOld, c.tooOld) << c.name;
    EXPECT_EQ(r.rolledOff, c.rolledOff) << c.name;
    ASSERT_EQ(s.diary().size(), DiaryBounds::maxRows) << c.name;
    ExpectTotalsAgreeWithRows(s);
    // A session closed at the cap rolls the oldest row off in the same batch.
    const int64_t oldest = s.diary().front().startMs;
    ASSERT_TRUE(StoreSession(s, Row(200 + cap * 10, 40))) << c.name;
    EXPECT_EQ(s.diary().size(), DiaryBounds::maxRows) << c.name;
    EXPECT_FALSE(s.HasDiaryEntry(oldest)) << c.name;
    ExpectTotalsAgreeWithRows(s);
    // The longest session is a record: the 300 s rows it came from may have rolled off.
    EXPECT_FLOAT_EQ(s.GetFloat(TouchSensor::keyMaxTime), 300) << c.name;
  }
}

}  // namespace
}  // namespace lull
