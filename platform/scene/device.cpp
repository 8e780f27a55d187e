/*
 * Turns the language and platform enumerations into text and back through two tables indexed by
 * enumerator value. ToString reads its entry directly; the FromString functions search the same
 * table and cast the matching index back, so a name survives the round trip. Position is the only
 * link between a table and its enumeration, so the two must change together.
 */
#include "platform/scene/device.h"

#include <array>

namespace lull {

namespace {
// Same order as SystemLanguage. The entries are string literals, so pointers and spans handed out
// from here stay valid for the whole run.
constexpr std::array kLanguageNames = {"Unknown",
                                       "Afrikaans",
                                       "Arabic",
                                       "Basque",
                                       "Belarusian",
                                       "Bulgarian",
                                       "Catalan",
                                       "Chinese",
                                       "ChineseSimplified",
                                       "ChineseTraditional",
                                       "Czech",
                                       "Danish",
                                       "Dutch",
                                       "English",
                                       "Estonian",
                                       "Faroese",
                                       "Finnish",
                                       "French",
                                       "German",
                                       "Greek",
                                       "Hebrew",
                                       "Hungarian",
                                       "Icelandic",
                                       "Indonesian",
                                       "Italian",
                                       "Japanese",
                                       "Korean",
                                       "Latvian",
                                       "Lithuanian",
                                       "Norwegian",
                                       "Polish",
                                       "Portuguese",
                                       "Romanian",
                                       "Russian",
                                       "SerboCroatian",
                                       "Slovak",
                                       "Slovenian",
                                       "Spanish",
                                       "Swedish",
                                       "Thai",
                                       "Turkish",
                                       "Ukrainian",
                                       "Vietnamese",
                                       "Hindi"};
// Stops the build when a name is missing or extra: Hindi is 43, so 44 names are needed. It
// compares sizes only, so the order has to be kept by hand.
static_assert(kLanguageNames.size() == static_cast<size_t>(SystemLanguage::Hindi) + 1);

// One name per RuntimePlatform enumerator, in declaration order.
constexpr std::array kPlatformNames = {"Linux", "Windows", "OSX", "IPhonePlayer", "Android", "WebGL"};
}  // namespace

std::span<const char* const> SystemLanguageNames() { return kLanguageNames; }

// The index is not range-checked, so l must be a declared enumerator.
const char* ToString(SystemLanguage l) { return kLanguageNames[static_cast<size_t>(l)]; }

// The match is exact and case-sensitive: "German" is found at index 18, "german" gives nullopt.
// "Unknown" is an ordinary match, distinct from nullopt.
std::optional<SystemLanguage> SystemLanguageFromString(std::string_view name) {
  for (size_t i = 0; i < kLanguageNames.size(); ++i)
    if (name == kLanguageNames[i]) return static_cast<SystemLanguage>(i);
  return std::nullopt;
}

const char* ToString(RuntimePlatform p) { return kPlatformNames[static_cast<size_t>(p)]; }

std::optional<RuntimePlatform> RuntimePlatformFromString(std::string_view name) {
  // The short forms are not in the table, so they are tested apart. They work for input only:
  // ToString gives "IPhonePlayer" and "OSX" back.
  if (name == "iOS") return RuntimePlatform::IPhonePlayer;
  if (name == "macOS") return RuntimePlatform::OSX;
  for (size_t i = 0; i < kPlatformNames.size(); ++i)
    if (name == kPlatformNames[i]) return static_cast<RuntimePlatform>(i);
  return std::nullopt;
}

}  // namespace lull
