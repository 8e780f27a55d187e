/*
 * Copies the text one code point at a time, so neither a replacement nor the cut splits a
 * sequence.
 */
#include "platform/text/shown_value.h"

#include <algorithm>

#include "platform/text/utf8.h"

namespace lull {

std::string ShownValue(std::string_view text, size_t maxChars) {
  std::string out;
  // At most four bytes a character plus three for the ellipsis: 120 characters cap this at 483.
  out.reserve(std::min(text.size(), maxChars * 4 + 3));
  size_t chars = 0;
  for (size_t i = 0; i < text.size();) {
    // Tested only while text remains, so exactly maxChars characters get no ellipsis.
    if (chars == maxChars) {
      out += "\u2026";
      break;
    }
    const utf8::CodePoint c = utf8::Decode(text, i);
    const size_t length = c.valid ? c.length : utf8::IllFormedLength(text, i);
    const bool control = c.valid && (c.value < 0x20 || (c.value >= 0x7F && c.value < 0xA0));
    utf8::Append(c.valid && !control ? c.value : utf8::kReplacement, out);
    i += length;
    ++chars;
  }
  return out;
}

}  // namespace lull
