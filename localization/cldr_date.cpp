/*
 * Turns a date into text by walking a CLDR pattern from left to right. AppendCldrPattern copies
 * quoted text and non-letters, and hands a run of one repeated letter to AppendField, where the
 * run's length picks the number width or the name form. FormatMonthDay and FormatTimeOfDay just
 * choose which of the locale's patterns to walk. Text is appended throughout, so a caller that
 * wants a fresh string clears it first.
 */
#include "localization/cldr_date.h"

#include <cstdio>

namespace lull::cldr {

namespace {

void AppendNumber(std::string& out, int v, int minDigits) {
  char buf[16];
  const int n = std::snprintf(buf, sizeof buf, "%0*d", minDigits, v);
  if (n > 0) out.append(buf, static_cast<size_t>(n));
}

void AppendField(const LocaleData& l, char letter, int count, const LocalDate& d, std::string& out) {
  // Out-of-range values fall back to index 0 (Sunday, January) to keep the name lookups inside
  // their arrays; a numeric month still prints d.month as given.
  const int weekday = d.weekday >= 0 && d.weekday < 7 ? d.weekday : 0;
  const int month = d.month >= 1 && d.month <= 12 ? d.month - 1 : 0;
  const int hour12 = d.hour % 12;
  switch (letter) {
    case 'E':
      out += l.weekdays[weekday];
      break;
    case 'c':
      if (count >= 3) out += l.weekdaysStandAlone[weekday];
      else
        AppendNumber(out, weekday + 1, count);
      break;
    case 'M':
    case 'L':
      if (count >= 3) out += letter == 'M' ? l.months[month] : l.monthsStandAlone[month];
      else
        AppendNumber(out, d.month, count);
      break;
    case 'd':
      AppendNumber(out, d.day, count);
      break;
    case 'H':
      AppendNumber(out, d.hour, count);
      break;
    case 'k':
      AppendNumber(out, d.hour == 0 ? 24 : d.hour, count);
      break;
    case 'h':
      // Hours 0 and 12 both leave 0 here and print as 12, while 15 prints as 3; K below keeps the
      // 0.
      AppendNumber(out, hour12 == 0 ? 12 : hour12, count);
      break;
    case 'K':
      AppendNumber(out, hour12, count);
      break;
    case 'm':
      AppendNumber(out, d.minute, count);
      break;
    case 'a':
    case 'B':  // the flexible day periods are written as AM and PM
      out += l.dayPeriods[d.hour < 12 ? 0 : 1];
      break;
    default:  // a field the shipped patterns do not use: left out
      break;
  }
}

bool IsPatternLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

void AppendCldrPattern(const LocaleData& locale, std::string_view pattern, const LocalDate& date, std::string& out) {
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (c == '\'') {
      // '' is a quote; 'text' is literal text.
      if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
        out += '\'';
        i += 2;
        continue;
      }
      size_t end = pattern.find('\'', i + 1);
      // An unclosed quote takes the rest of the pattern as literal text; i then lands past the end
      // and the loop stops.
      if (end == std::string_view::npos) end = pattern.size();
      out.append(pattern.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    if (!IsPatternLetter(c)) {
      out += c;
      ++i;
      continue;
    }
    // "MMM d" gives M with count 3, a copied space, then d with count 1.
    size_t run = i;
    while (run < pattern.size() && pattern[run] == c) ++run;
    AppendField(locale, c, static_cast<int>(run - i), date, out);
    i = run;
  }
}

void FormatMonthDay(const LocaleData& locale, const LocalDate& date, std::string& out) {
  AppendCldrPattern(locale, locale.monthDayPattern, date, out);
}

void FormatTimeOfDay(const LocaleData& locale, const LocalDate& date, std::string& out) {
  AppendCldrPattern(locale, locale.timePattern, date, out);
}

}  // namespace lull::cldr
