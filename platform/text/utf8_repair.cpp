#include "platform/text/utf8_repair.h"

#include <utility>

namespace lull {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed sequence at `i` (valid = true), or of the maximal ill-formed
// subsequence there (valid = false): the lead byte plus the continuation bytes that could still
// have belonged to a well-formed sequence.
struct Sequence {
  size_t length;
  bool valid;
};

Sequence SequenceAt(std::string_view s, size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  if (lead < 0x80) return {1, true};
  size_t continuations = 0;
  // The second byte's range is narrower after some leads: that is what rules out overlong
  // forms (E0, F0), surrogates (ED) and code points past U+10FFFF (F4).
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    continuations = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    continuations = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    continuations = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {1, false};  // a continuation byte without a lead, C0, C1, F5..FF
  }
  for (size_t n = 1; n <= continuations; ++n) {
    if (i + n >= s.size()) return {n, false};
    const auto b = static_cast<unsigned char>(s[i + n]);
    if (b < low || b > high) return {n, false};
    low = 0x80;
    high = 0xBF;
  }
  return {continuations + 1, true};
}

// The offset of the first ill-formed byte, or the size when there is none.
size_t FirstInvalid(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    Sequence seq = SequenceAt(s, i);
    if (!seq.valid) return i;
    i += seq.length;
  }
  return i;
}

void AppendRepaired(std::string_view s, size_t from, std::string& out) {
  size_t i = from;
  while (i < s.size()) {
    Sequence seq = SequenceAt(s, i);
    if (seq.valid) out.append(s.substr(i, seq.length));
    else
      out.append(kReplacement);
    i += seq.length;
  }
}

}  // namespace

bool IsValidUtf8(std::string_view text) { return FirstInvalid(text) == text.size(); }

std::string ValidUtf8(std::string_view text) {
  const size_t bad = FirstInvalid(text);
  if (bad == text.size()) return std::string(text);
  std::string out(text.substr(0, bad));
  AppendRepaired(text, bad, out);
  return out;
}

void RepairUtf8(std::string& text) {
  const size_t bad = FirstInvalid(text);
  if (bad == text.size()) return;
  std::string out(std::string_view(text).substr(0, bad));
  AppendRepaired(text, bad, out);
  text = std::move(out);
}

}  // namespace lull
