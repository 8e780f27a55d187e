// Diary files: an export read back gives the same entries (every float bit for bit), the CSV's header
// and rows, the ISO times, and the refusal, with one line naming the place, of files that are not an
// export: bad JSON or UTF-8, duplicate and unknown keys, wrong types, absurd values, a file too big.
// Also the days the statistics page draws, in the user's zone.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/time/time.h"
#include "platform/services/diary_file.h"
#include "platform/services/diary_summary.h"

namespace lull {
namespace {

// Builds a session that the reader will accept: the end lies a quarter of a second past the
// counted seconds, so the count never exceeds the session's length. For 600.1 s the end is 600,100
// + 250 ms after the start. Steadiness is left as DiaryEntry sets it, and the tests below rely on
// that meaning none.
DiaryEntry Entry(int64_t startMs, float seconds) {
  DiaryEntry e;
  e.startMs = startMs;
  e.endMs = startMs + static_cast<int64_t>(seconds * 1000) + 250;
  e.seconds = seconds;
  e.size = seconds * 0.3f;
  e.difficulty = "id_difficulty_hard";
  e.difficultyValue = 1;
  e.minSpeed = 0.9f;
  e.maxSpeed = 4.5f;
  e.lengthMinutes = 31;
  e.lengthReached = false;
  e.guided = true;
  return e;
}

// The CSV, UTC and day tests all count from this instant, so moving it breaks the literal dates
// and weekdays they expect.
constexpr int64_t kT = 1767254400000;  // 2026-01-01T08:00:00.000Z, a Thursday

TEST(DiaryFile, AnExportReadsBackAsTheSameEntries) {
  // The lengths are chosen as floats with no short exact decimal, so a writer that rounds to a few
  // digits fails the comparison below. The second start carries 123 ms to show that milliseconds
  // survive.
  std::vector<DiaryEntry> diary = {Entry(kT, 10.0166664f), Entry(kT + 86400123, 600.1f), Entry(kT + 9e8, 1.f / 3)};
  diary[1].lengthMinutes = 10;
  diary[1].lengthReached = true;
  diary[2].guided = false;
  // A row from before steadiness was kept (none), an unsteady one and one that is not a round figure.
  diary[1].steadiness = 0;
  // Needs eight significant digits to read back bit for bit; the CSV check below expects it as
  // 33.333332.
  diary[2].steadiness = 100.f / 3;
  std::string error;
  auto back = ReadDiaryJson(DiaryJson(diary), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, diary);
  // An empty diary is still a valid export: the result holds an empty list, which differs from the
  // empty optional that means refusal.
  auto none = ReadDiaryJson(DiaryJson({}), error);
  ASSERT_TRUE(none) << error;
  EXPECT_TRUE(none->empty());

  const std::string csv = DiaryCsv(diary);
  EXPECT_EQ(
      csv.substr(0, csv.find('\n')),
      "start,end,seconds,size,difficulty,difficulty_value,min_speed,max_speed,length_minutes,length_reached,guided,"
      "steadiness");
  // The leading newline pins the match to the start of a row. The end is the start's 00.123 plus
  // 600.100 s counted and the 250 ms that Entry adds, which gives 08:10:00.473.
  EXPECT_NE(csv.find("\n2026-01-02T08:00:00.123Z,2026-01-02T08:10:00.473Z,600.1,"), std::string::npos) << csv;
  // A steadiness of 0 is a measured value and has to be written as 0; only a missing one leaves
  // the cell empty.
  EXPECT_NE(csv.find(",0.9,4.5,10,true,true,0\n"), std::string::npos) << "shortest floats: " << csv;
  EXPECT_NE(csv.find(",31,false,true,\n"), std::string::npos) << "no steadiness is an empty cell: " << csv;
  EXPECT_NE(csv.find(",false,false,33.333332\n"), std::string::npos) << csv;
  // One header and three rows, each closed by a newline, the last one included.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 4);
}

TEST(DiaryFile, UtcTimes) {
  struct Case {
    const char* text;
    // Empty where the text must be refused; the comparison below then passes only if the parser
    // returns no value either.
    std::optional<int64_t> ms;
  };
  // The accepted forms have no fraction or up to three digits, and .5 means 500 ms, not 5. The
  // instant before 1970 must come out as -1, so negative times have to round towards the earlier
  // second. The refused ones each break one rule: a leap day in a common year, month 13, hour 24,
  // no Z, a space for the T, a fourth digit, a sign in the year.
  const Case cases[] = {
      {"2026-01-01T08:00:00.000Z", kT},
      {"2026-01-01T08:00:00Z", kT},
      {"2026-01-01T08:00:00.5Z", kT + 500},
      {"2024-02-29T00:00:00Z", 1709164800000},
      {"1969-12-31T23:59:59.999Z", -1},
      {"2025-02-29T00:00:00Z", std::nullopt},
      {"2026-13-01T00:00:00Z", std::nullopt},
      {"2026-01-01T24:00:00Z", std::nullopt},
      {"2026-01-01T08:00:00", std::nullopt},
      {"2026-01-01 08:00:00Z", std::nullopt},
      {"2026-01-01T08:00:00.1234Z", std::nullopt},
      {"+026-01-01T08:00:00Z", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseUtcMs(c.text), c.ms);
    // The formatter writes three fraction digits every time, so only texts of that full length can
    // come back unchanged. The 20-character form without a fraction, for instance, would return
    // with .000 added.
    if (c.ms && std::string(c.text).size() == 24) {
      EXPECT_EQ(FormatUtcMs(*c.ms), c.text);
    }
  }
}

TEST(DiaryFile, WhatIsNotAnExportIsRefusedWithOneLine) {
  // The session lasts 60 s with 50 counted, which leaves room for the variants below to break one
  // rule at a time.
  const std::string good = R"({"start": "2026-01-01T08:00:00.000Z", "end": "2026-01-01T08:01:00.000Z", "seconds": 50,
    "size": 3, "difficulty": "id_difficulty_easy", "difficulty_value": 0, "min_speed": 0.5, "max_speed": 9,
    "length_minutes": 10, "length_reached": false, "guided": true})";
  auto file = [](const std::string& sessions) { return "{\"lull_diary\": 1, \"sessions\": [" + sessions + "]}"; };
  // Swaps the first occurrence of a fragment in the good session. The fragment must match its
  // spelling and spacing exactly: if it isn't found, replace gets npos and throws.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return file(s);
  };
  struct Case {
    std::string text;
    // A part of the expected message, enough to tell which rule refused the file and, for most
    // fields, which place it names.
    const char* says;
  };
  // Session indexes count from zero, so the stray 7 after one good session is sessions[1]. Both
  // values of a repeated key are valid by themselves, so only the repetition can cause the
  // refusal. The oversized text is all blanks and no JSON either, so its message also shows that
  // the size is checked before the parsing.
  const Case cases[] = {
      {"{\"lull_diary\": 1, \"sessions\": [", "not valid JSON"},
      {"[1, 2]", "not a diary export"},
      {"{\"lull_diary\": 2, \"sessions\": []}", "lull_diary: expects 1"},
      {"{\"lull_diary\": 1, \"sessions\": [], \"extra\": 1}", "unknown key \"extra\""},
      {"{\"lull_diary\": 1, \"sessions\": {}}", "sessions: expects an array"},
      {file(good + ", 7"), "sessions[1]: expects an object"},
      {with("\"seconds\": 50", "\"seconds\": \"50\""), "sessions[0].seconds: expects a number"},
      {with("\"guided\": true", "\"guided\": 1"), "sessions[0].guided: expects true or false"},
      {with("\"seconds\": 50", "\"seconds\": 1e300"), "sessions[0].seconds: is out of range"},
      {with("\"seconds\": 50", "\"seconds\": 500"), "more seconds are counted than the session lasted"},
      {with("\"size\": 3", "\"size\": -3"), "the size is out of range"},
      {with("\"difficulty_value\": 0", "\"difficulty_value\": 7"), "not between 0 and 1"},
      {with("\"end\": \"2026-01-01T08:01:00.000Z\"", "\"end\": \"2026-02-01T08:01:00.000Z\""), "more than a week"},
      {with("\"start\": \"2026-01-01T08:00:00.000Z\"", "\"start\": \"yesterday\""),
       "sessions[0].start: expects a UTC time"},
      {with("\"difficulty\": \"id_difficulty_easy\"", "\"difficulty\": \"<b>\""), "other characters"},
      {with("\"guided\": true", "\"guided\": true, \"note\": 1"), "sessions[0]: unknown key \"note\""},
      {with(", \"guided\": true", ""), "sessions[0]: lacks \"guided\""},
      {with("\"seconds\": 50", "\"seconds\": 50, \"seconds\": 5"), "holds the key \"seconds\" twice"},
      {"{\"lull_diary\": 1, \"lull_diary\": 1, \"sessions\": []}", "holds the key \"lull_diary\" twice"},
      {with("id_difficulty_easy", "id_\xff"), "is not UTF-8"},
      {file("[[[[[[1]]]]]]"), "nests deeper"},
      {std::string(kMaxDiaryFileBytes + 1, ' '), "larger than 32 MiB"},
  };
  for (const Case& c : cases) {
    // Cut short because the last case is over 32 MiB and would flood the output of a failure.
    SCOPED_TRACE(c.text.substr(0, 200));
    std::string error;
    EXPECT_FALSE(ReadDiaryJson(c.text, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  }
  std::string error;
  // The unchanged session has to pass; otherwise the variants could be refused for a reason they
  // all share.
  EXPECT_TRUE(ReadDiaryJson(file(good), error)) << error;
}

// Steadiness is optional: an export written before it was kept still imports, as a session without
// one; where it is given it must be a percentage.
TEST(DiaryFile, SteadinessIsOptionalAndAPercentage) {
  const std::string before = R"({"lull_diary": 1, "sessions": [{"start": "2026-01-01T08:00:00.000Z",
    "end": "2026-01-01T08:01:00.000Z", "seconds": 50, "size": 3, "difficulty": "id_difficulty_easy",
    "difficulty_value": 0, "min_speed": 0.5, "max_speed": 9, "length_minutes": 10, "length_reached": false,
    "guided": true}]})";
  auto with = [&](const std::string& steadiness) {
    std::string s = before;
    // 14 is the length of the replaced text, "guided": true with its quotes; the new key follows
    // it within the same object.
    s.replace(s.find("\"guided\": true"), 14, "\"guided\": true, \"steadiness\": " + steadiness);
    return s;
  };
  struct Case {
    std::string text;
    std::optional<float> steadiness;
    const char* says;  // null: read
  };
  // Both ends of the range are allowed. A null is refused as a wrong type, so leaving the key out
  // is the only way to say there is no steadiness.
  const Case cases[] = {
      {before, std::nullopt, nullptr},
      {with("82.5"), 82.5f, nullptr},
      {with("0"), 0.f, nullptr},
      {with("100"), 100.f, nullptr},
      {with("100.5"), std::nullopt, "the steadiness is not between 0 and 100"},
      {with("-1"), std::nullopt, "the steadiness is not between 0 and 100"},
      {with("\"82 %\""), std::nullopt, "sessions[0].steadiness: expects a number"},
      {with("null"), std::nullopt, "sessions[0].steadiness: expects a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto read = ReadDiaryJson(c.text, error);
    // A refused case has no entries to look at, so it ends here, before the result is
    // dereferenced.
    if (c.says) {
      EXPECT_FALSE(read);
      EXPECT_NE(error.find(c.says), std::string::npos) << error;
      continue;
    }
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->size(), 1u);
    // Compares optionals, so a steadiness of 0 read as none, or none read as 0, fails.
    EXPECT_EQ((*read)[0].steadiness, c.steadiness);
    // What this version writes of it reads back the same.
    auto again = ReadDiaryJson(DiaryJson(*read), error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(*again, *read);
  }
}

