#include "app/app_paths.h"

#include <filesystem>

namespace lull {

namespace {

// Every text the program writes (log lines, reports, addresses) is UTF-8, and so must be the
// folder's name that goes into them.
bool IsUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      n = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3, cp = c & 0x07;
    } else {
      return false;
    }
    if (i + n >= s.size()) return false;  // cut off
    for (size_t k = 1; k <= n; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point.
    if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}

}  // namespace

std::string FindAssetsDir(const std::string& override) {
  namespace fs = std::filesystem;
  if (!override.empty()) return override;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path dir = exe.parent_path();
    for (fs::path cand : {dir / "assets", dir / ".." / "share" / "lull" / "assets"})
      if (fs::exists(cand / "english.xml", ec)) return fs::weakly_canonical(cand, ec).string();
  }
  return "assets";
}

std::optional<std::string> AssetsDirProblem(const std::string& dir) {
  namespace fs = std::filesystem;
  if (!IsUtf8(dir)) return "the folder's name is not valid UTF-8";
  std::error_code ec;
  if (!fs::is_directory(fs::path(dir), ec)) return "no such folder";
  // The language file that marks the folder (FindAssetsDir looks for it too), and the shaders the
  // window draws with.
  for (const char* file : {"english.xml", "shaders/blob.vert", "shaders/blob.frag"})
    if (!fs::is_regular_file(fs::path(dir) / file, ec)) return std::string("it holds no ") + file;
  return std::nullopt;
}

}  // namespace lull
