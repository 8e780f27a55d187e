// The one UTF-8 reader and writer of the program, on utf8proc: every folder that walks, checks,
// cuts or upper-cases UTF-8 goes through these functions. Well-formed means what Unicode says:
// overlong forms, surrogates (U+D800..U+DFFF) and code points past U+10FFFF are ill-formed.
//
// Public surface: Decode, IllFormedLength, FirstInvalid, IsValid, Append, IsContinuationByte,
// IsWhiteSpace, TrimWhiteSpace,
// AppendUpperCase.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lull::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

struct CodePoint {
  char32_t value;  // kReplacement when the bytes are ill-formed
  size_t length;   // bytes taken: the sequence, or 1 for an ill-formed byte
  bool valid;
};

// The code point that starts at byte `i` (< s.size()).
CodePoint Decode(std::string_view s, size_t i);

// At an ill-formed byte `i`: the length of the maximal ill-formed subsequence there, the lead byte
// and the continuation bytes that could still have belonged to a well-formed sequence (the unit
// Unicode recommends replacing with one U+FFFD).
size_t IllFormedLength(std::string_view s, size_t i);

// The offset of the first ill-formed byte, or s.size() when there is none.
size_t FirstInvalid(std::string_view s);
inline bool IsValid(std::string_view s) { return FirstInvalid(s) == s.size(); }

// Appends the encoding of a valid code point.
void Append(char32_t c, std::string& out);

// A byte of the form 10xxxxxx, which never starts a character.
constexpr bool IsContinuationByte(char b) { return (static_cast<unsigned char>(b) & 0xC0) == 0x80; }

// Unicode's White_Space property: the separators (Zs, Zl, Zp), U+0009..U+000D and U+0085.
// Zero-width characters (U+200B, U+2060, U+FEFF) are not white space.
bool IsWhiteSpace(char32_t c);

// `s` without leading and trailing white space. Ill-formed bytes are never white space.
std::string_view TrimWhiteSpace(std::string_view s);

// Appends the full upper-case form of `s`, from utf8proc's Unicode tables: a small letter whose
// full case folding is several letters is upper-cased letter by letter ("ß" becomes "SS", "ŉ"
// "ʼN", "ﬁ" "FI"), every other code point takes its one-letter mapping. Ill-formed bytes are
// copied unchanged.
void AppendUpperCase(std::string_view s, std::string& out);

}  // namespace lull::utf8