TEST(DiarySummary, DaysFallInTheUsersZoneTodayLast) {
  // 2026-01-01T23:30Z is already Friday the 2nd at UTC+1; at UTC-10 "now" itself is still Thursday.
  const std::vector<DiaryEntry> diary = {Entry(kT - 86400000 * 20, 60), Entry(kT, 120), Entry(kT + 55800000, 30),
                                         Entry(kT + 86400000, 90)};
  // In seconds, while the entries count milliseconds.
  const double now = static_cast<double>(kT + 86400000 + 3600000) / 1000;  // 2026-01-02T09:00Z
  struct Case {
    int offsetMinutes;
    float lastTwoDays[2];  // seconds on the day before and today
    int todayWeekday;
  };
  // At UTC+1 the 30 s session moves to Friday: 120 on Thursday, 30 + 90 on Friday. At UTC-10 today
  // is Thursday and holds the same 30 + 90, while the 120 s session falls on Wednesday at 22:00.
  // Weekdays count Thursday as 4 and Friday as 5.
  const Case cases[] = {{0, {150, 90}, 5}, {60, {120, 120}, 5}, {-300, {150, 90}, 5}, {-600, {120, 120}, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offsetMinutes);
    Time time;
    // The offset is taken in seconds, hence the factor of 60.
    time.SetLocalOffset(c.offsetMinutes * 60);
    DiaryDay days[14];
    SummarizeDays(diary, now, time, days);
    EXPECT_FLOAT_EQ(days[12].seconds, c.lastTwoDays[0]);
    EXPECT_FLOAT_EQ(days[13].seconds, c.lastTwoDays[1]);
    EXPECT_EQ(days[13].date.weekday, c.todayWeekday);
    // The 14 slots are consecutive days, oldest first, with the days without sessions kept in
    // place.
    EXPECT_EQ(days[13].date.dayNumber - days[0].date.dayNumber, 13);
    float all = 0;
    for (const DiaryDay& d : days) all += d.seconds;
    // 120 + 30 + 90; the total stays the same in each zone because an offset only moves sessions
    // between days inside the range.
    EXPECT_FLOAT_EQ(all, 240) << "the session 20 days back is outside the picture";
  }
  Time time;
  time.SetLocalOffset(9 * 3600);
  const LocalDate d = LocalDateOf(kT + 55800000, time);  // 2026-01-01T23:30Z at UTC+9
  // Packs the date into one number, so that a single comparison covers year, month and day; the
  // time below does the same, with 08:30 as 830.
  EXPECT_EQ(d.year * 10000 + d.month * 100 + d.day, 20260102);
  EXPECT_EQ(d.hour * 100 + d.minute, 830);
}

}  // namespace
}  // namespace lull
