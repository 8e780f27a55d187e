#include "app/app_paths.h"

#include <filesystem>

#include "platform/text/utf8_repair.h"

namespace lull {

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
  // Relative to the working directory, when neither candidate matched.
  return "assets";
}

std::optional<std::string> AssetsDirProblem(const std::string& dir) {
  namespace fs = std::filesystem;
  // Every text the program writes (log lines, reports, addresses) is UTF-8, and so must be the
  // folder's name that goes into them.
  if (!IsValidUtf8(dir)) return "the folder's name is not valid UTF-8";
  std::error_code ec;
  if (!fs::is_directory(fs::path(dir), ec)) return "no such folder";
  // The language file that marks the folder (FindAssetsDir looks for it too), and the shaders the
  // window draws with.
  for (const char* file : {"english.xml", "shaders/blob.vert", "shaders/blob.frag"})
    if (!fs::is_regular_file(fs::path(dir) / file, ec)) return std::string("it holds no ") + file;
  return std::nullopt;
}

}  // namespace lull
