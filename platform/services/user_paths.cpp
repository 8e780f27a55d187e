#include "platform/services/user_paths.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/services/asset_read.h"

namespace lull {

namespace {
// HOME as an absolute path, or empty: a relative or missing one would put the user's files under
// whatever folder the program was started in.
std::string Home() {
  const char* home = std::getenv("HOME");
  return home && *home == '/' ? home : "";
}

std::string XdgDir(const char* var, const char* fallback) {
  if (const char* v = std::getenv(var); v && *v == '/') return std::string(v) + "/lull";
  const std::string home = Home();
  return home.empty() ? std::string() : home + "/" + fallback + "/lull";
}
}  // namespace

std::string DefaultDataDir() { return XdgDir("XDG_DATA_HOME", ".local/share"); }
std::string DefaultStateDir() { return XdgDir("XDG_STATE_HOME", ".local/state"); }

namespace {

// A value of user-dirs.dirs: "$HOME/Documents" or "/abs/path", in double quotes.
std::string UserDirsValue(const std::string& file, const std::string& key) {
  // Only a regular file of a sensible size: a FIFO there must not hold the save.
  const AssetFiles::Result read = ReadAssetFile(file, file, 64 * 1024);
  if (!read.ok) return {};
  std::istringstream f(read.bytes);
  std::string line;
  while (std::getline(f, line)) {
    if (!line.starts_with(key + "=")) continue;
    std::string v = line.substr(key.size() + 1);
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') return {};
    v = v.substr(1, v.size() - 2);
    if (v.starts_with("$HOME")) {
      if (Home().empty()) return {};
      v = Home() + v.substr(5);
    }
    return v.starts_with("/") ? v : std::string();
  }
  return {};
}
std::string XdgConfigFromHome() { return Home().empty() ? std::string() : Home() + "/.config"; }
}  // namespace

std::string DocumentsDir() {
  if (const char* v = std::getenv("XDG_DOCUMENTS_DIR"); v && *v == '/') return v;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string configDir = config && *config == '/' ? std::string(config) : XdgConfigFromHome();
  if (!configDir.empty())
    if (std::string v = UserDirsValue(configDir + "/user-dirs.dirs", "XDG_DOCUMENTS_DIR"); !v.empty()) return v;
  return Home().empty() ? std::string() : Home() + "/Documents";
}

bool EnsureDir(const std::string& path, std::string* why) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (!ec && std::filesystem::is_directory(path, ec)) return true;
  if (why) *why = ec ? ec.message() : "something else than a folder is in its place";
  return false;
}

}  // namespace lull
