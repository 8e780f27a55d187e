#include "platform/text/utf8.h"

#include <utf8proc.h>

#include <algorithm>

namespace lull::utf8 {
namespace {

// The longest full case folding of one code point is three code points.
constexpr utf8proc_ssize_t kMaxFolded = 4;

utf8proc_ssize_t Iterate(const char* bytes, size_t size, utf8proc_int32_t& c) {
  return utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(bytes), static_cast<utf8proc_ssize_t>(size), &c);
}

}  // namespace

CodePoint Decode(std::string_view s, size_t i) {
  utf8proc_int32_t c = 0;
  const utf8proc_ssize_t n = Iterate(s.data() + i, s.size() - i, c);
  if (n <= 0) return {kReplacement, 1, false};
  return {static_cast<char32_t>(c), static_cast<size_t>(n), true};
}

size_t IllFormedLength(std::string_view s, size_t i) {
  // The lead byte's class is the length of the sequence it announces. A prefix of k bytes could
  // still have been well formed when it completes to a valid sequence: past the second byte only
  // 80..BF follow, so padding with 80 decides it.
  const int need = utf8proc_utf8class[static_cast<unsigned char>(s[i])];
  size_t length = 1;
  for (size_t k = 2; k < static_cast<size_t>(need) && i + k <= s.size(); ++k) {
    char padded[4] = {'\x80', '\x80', '\x80', '\x80'};
    std::copy_n(s.data() + i, k, padded);
    utf8proc_int32_t c = 0;
    if (Iterate(padded, static_cast<size_t>(need), c) != need) break;
    length = k;
  }
  return length;
}

size_t FirstInvalid(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const CodePoint cp = Decode(s, i);
    if (!cp.valid) return i;
    i += cp.length;
  }
  return i;
}

void Append(char32_t c, std::string& out) {
  utf8proc_uint8_t bytes[4];
  const utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), bytes);
  out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
}

bool IsWhiteSpace(char32_t c) {
  if ((c >= 0x09 && c <= 0x0D) || c == 0x85) return true;
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
    case UTF8PROC_CATEGORY_ZS:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
      return true;
    default:
      return false;
  }
}

std::string_view TrimWhiteSpace(std::string_view s) {
  size_t begin = 0;
  while (begin < s.size()) {
    const CodePoint cp = Decode(s, begin);
    if (!cp.valid || !IsWhiteSpace(cp.value)) break;
    begin += cp.length;
  }
  size_t end = s.size();
  while (end > begin) {
    // The last code point starts at the last byte that is not a continuation byte.
    size_t start = end - 1;
    while (start > begin && end - start < 4 && IsContinuationByte(s[start])) --start;
    const CodePoint cp = Decode(s.substr(0, end), start);
    if (!cp.valid || start + cp.length != end || !IsWhiteSpace(cp.value)) break;
    end = start;
  }
  return s.substr(begin, end - begin);
}

void AppendUpperCase(std::string_view s, std::string& out) {
  out.reserve(out.size() + s.size());
  for (size_t i = 0; i < s.size();) {
    const CodePoint cp = Decode(s, i);
    i += cp.length;
    if (!cp.valid) {
      out += s[i - cp.length];
      continue;
    }
    const auto c = static_cast<utf8proc_int32_t>(cp.value);
    // Unicode's full upper-casing of a small letter whose full case folding is several letters
    // ("ß", "ŉ", "ﬁ", "ᾳ" fold to "ss", "ʼn", "fi", "αι") is that folding upper-cased: "SS", "ʼN",
    // "FI", "ΑΙ" (utf8proc's one-letter mapping would give "ẞ" for "ß"). Every other code point
    // takes its one-letter mapping.
    utf8proc_int32_t folded[kMaxFolded];
    int last = 0;
    const utf8proc_ssize_t n = utf8proc_category(c) == UTF8PROC_CATEGORY_LL
                                   ? utf8proc_decompose_char(c, folded, kMaxFolded, UTF8PROC_CASEFOLD, &last)
                                   : 0;
    if (n < 2 || n > kMaxFolded) {
      Append(static_cast<char32_t>(utf8proc_toupper(c)), out);
      continue;
    }
    for (utf8proc_ssize_t k = 0; k < n; ++k) Append(static_cast<char32_t>(utf8proc_toupper(folded[k])), out);
  }
}

}  // namespace lull::utf8
