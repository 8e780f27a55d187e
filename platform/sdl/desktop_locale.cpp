/*
 * Looks up the lower-cased language part of a locale name in a fixed table, with Chinese taken
 * aside because its script or region picks the value. FromTag cuts a tag into parts and hands them
 * to FromLanguageAndCountry, except for zh tags with further parts, which it searches itself.
 * Detect and Preferred feed both from SDL's list and then the environment: Detect stops at the
 * first known language, Preferred gathers them all. Nothing is cached, so each call reads its
 * sources anew.
 */
#include "platform/sdl/desktop_locale.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>

namespace lull {

namespace {

// ISO 639 codes (two-letter, plus the old and three-letter forms desktops still report).
constexpr std::pair<std::string_view, SystemLanguage> kLanguages[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},        {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian},    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},     {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"mo", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},       {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},    {"hi", SystemLanguage::Hindi},
    {"eng", SystemLanguage::English},      {"deu", SystemLanguage::German},       {"fra", SystemLanguage::French},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast matters: std::tolower is undefined for a negative char, which a byte above 127 can
  // be.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The plain Chinese result also means "this part decides nothing"; FromTag relies on that to go on
// to the next part. Here "mo" is a region, while in kLanguages it is a language code, so the two
// lookups must stay apart.
SystemLanguage Chinese(std::string_view scriptOrRegion) {
  std::string p = Lower(scriptOrRegion);
  if (p == "hans" || p == "cn" || p == "sg") return SystemLanguage::ChineseSimplified;
  if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return SystemLanguage::ChineseTraditional;
  return SystemLanguage::Chinese;
}

}  // namespace

SystemLanguage DesktopLocale::FromLanguageAndCountry(std::string_view language, std::string_view country) {
  std::string lang = Lower(language);
  if (lang.empty()) return SystemLanguage::Unknown;
  if (lang == "c" || lang == "posix") return SystemLanguage::English;
  if (lang == "zh" || lang == "zho" || lang == "chi") return Chinese(country);
  // Codes must match whole, so a three-letter code works only if it has its own row: "deu" is
  // found, "spa" is not.
  for (auto& [code, l] : kLanguages)
    if (code == lang) return l;
  return SystemLanguage::Unknown;
}

SystemLanguage DesktopLocale::FromTag(std::string_view tag) {
  // language[_-]Script-or-REGION[_-]REGION[.charset][@modifier]
  size_t cut = tag.find_first_of(".@");
  // With no charset or modifier, cut is npos and substr keeps the whole tag. "zh_CN.UTF-8" gives
  // core "zh_CN", lang "zh" and rest "CN", hence Simplified.
  std::string_view core = tag.substr(0, cut);
  size_t sep = core.find_first_of("_-");
  std::string_view lang = core.substr(0, sep);
  if (sep == std::string_view::npos) return FromLanguageAndCountry(lang, {});
  std::string_view rest = core.substr(sep + 1);
  if (Lower(lang) == "zh") {
    // zh-Hant-HK, zh_Hans_CN: the script decides; otherwise the region does.
    while (!rest.empty()) {
      size_t next = rest.find_first_of("_-");
      // In "zh-yue-HK" the part "yue" decides nothing, so the loop moves on and "HK" gives
      // Traditional.
      SystemLanguage l = Chinese(rest.substr(0, next));
      if (l != SystemLanguage::Chinese) return l;
      if (next == std::string_view::npos) break;
      rest = rest.substr(next + 1);
    }
    return SystemLanguage::Chinese;
  }
  // Only the first part after the language is passed on; outside Chinese it has no effect on the
  // result.
  return FromLanguageAndCountry(lang, rest.substr(0, rest.find_first_of("_-")));
}

SystemLanguage DesktopLocale::Detect() {
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    SystemLanguage found = SystemLanguage::Unknown;
    // SDL ends the array with an entry whose language is null. A country may be null too, and a
    // string_view must not be built from null, hence the "" in its place.
    for (SDL_Locale* l = locales; l->language; ++l) {
      found = FromLanguageAndCountry(l->language, l->country ? l->country : "");
      if (found != SystemLanguage::Unknown) break;
    }
    SDL_free(locales);
    if (found != SystemLanguage::Unknown) return found;
  }
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    // A variable that is set but empty counts as unset, so LC_ALL="" does not hide LANG.
    if (!v || !*v) continue;
    SystemLanguage l = FromTag(v);
    if (l != SystemLanguage::Unknown) return l;
  }
  return SystemLanguage::Unknown;
}

std::vector<SystemLanguage> DesktopLocale::Preferred() {
  std::vector<SystemLanguage> out;
  // Keeps the first place of each language: German, English, German becomes German, English.
  // Unknown is dropped here, so callers pass results unchecked.
  auto add = [&out](SystemLanguage l) {
    if (l != SystemLanguage::Unknown && std::find(out.begin(), out.end(), l) == out.end()) out.push_back(l);
  };
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    for (SDL_Locale* l = locales; l->language; ++l)
      add(FromLanguageAndCountry(l->language, l->country ? l->country : ""));
    SDL_free(locales);
  }
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v) continue;
    std::string_view rest = v;
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      // An empty item, as in "de::en", reads as Unknown and is dropped by add. A variable without
      // colons is simply a list of one.
      add(FromTag(rest.substr(0, colon)));
      if (colon == std::string_view::npos) break;
      rest = rest.substr(colon + 1);
    }
  }
  return out;
}

}  // namespace lull
