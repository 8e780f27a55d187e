// UTF-8 helpers for the localization folder only: white-space trimming with the full Unicode
// white-space set and upper-casing of the scripts the language files use.
#pragma once

#include <string>
#include <string_view>

namespace lull::detail {

// Unicode white space as string trimming knows it: U+0009..U+000D, U+0020, U+0085, U+00A0,
// U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000. Zero-width characters
// (U+200B, U+2060, U+FEFF) are not white space.
bool IsWhiteSpace(char32_t c);

// `s` without leading and trailing white space. Malformed bytes are never white space.
std::string_view TrimWhiteSpace(std::string_view s);

// Appends the upper-case form of `s` to `out`: ASCII, Latin-1, Latin Extended-A and Additional,
// Greek, Cyrillic, Armenian and full-width Latin letters (ß becomes "SS"). Other characters,
// and malformed bytes, are copied unchanged.
void AppendUpperCase(std::string_view s, std::string& out);

}  // namespace lull::detail
