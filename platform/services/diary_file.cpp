/*
 * Writes diary rows as CSV or JSON and reads the JSON form back. Both writers share the time and
 * float formatting, so a value keeps the same text in either. The reader checks the raw text, then
 * the document's shape, then each session, and ends with the shared DiaryEntryProblem rule. Its
 * helpers report trouble by throwing a Refusal, which ReadDiaryJson turns into an error text, so a
 * single bad session refuses the whole file.
 */
#include "platform/services/diary_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/text/utf8_repair.h"

namespace lull {

using nlohmann::json;

namespace {

// Written into each JSON export and the one version the reader accepts.
constexpr int kFormatVersion = 1;
// This order is the CSV header, so the row built in DiaryCsv must follow it. The reader also
// requires each of these keys.
constexpr const char* kFields[] = {
    "start",     "end",       "seconds",        "size",           "difficulty", "difficulty_value",
    "min_speed", "max_speed", "length_minutes", "length_reached", "guided"};
// Keys a session may leave out: exports written before them lack them.
constexpr const char* kOptionalFields[] = {"steadiness"};

// Rounds down where C++ division rounds toward zero: -1 / 86400000 is 0 with a remainder of the
// other sign, so 1 is taken off and the instant falls in day -1.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  y -= m <= 2;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  // The fraction gives the days before a month counted from March: 0 for March, 31 for April, 306
  // for January.
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years hold 146097 days, and 719468 is the day number of 1970-01-01 counted from
  // 0000-03-01. That date has era 4 and doe 135080, so the sum is 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

bool Leap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// A float as the shortest text that reads back as the same float (0.8, not 0.800000012).
std::string Num(float v) {
  char buf[32];
  // Nine significant digits bring back any finite float, so the loop need not go further. 16777216
  // fails at six and seven digits and stops at eight.
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return buf;
}

// Digits at text[at, at + n), as a number; -1 when any is not a digit.
int Digits(std::string_view text, size_t at, size_t n) {
  if (at + n > text.size()) return -1;
  int v = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    v = v * 10 + (text[i] - '0');
  }
  return v;
}

// Not derived from a standard exception, so one thrown inside the parser callback passes the catch
// of json::exception and keeps its own message.
struct Refusal {
  std::string what;
};

[[noreturn]] void Refuse(const std::string& place, const std::string& what) { throw Refusal{place + ": " + what}; }

float Number(const json& s, const char* key, const std::string& place) {
  const json& v = s.at(key);
  if (!v.is_number()) Refuse(place + "." + key, "expects a number");
  const double d = v.get<double>();
  // Checked before the cast, since converting a double beyond float's range is undefined; 1e30
  // lies well within it.
  if (!std::isfinite(d) || std::fabs(d) > 1e30) Refuse(place + "." + key, "is out of range");
  return static_cast<float>(d);
}

bool Flag(const json& s, const char* key, const std::string& place) {
  const json& v = s.at(key);
  if (!v.is_boolean()) Refuse(place + "." + key, "expects true or false");
  return v.get<bool>();
}

int64_t Instant(const json& s, const char* key, const std::string& place) {
  const json& v = s.at(key);
  std::optional<int64_t> t = v.is_string() ? ParseUtcMs(v.get_ref<const std::string&>()) : std::nullopt;
  if (!t) Refuse(place + "." + key, "expects a UTC time such as \"2026-01-03T08:15:02.250Z\"");
  return *t;
}

// The place, such as "sessions[3]", starts each message so that the user can find the entry.
DiaryEntry Session(const json& s, const std::string& place) {
  if (!s.is_object()) Refuse(place, "expects an object");
  for (auto& [k, v] : s.items()) {
    bool known = false;
    for (const char* f : kFields) known = known || k == f;
    for (const char* f : kOptionalFields) known = known || k == f;
    if (!known) Refuse(place, "unknown key " + json(k).dump());
  }
  // Must come before the reads below: at() on a missing key throws a json exception, which
  // ReadDiaryJson does not catch at that point.
  for (const char* f : kFields)
    if (!s.contains(f)) Refuse(place, std::string("lacks \"") + f + "\"");
  DiaryEntry e;
  e.startMs = Instant(s, "start", place);
  e.endMs = Instant(s, "end", place);
  e.seconds = Number(s, "seconds", place);
  e.size = Number(s, "size", place);
  const json& d = s.at("difficulty");
  if (!d.is_string()) Refuse(place + ".difficulty", "expects a string");
  e.difficulty = d.get<std::string>();
  e.difficultyValue = Number(s, "difficulty_value", place);
  e.minSpeed = Number(s, "min_speed", place);
  e.maxSpeed = Number(s, "max_speed", place);
  e.lengthMinutes = Number(s, "length_minutes", place);
  e.lengthReached = Flag(s, "length_reached", place);
  e.guided = Flag(s, "guided", place);
  if (s.contains("steadiness")) e.steadiness = Number(s, "steadiness", place);
  // Types are settled by now; this applies the ranges and the rules between fields.
  if (const char* problem = DiaryEntryProblem(e)) Refuse(place, problem);
  return e;
}

}  // namespace

