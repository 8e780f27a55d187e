/*
 * Takes the last two names of a path and copies the chosen pattern in one pass, so placeholders
 * inside an inserted name are not expanded.
 */
#include "localization/saved_answer.h"

namespace lull {

void SavedAnswer(std::string_view where, std::string_view savedIn, std::string_view downloaded, std::string& out) {
  const size_t slash = where.find_last_of("/\\");
  const std::string_view file = slash == std::string_view::npos ? where : where.substr(slash + 1);
  std::string_view folder;
  if (slash != std::string_view::npos) {
    const std::string_view dir = where.substr(0, slash);
    const size_t up = dir.find_last_of("/\\");
    folder = up == std::string_view::npos ? dir : dir.substr(up + 1);
  }
  // A file directly under the root, such as "/x.json", has an empty folder name too and takes the
  // downloaded wording.
  const std::string_view pattern = folder.empty() ? downloaded : savedIn;
  out.clear();
  for (size_t i = 0; i < pattern.size();) {
    if (pattern.compare(i, 8, "{folder}") == 0) {
      out += folder;
      i += 8;
    } else if (pattern.compare(i, 6, "{file}") == 0) {
      out += file;
      i += 6;
    } else {
      out += pattern[i++];
    }
  }
}

}  // namespace lull
