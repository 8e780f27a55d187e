// The languages lull ships a file for, each with its name in itself, in the order the settings
// card steps through them, and the choice of a start language from the system's preferred ones:
// the first one shipped, else the nearest shipped relative of the first one known (a reader of
// Norwegian reads Danish, of Portuguese or Catalan reads Spanish), else English.
// Surface: ShippedLanguage, kShippedLanguages, IsShipped, ShownLanguage, NativeName, LanguageTag,
// NearestShipped, ChooseLanguage.
#pragma once

#include <array>
#include <span>

#include "platform/scene/device.h"

namespace lull {

struct ShippedLanguage {
  SystemLanguage language;
  const char* nativeName;  // UTF-8, as its readers write it
  const char* tag;         // BCP 47
};

inline constexpr std::array<ShippedLanguage, 11> kShippedLanguages{{
    {SystemLanguage::English, "English", "en"},
    {SystemLanguage::German, "Deutsch", "de"},
    {SystemLanguage::French, "Fran\u00E7ais", "fr"},
    {SystemLanguage::Spanish, "Espa\u00F1ol", "es"},
    {SystemLanguage::Italian, "Italiano", "it"},
    {SystemLanguage::Danish, "Dansk", "da"},
    {SystemLanguage::Swedish, "Svenska", "sv"},
    {SystemLanguage::Russian, "\u0420\u0443\u0441\u0441\u043A\u0438\u0439", "ru"},
    {SystemLanguage::Japanese, "\u65E5\u672C\u8A9E", "ja"},
    {SystemLanguage::ChineseSimplified, "\u7B80\u4F53\u4E2D\u6587", "zh-Hans"},
    {SystemLanguage::ChineseTraditional, "\u7E41\u9AD4\u4E2D\u6587", "zh-Hant"},
}};

// A file of its own (Chinese without a script reads the Traditional one, see LocalizationManager).
bool IsShipped(SystemLanguage l);
// The shipped language `l` is shown in: itself, Chinese as Traditional, or English.
SystemLanguage ShownLanguage(SystemLanguage l);
// Its name in itself; the English name for a language not shipped.
const char* NativeName(SystemLanguage l);
// The BCP 47 tag of the language its texts are shown in ("de", "zh-Hans"), for a page's lang.
const char* LanguageTag(SystemLanguage l);
// A shipped language whose texts a reader of `l` follows best: `l` itself when shipped, a close
// relative, or Unknown.
SystemLanguage NearestShipped(SystemLanguage l);
// The start language from the system's preferred languages, best first.
SystemLanguage ChooseLanguage(std::span<const SystemLanguage> preferred);

}  // namespace lull
