/*
 * Resolves the running executable through /proc and takes the first nearby folder holding
 * english.xml; an override is returned as given, without that check.
 */
#include "app/app_paths.h"

#include <filesystem>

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

}  // namespace lull
