/*
 * Answers questions about languages by scanning the table in the header. Chinese without a script
 * has no row there, so IsShipped and ShownLanguage handle it before the scan. ChooseLanguage
 * builds on IsShipped and NearestShipped.
 */
#include "localization/shipped_languages.h"

namespace lull {

bool IsShipped(SystemLanguage l) {
  // Counts as shipped without a row, so ChooseLanguage can return plain Chinese; ShownLanguage
  // turns it into a language that has one.
  if (l == SystemLanguage::Chinese) return true;
  for (const ShippedLanguage& s : kShippedLanguages)
    if (s.language == l) return true;
  return false;
}

SystemLanguage ShownLanguage(SystemLanguage l) {
  if (l == SystemLanguage::Chinese) return SystemLanguage::ChineseTraditional;
  return IsShipped(l) ? l : SystemLanguage::English;
}

const char* NativeName(SystemLanguage l) {
  for (const ShippedLanguage& s : kShippedLanguages)
    if (s.language == l) return s.nativeName;
  return ToString(l);
}

const char* LanguageTag(SystemLanguage l) {
  const SystemLanguage shown = ShownLanguage(l);
  for (const ShippedLanguage& s : kShippedLanguages)
    if (s.language == shown) return s.tag;
  return "en";
}

SystemLanguage NearestShipped(SystemLanguage l) {
  if (IsShipped(l)) return l;
  switch (l) {
    case SystemLanguage::Norwegian:
      return SystemLanguage::Danish;  // Bokmål grew out of written Danish
    case SystemLanguage::Portuguese:
    case SystemLanguage::Catalan:
    case SystemLanguage::Basque:
      return SystemLanguage::Spanish;
    default:
      return SystemLanguage::Unknown;
  }
}

SystemLanguage ChooseLanguage(std::span<const SystemLanguage> preferred) {
  // Shipped languages anywhere in the list win over relatives: {Norwegian, German} gives German,
  // {Norwegian} alone gives Danish.
  for (SystemLanguage l : preferred)
    if (IsShipped(l)) return l;
  for (SystemLanguage l : preferred)
    if (SystemLanguage n = NearestShipped(l); n != SystemLanguage::Unknown) return n;
  return SystemLanguage::English;
}

}  // namespace lull
