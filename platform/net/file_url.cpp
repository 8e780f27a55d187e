#include "platform/net/file_url.h"

namespace lull {

std::string FileUrl(const std::string& path) {
  if (path.empty() || path.front() != '/') return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "file://";
  out.reserve(out.size() + path.size());
  for (const char ch : path) {
    // Unsigned, because a negative char shifted right would give a negative index into kHex.
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~' || c == '/';
    if (unreserved) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

}  // namespace lull
