/*
 * Builds the id of a plural form from a base id and a number, looks up its text and writes the
 * number into it. Both the first lookup and the "_other" fallback build their id in one
 * caller-supplied buffer.
 */
#include "localization/counted_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "localization/cldr_locale.h"
#include "localization/localization_manager.h"

namespace lull {

namespace {

std::string_view Join(std::string_view baseId, const char* suffix, std::array<char, 64>& buffer) {
  const size_t suffixLength = std::strlen(suffix);
  // The base is cut, not the suffix: with "other", 64 bytes leave room for 58 of the base.
  const size_t base = std::min(baseId.size(), buffer.size() - suffixLength - 1);
  std::memcpy(buffer.data(), baseId.data(), base);
  buffer[base] = '_';
  std::memcpy(buffer.data() + base + 1, suffix, suffixLength);
  return {buffer.data(), base + 1 + suffixLength};
}

}  // namespace

std::string_view CountedTextId(SystemLanguage language, std::string_view baseId, long long n,
                               std::array<char, 64>& buffer) {
  const cldr::LocaleData& locale = cldr::LocaleFor(language);
  // The rule gets the magnitude, so -1 takes the form of 1.
  return Join(baseId, cldr::PluralCategoryName(locale.plural(n < 0 ? -n : n)), buffer);
}

void CountedText(LocalizationManager& manager, std::string_view baseId, long long n, std::string& out) {
  std::array<char, 64> buffer{};
  std::string_view id = CountedTextId(manager.language(), baseId, n, buffer);
  // A miss returns the id itself: then the language's file has no line for this form.
  const std::string* text = &manager.GetString(id);
  // This overwrites the buffer that id views, so id must not be read afterwards.
  if (*text == id) text = &manager.GetString(Join(baseId, "other", buffer));
  char number[24];
  const int digits = std::snprintf(number, sizeof number, "%lld", n);
  out.clear();
  for (char c : *text) {
    if (c == '#') out.append(number, static_cast<size_t>(std::max(digits, 0)));
    else
      out.push_back(c);
  }
}

}  // namespace lull
