// Dates and times written the way a language writes them, from its CLDR patterns (cldr_locale.h):
// "Mon, Jan 4" and "3:05 PM" in English, "пн, 4 янв." and "15:05" in Russian, "1月4日(月)" and
// "15:05" in Japanese. The pattern letters the shipped patterns use are read: E and c (weekday), d,
// M and L (month, as number or name), H, h, K, k, m, a and B (AM/PM), quoted literals.
//
// Public surface: AppendCldrPattern(locale, pattern, date, out), FormatMonthDay, FormatTimeOfDay.
#pragma once

#include <string>
#include <string_view>

#include "localization/cldr_locale.h"
#include "platform/services/diary_summary.h"

namespace lull::cldr {

// Appends `date` written by the CLDR `pattern` with `locale`'s names.
void AppendCldrPattern(const LocaleData& locale, std::string_view pattern, const LocalDate& date, std::string& out);
// Weekday, day and abbreviated month (the skeleton MMMEd).
void FormatMonthDay(const LocaleData& locale, const LocalDate& date, std::string& out);
// Hours and minutes in the language's short time format.
void FormatTimeOfDay(const LocaleData& locale, const LocalDate& date, std::string& out);

}  // namespace lull::cldr
