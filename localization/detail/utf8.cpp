#include "localization/detail/utf8.h"

#include <cstdint>

namespace lull::detail {
namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes the code point at s[i]; `length` is its byte count (1 for a malformed byte, which comes
// back as kInvalid).
char32_t Decode(std::string_view s, size_t i, size_t& length) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = b(i);
  length = 1;
  if (lead < 0x80) return lead;
  size_t n = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((lead & 0xE0) == 0xC0) {
    n = 2, cp = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    n = 3, cp = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    n = 4, cp = lead & 0x07, min = 0x10000;
  } else {
    return kInvalid;
  }
  if (s.size() - i < n) return kInvalid;
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return kInvalid;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kInvalid;
  length = n;
  return cp;
}

void Encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool In(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

// The simple upper-case mapping of one code point (the multi-letter ones are handled by the caller).
char32_t Upper(char32_t c) {
  if (In(c, 'a', 'z')) return c - 32;
  if (c < 0x80) return c;
  if (c == 0x00B5) return 0x039C;
  if (In(c, 0x00E0, 0x00FE) && c != 0x00F7) return c - 32;
  if (c == 0x00FF) return 0x0178;
  // Latin Extended-A: pairs of capital then small letter, with the odd stretches between.
  if (In(c, 0x0100, 0x012F) || In(c, 0x0132, 0x0137) || In(c, 0x014A, 0x0177)) return (c & 1) ? c - 1 : c;
  if (c == 0x0131) return 'I';
  if (In(c, 0x0139, 0x0148) || In(c, 0x0179, 0x017E)) return (c & 1) ? c : c - 1;
  if (c == 0x017F) return 'S';
  // Latin Extended-B pairs (Romanian comma-below letters among them).
  if (In(c, 0x0200, 0x021F) || In(c, 0x0222, 0x0233)) return (c & 1) ? c - 1 : c;
  // Greek, with the accented small letters and final sigma.
  if (c == 0x03AC) return 0x0386;
  if (In(c, 0x03AD, 0x03AF)) return c - 37;
  if (c == 0x03C2) return 0x03A3;
  if (In(c, 0x03B1, 0x03CB)) return c - 32;
  if (c == 0x03CC) return 0x038C;
  if (In(c, 0x03CD, 0x03CE)) return c - 63;
  // Cyrillic.
  if (In(c, 0x0430, 0x044F)) return c - 32;
  if (In(c, 0x0450, 0x045F)) return c - 80;
  if (In(c, 0x0460, 0x0481) || In(c, 0x048A, 0x04BF) || In(c, 0x04D0, 0x052F)) return (c & 1) ? c - 1 : c;
  if (In(c, 0x04C1, 0x04CE)) return (c & 1) ? c : c - 1;
  if (c == 0x04CF) return 0x04C0;
  // Armenian.
  if (In(c, 0x0561, 0x0586)) return c - 48;
  // Latin Extended Additional (Vietnamese among them).
  if (In(c, 0x1E00, 0x1E95) || In(c, 0x1EA0, 0x1EFF)) return (c & 1) ? c - 1 : c;
  // Full-width Latin.
  if (In(c, 0xFF41, 0xFF5A)) return c - 32;
  return c;
}

}  // namespace

bool IsWhiteSpace(char32_t c) {
  return In(c, 0x09, 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || In(c, 0x2000, 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view TrimWhiteSpace(std::string_view s) {
  size_t begin = 0;
  while (begin < s.size()) {
    size_t n = 0;
    if (!IsWhiteSpace(Decode(s, begin, n))) break;
    begin += n;
  }
  size_t end = s.size();
  while (end > begin) {
    // The last code point starts at the last byte that is not a continuation byte.
    size_t start = end - 1;
    while (start > begin && end - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    size_t n = 0;
    char32_t c = Decode(s, start, n);
    if (start + n != end || !IsWhiteSpace(c)) break;
    end = start;
  }
  return s.substr(begin, end - begin);
}

void AppendUpperCase(std::string_view s, std::string& out) {
  out.reserve(out.size() + s.size());
  for (size_t i = 0; i < s.size();) {
    size_t n = 0;
    char32_t c = Decode(s, i, n);
    if (c == kInvalid) {
      out += s[i];
    } else if (c == 0x00DF) {
      out += "SS";
    } else if (c == 0x0149) {
      Encode(0x02BC, out);
      out += 'N';
    } else {
      Encode(Upper(c), out);
    }
    i += n;
  }
}

}  // namespace lull::detail
