// Text from outside (server replies, file names, file contents) may hold bytes that are not UTF-8,
// while every writer of JSON and every reader of the log expects UTF-8. These helpers find such
// bytes and put U+FFFD REPLACEMENT CHARACTER in their place, one per maximal ill-formed
// subsequence (the Unicode recommendation): a truncated sequence costs one replacement, a stray
// byte one each. Overlong forms, surrogates and code points above U+10FFFF are ill-formed.
//
// Public surface: IsValidUtf8, ValidUtf8, RepairUtf8.
#pragma once

#include <string>
#include <string_view>

namespace lull {

bool IsValidUtf8(std::string_view text);
// A copy of `text` with every ill-formed subsequence replaced.
std::string ValidUtf8(std::string_view text);
// In place; valid text is left untouched and nothing is allocated for it.
void RepairUtf8(std::string& text);

}  // namespace lull
