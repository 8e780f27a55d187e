#include "platform/text/utf8_repair.h"

#include <utility>

#include "platform/text/utf8.h"

namespace lull {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

void AppendRepaired(std::string_view s, size_t from, std::string& out) {
  size_t i = from;
  while (i < s.size()) {
    const utf8::CodePoint cp = utf8::Decode(s, i);
    if (cp.valid) {
      out.append(s.substr(i, cp.length));
      i += cp.length;
    } else {
      out.append(kReplacement);
      i += utf8::IllFormedLength(s, i);
    }
  }
}

}  // namespace

bool IsValidUtf8(std::string_view text) { return utf8::IsValid(text); }

std::string ValidUtf8(std::string_view text) {
  const size_t bad = utf8::FirstInvalid(text);
  if (bad == text.size()) return std::string(text);
  std::string out(text.substr(0, bad));
  AppendRepaired(text, bad, out);
  return out;
}

void RepairUtf8(std::string& text) {
  const size_t bad = utf8::FirstInvalid(text);
  if (bad == text.size()) return;
  std::string out(std::string_view(text).substr(0, bad));
  AppendRepaired(text, bad, out);
  text = std::move(out);
}

}  // namespace lull
