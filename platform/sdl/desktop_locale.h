// The desktop's language as a SystemLanguage: SDL's preferred locales first, then the POSIX
// locale variables (LC_ALL, LC_MESSAGES, LANG). Tags look like "zh_CN.UTF-8", "zh-Hans",
// "pt_BR", "sr@latin"; Chinese splits by script or region into Simplified and Traditional.
//
// Public surface: DesktopLocale (FromTag, FromLanguageAndCountry, Detect, Preferred).
#pragma once

#include <string_view>
#include <vector>

#include "platform/scene/device.h"

namespace lull {

class DesktopLocale {
 public:
  // "C" and "POSIX" read as English; an empty or unknown language as Unknown.
  static SystemLanguage FromTag(std::string_view tag);
  // SDL's split form: language "zh", country "TW" (country may be empty).
  static SystemLanguage FromLanguageAndCountry(std::string_view language, std::string_view country);
  // The first preferred locale that names a known language; Unknown when none does.
  static SystemLanguage Detect();
  // Every known language of the preferred locales, best first, without repeats: SDL's list, then
  // the POSIX variables (LANGUAGE's colon-separated list among them).
  static std::vector<SystemLanguage> Preferred();
};

}  // namespace lull
