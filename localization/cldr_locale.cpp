/*
 * Finds the CLDR entry for a device language. LocaleFor first asks LocalizationManager which
 * language's file would be read, so dates and plural forms agree with the texts on screen, then
 * turns that language into a CLDR code for LocaleByCode to look up in the generated table.
 */
#include "localization/cldr_locale.h"

#include "localization/localization_manager.h"

namespace lull::cldr {

const char* PluralCategoryName(PluralCategory c) {
  switch (c) {
    case PluralCategory::Zero:
      return "zero";
    case PluralCategory::One:
      return "one";
    case PluralCategory::Two:
      return "two";
    case PluralCategory::Few:
      return "few";
    case PluralCategory::Many:
      return "many";
    case PluralCategory::Other:
      break;
  }
  return "other";
}

const LocaleData* LocaleByCode(std::string_view code) {
  for (size_t i = 0; i < kLocaleCount; ++i)
    if (code == kLocales[i].code) return &kLocales[i];
  return nullptr;
}

const LocaleData& LocaleFor(SystemLanguage language) {
  // The language files' own languages; a device language without a file reads English.
  const char* code = "en";
  switch (LocalizationManager::FileForLanguage(language).language) {
    case SystemLanguage::Danish:
      code = "da";
      break;
    case SystemLanguage::German:
      code = "de";
      break;
    case SystemLanguage::French:
      code = "fr";
      break;
    case SystemLanguage::Italian:
      code = "it";
      break;
    case SystemLanguage::Spanish:
      code = "es";
      break;
    case SystemLanguage::Swedish:
      code = "sv";
      break;
    case SystemLanguage::Russian:
      code = "ru";
      break;
    case SystemLanguage::Japanese:
      code = "ja";
      break;
    case SystemLanguage::ChineseSimplified:
      code = "zh";
      break;
    // FileForLanguage keeps Chinese as its own value, so without this case it would drop to the
    // English default.
    case SystemLanguage::Chinese:  // reads the traditional file
    case SystemLanguage::ChineseTraditional:
      code = "zh_Hant";
      break;
    default:
      break;
  }
  const LocaleData* d = LocaleByCode(code);
  // A code the table lacks gets the first entry, so the table must hold at least one.
  return d ? *d : kLocales[0];
}

}  // namespace lull::cldr
