// What the shipped languages take from Unicode CLDR: the cardinal plural rule (which form a counted
// text takes for a whole number) and the pieces of the Gregorian calendar the recent-sessions list
// writes dates with. The table is generated at build time by scripts/cldr_tables.py from the
// CLDR files Debian ships, so the desktop and the browser build carry the same data and neither
// needs ICU.
//
// Public surface: PluralCategory, PluralCategoryName, LocaleData, LocaleFor, LocaleByCode.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/scene/device.h"

namespace lull::cldr {

enum class PluralCategory { Zero, One, Two, Few, Many, Other };
// "zero", "one", "two", "few", "many", "other": the suffix of a counted text's string ids.
const char* PluralCategoryName(PluralCategory c);

struct LocaleData {
  const char* code;                       // CLDR's locale code ("en", "zh_Hant")
  PluralCategory (*plural)(long long n);  // the cardinal rule for a whole number
  const char* monthDayPattern;            // CLDR pattern of the skeleton MMMEd ("E, MMM d")
  const char* timePattern;                // the short time pattern ("h:mm a", "HH:mm")
  const char* months[12];                 // abbreviated, format forms ("MMM")
  const char* monthsStandAlone[12];       // abbreviated, stand-alone forms ("LLL")
  const char* weekdays[7];                // abbreviated, Sunday first ("E")
  const char* weekdaysStandAlone[7];      // abbreviated stand-alone forms ("ccc")
  const char* dayPeriods[2];              // AM, PM
};

// The data of the language a language file is chosen for; English for any other.
const LocaleData& LocaleFor(SystemLanguage language);
// The generated entry with this CLDR code, or null.
const LocaleData* LocaleByCode(std::string_view code);

// The generated table (cldr_tables.cpp in the build folder).
extern const LocaleData kLocales[];
extern const size_t kLocaleCount;

}  // namespace lull::cldr
