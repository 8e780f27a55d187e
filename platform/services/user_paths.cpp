#include "platform/services/user_paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace lull {

static std::string XdgDir(const char* var, const char* fallback) {
  if (const char* v = std::getenv(var); v && *v == '/') return std::string(v) + "/lull";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/" + fallback + "/lull";
}

std::string DefaultDataDir() { return XdgDir("XDG_DATA_HOME", ".local/share"); }
std::string DefaultStateDir() { return XdgDir("XDG_STATE_HOME", ".local/state"); }

namespace {
std::string Home() {
  const char* home = std::getenv("HOME");
  return home && *home ? home : ".";
}

// A value of user-dirs.dirs: "$HOME/Documents" or "/abs/path", in double quotes.
std::string UserDirsValue(const std::string& file, const std::string& key) {
  std::ifstream f(file);
  std::string line;
  while (std::getline(f, line)) {
    if (!line.starts_with(key + "=")) continue;
    std::string v = line.substr(key.size() + 1);
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') return {};
    v = v.substr(1, v.size() - 2);
    if (v.starts_with("$HOME")) v = Home() + v.substr(5);
    return v.starts_with("/") ? v : std::string();
  }
  return {};
}
}  // namespace

std::string DocumentsDir() {
  if (const char* v = std::getenv("XDG_DOCUMENTS_DIR"); v && *v == '/') return v;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string dirs = (config && *config == '/' ? std::string(config) : Home() + "/.config") + "/user-dirs.dirs";
  if (std::string v = UserDirsValue(dirs, "XDG_DOCUMENTS_DIR"); !v.empty()) return v;
  return Home() + "/Documents";
}

std::string WriteNewFile(const std::string& dir, const std::string& name, std::string_view bytes, std::string& error) {
  namespace fs = std::filesystem;
  if (!EnsureDir(dir)) {
    error = "the folder " + dir + " cannot be made";
    return {};
  }
  const fs::path base(name);
  const std::string stem = base.stem().string(), ext = base.extension().string();
  std::error_code ec;
  const fs::path tmp = fs::path(dir) / ("." + name + ".part");
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f || !f.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !f.flush()) {
      fs::remove(tmp, ec);
      error = "cannot write in " + dir;
      return {};
    }
  }
  for (int n = 1; n < 1000; ++n) {
    const fs::path to = fs::path(dir) / (n == 1 ? name : stem + "-" + std::to_string(n) + ext);
    // A hard link fails on an existing name, so no file is ever replaced; the temporary goes after.
    fs::create_hard_link(tmp, to, ec);
    if (!ec) {
      fs::remove(tmp, ec);
      return to.string();
    }
    if (ec != std::errc::file_exists) break;
  }
  fs::remove(tmp, ec);
  error = "cannot write " + name + " in " + dir + (ec ? ": " + ec.message() : "");
  return {};
}

bool EnsureDir(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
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
