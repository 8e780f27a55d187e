/*
 * Builds per-user folders from the environment and appends lines to files; a folder or file that
 * cannot be made is reported as false.
 */
#include "platform/services/user_paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace lull {

static std::string XdgDir(const char* var, const char* fallback) {
  // A relative or empty value is ignored, as the XDG rules ask; "/data" gives "/data/lull".
  if (const char* v = std::getenv(var); v && *v == '/') return std::string(v) + "/lull";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/" + fallback + "/lull";
}

std::string DefaultDataDir() { return XdgDir("XDG_DATA_HOME", ".local/share"); }
std::string DefaultStateDir() { return XdgDir("XDG_STATE_HOME", ".local/state"); }

bool EnsureDir(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // create_directories returns false for a folder that already exists, so the answer comes from
  // this test.
  return std::filesystem::is_directory(path, ec);
}

bool AppendLine(const std::string& path, const std::string& line) {
  EnsureDir(std::filesystem::path(path).parent_path().string());
  std::ofstream f(path, std::ios::app | std::ios::binary);
  if (!f) return false;
  f << line << '\n';
  return static_cast<bool>(f);
}

}  // namespace lull