std::string FormatUtcMs(int64_t ms) {
  // Rounding down keeps inDay within 0..86399999 before 1970 too: -1 ms gives day -1 and 86399999,
  // printed as 1969-12-31T23:59:59.999Z.
  const int64_t days = FloorDiv(ms, 86400000);
  const int64_t inDay = ms - days * 86400000;
  // civil_from_days
  int64_t z = days + 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  // Takes out the leap days passed so far, so that dividing by 365 gives the year of the era. For
  // 1970-01-01, doe 135080 becomes 134991 and the year 369.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // The month counted from March, the inverse of the formula in DaysFromCivil: day 306 gives 10,
  // which is January.
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February go back to the next calendar year: 369 + 1600 + 1 = 1970.
  const int64_t y = yoe + era * 400 + (m <= 2);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04lld-%02d-%02dT%02d:%02d:%02d.%03dZ", static_cast<long long>(y), m, d,
                static_cast<int>(inDay / 3600000), static_cast<int>(inDay / 60000 % 60),
                static_cast<int>(inDay / 1000 % 60), static_cast<int>(inDay % 1000));
  return buf;
}

std::optional<int64_t> ParseUtcMs(std::string_view t) {
  // 20 is the length without a fraction, as in "2026-01-03T08:15:02Z". The size test comes first
  // because the indexes after it rely on it.
  if (t.size() < 20 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':' || t.back() != 'Z')
    return std::nullopt;
  const int Y = Digits(t, 0, 4), M = Digits(t, 5, 2), D = Digits(t, 8, 2);
  const int h = Digits(t, 11, 2), mi = Digits(t, 14, 2), s = Digits(t, 17, 2);
  // A -1 from Digits fails these tests as well. Hour 24 and second 60 are refused.
  if (Y < 0 || M < 1 || M > 12 || D < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
  static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month was checked above, so the index is in range. February gains a day in leap years:
  // 2024-02-29 passes, 2023-02-29 does not.
  if (D > kMonthDays[M - 1] + (M == 2 && Leap(Y))) return std::nullopt;
  int ms = 0;
  const size_t rest = t.size() - 20;  // characters between the seconds and the Z
  if (rest > 0) {
    // rest counts the dot too, so 2 to 4 means one to three digits.
    if (t[19] != '.' || rest < 2 || rest > 4) return std::nullopt;
    const int frac = Digits(t, 20, rest - 1);
    if (frac < 0) return std::nullopt;
    // Scales by the digits given: ".5" is 500 ms, ".25" is 250 ms.
    ms = rest == 2 ? frac * 100 : rest == 3 ? frac * 10 : frac;
  }
  return ((DaysFromCivil(Y, M, D) * 24 + h) * 60 + mi) * 60000 + static_cast<int64_t>(s) * 1000 + ms;
}

std::string DiaryCsv(const std::vector<DiaryEntry>& diary) {
  std::string out;
  for (const char* f : kFields) {
    if (!out.empty()) out += ',';
    out += f;
  }
  // Last, and empty for a session that has none, so a sheet's columns keep their places.
  out += ",steadiness\n";
  for (const DiaryEntry& e : diary) {
    // The columns follow kFields, then steadiness. Nothing is quoted, so entries must already
    // satisfy DiaryEntryProblem.
    out += FormatUtcMs(e.startMs) + ',' + FormatUtcMs(e.endMs) + ',' + Num(e.seconds) + ',' + Num(e.size) + ',' +
           e.difficulty + ',' + Num(e.difficultyValue) + ',' + Num(e.minSpeed) + ',' + Num(e.maxSpeed) + ',' +
           Num(e.lengthMinutes) + ',' + (e.lengthReached ? "true" : "false") + ',' + (e.guided ? "true" : "false") +
           ',' + (e.steadiness ? Num(*e.steadiness) : std::string()) + '\n';
  }
  return out;
}

std::string DiaryJson(const std::vector<DiaryEntry>& diary) {
  // Written by hand, one session a line: floats as the shortest text that reads back the same float
  // (a double's text would carry digits the store never held), and a file a person can read.
  std::string out = "{\n  \"lull_diary\": " + std::to_string(kFormatVersion) + ",\n  \"sessions\": [";
  bool first = true;
  for (const DiaryEntry& e : diary) {
    out += first ? "\n" : ",\n";
    first = false;
    out += "    {\"start\": \"" + FormatUtcMs(e.startMs) + "\", \"end\": \"" + FormatUtcMs(e.endMs) +
           "\", \"seconds\": " + Num(e.seconds) + ", \"size\": " + Num(e.size) +
           ", \"difficulty\": " + json(e.difficulty).dump() + ", \"difficulty_value\": " + Num(e.difficultyValue) +
           ", \"min_speed\": " + Num(e.minSpeed) + ", \"max_speed\": " + Num(e.maxSpeed) +
           ", \"length_minutes\": " + Num(e.lengthMinutes) +
           ", \"length_reached\": " + (e.lengthReached ? "true" : "false") +
           ", \"guided\": " + (e.guided ? "true" : "false") +
           (e.steadiness ? ", \"steadiness\": " + Num(*e.steadiness) : std::string()) + "}";
  }
  // With no sessions the bracket closes on its own line, giving "sessions": [].
  out += first ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

// Returns the sessions in file order, or nothing with the reason in error; error is left alone on
// success.
std::optional<std::vector<DiaryEntry>> ReadDiaryJson(std::string_view text, std::string& error) {
  try {
    if (text.size() > kMaxDiaryFileBytes) Refuse("file", "is larger than 32 MiB");
    if (!IsValidUtf8(text)) Refuse("file", "is not UTF-8 text");
    // Duplicate keys would let the reader keep whichever came last; such a file is refused, and so
    // is nesting deeper than an export has.
    std::vector<std::set<std::string>> keys;
    std::string duplicate;
    // The stack holds one key set for each open object, so two sessions may both have "start" but
    // one may not have it twice. Depth is 0 at the outer object, 2 at a session and 3 at its
    // values.
    json::parser_callback_t check = [&](int depth, json::parse_event_t event, json& parsed) {
      if (depth > 4) Refuse("file", "nests deeper than a diary");
      if (event == json::parse_event_t::object_start) keys.emplace_back();
      else if (event == json::parse_event_t::object_end && !keys.empty())
        keys.pop_back();
      else if (event == json::parse_event_t::key && !keys.empty() &&
               !keys.back().insert(parsed.get<std::string>()).second)
        Refuse("file", "holds the key " + parsed.dump() + " twice in one object");
      return true;
    };
    json doc;
    try {
      doc = json::parse(text.begin(), text.end(), check);
    } catch (const json::exception& e) {
      Refuse("file", std::string("is not valid JSON (") + e.what() + ")");
    }
    if (!doc.is_object() || !doc.contains("lull_diary") || !doc.contains("sessions"))
      Refuse("file", "is not a diary export (it needs \"lull_diary\" and \"sessions\")");
    for (auto& [k, v] : doc.items())
      if (k != "lull_diary" && k != "sessions") Refuse("file", "unknown key " + json(k).dump());
    // A version written as 1.0 is refused, since it parses as a float.
    if (!doc["lull_diary"].is_number_integer() || doc["lull_diary"].get<int64_t>() != kFormatVersion)
      Refuse("lull_diary", "expects 1 (a diary of another version)");
    const json& sessions = doc["sessions"];
    if (!sessions.is_array()) Refuse("sessions", "expects an array");
    // Tested before the reserve, so an oversized list costs no further memory; exactly 100000
    // sessions pass.
    if (sessions.size() > DiaryBounds::maxRows) Refuse("sessions", "holds more than 100000 sessions");
    std::vector<DiaryEntry> out;
    out.reserve(sessions.size());
    for (size_t i = 0; i < sessions.size(); ++i)
      out.push_back(Session(sessions[i], "sessions[" + std::to_string(i) + "]"));
    return out;
  } catch (const Refusal& r) {
    // The text can quote keys from the file and the parser's own message.
    error = ValidUtf8(r.what);
    return std::nullopt;
  }
}

}  // namespace lull
