#include "platform/services/reminder_calendar.h"

#include <cstdio>

namespace lull {

namespace {

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// "YYYYMMDD" of a day count since 1970-01-01 (H. Hinnant's civil_from_days).
std::string Date(int64_t days) {
  const int64_t z = days + 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int64_t y = yoe + era * 400 + (m <= 2);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04lld%02d%02d", static_cast<long long>(y), m, d);
  return buf;
}

// A TEXT value: backslash, semicolon and comma escaped, line breaks as \n.
std::string Escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\' || c == ';' || c == ',') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

// One content line, folded after 75 octets (the continuation begins with a space) and never inside
// a UTF-8 sequence, ended by CRLF.
void Line(std::string& out, const std::string& line) {
  size_t width = 0;
  for (size_t i = 0; i < line.size();) {
    size_t n = 1;
    const auto lead = static_cast<unsigned char>(line[i]);
    if (lead >= 0xF0) n = 4;
    else if (lead >= 0xE0)
      n = 3;
    else if (lead >= 0xC0)
      n = 2;
    if (width + n > 75) {
      out += "\r\n ";
      width = 1;
    }
    out.append(line, i, n);
    width += n;
    i += n;
  }
  out += "\r\n";
}

}  // namespace

std::string ReminderCalendar(const ReminderChoice& c, const ReminderTexts& texts, int64_t today, int todayWeekday,
                             int minuteNow, int64_t nowUtcMs) {
  const int64_t first = NextReminderDay(c, today, todayWeekday, minuteNow);
  char time[16];
  std::snprintf(time, sizeof time, "T%02d%02d00", c.minuteOfDay / 60, c.minuteOfDay % 60);
  const int64_t nowS = FloorDiv(nowUtcMs, 1000);
  const int64_t nowDay = FloorDiv(nowS, 86400);
  const int secondOfDay = static_cast<int>(nowS - nowDay * 86400);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "T%02d%02d%02dZ", secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60);

  std::string rule = "FREQ=DAILY";
  if (!c.everyDay()) {
    static constexpr const char* kDays[7] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    rule = "FREQ=WEEKLY;BYDAY=";
    bool any = false;
    for (int i = 1; i <= 7; ++i) {
      const int d = i % 7;
      if (!c.OnWeekday(d)) continue;
      if (any) rule += ',';
      rule += kDays[d];
      any = true;
    }
  }
  char uid[64];
  // The same choice gives the same event: adding the file again replaces it rather than doubling it.
  std::snprintf(uid, sizeof uid, "lull-reminder-%04d-%03d@lull", c.minuteOfDay, c.days);

  // An address is one line of printable characters; anything else would break the file's lines.
  std::string url;
  for (char ch : texts.url)
    if (static_cast<unsigned char>(ch) > 0x20 && ch != 0x7f) url += ch;
  std::string description = texts.body;
  if (!url.empty()) description += "\n" + url;
  std::string out;
  Line(out, "BEGIN:VCALENDAR");
  Line(out, "VERSION:2.0");
  Line(out, "PRODID:-//lull//reminder//EN");
  Line(out, "CALSCALE:GREGORIAN");
  Line(out, "BEGIN:VEVENT");
  Line(out, std::string("UID:") + uid);
  Line(out, "DTSTAMP:" + Date(nowDay) + stamp);
  Line(out, "DTSTART:" + Date(first) + time);
  Line(out, "DURATION:PT10M");
  Line(out, "RRULE:" + rule);
  Line(out, "SUMMARY:" + Escaped(texts.title));
  Line(out, "DESCRIPTION:" + Escaped(description));
  if (!url.empty()) Line(out, "URL:" + url);
  // A pause does not make the user busy.
  Line(out, "TRANSP:TRANSPARENT");
  Line(out, "BEGIN:VALARM");
  Line(out, "ACTION:DISPLAY");
  Line(out, "TRIGGER:PT0S");
  Line(out, "DESCRIPTION:" + Escaped(texts.title));
  Line(out, "END:VALARM");
  Line(out, "END:VEVENT");
  Line(out, "END:VCALENDAR");
  return out;
}

}  // namespace lull
