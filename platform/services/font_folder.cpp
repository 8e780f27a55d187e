#include "platform/services/font_folder.h"

#include <cstring>
#include <filesystem>

namespace lull {

std::unique_ptr<FontFolder> FontFolder::Debian() {
  // In the CJK collections index 0 is the Japanese face, 2 Simplified and 3 Traditional Chinese.
  const std::string noto = "/usr/share/fonts/truetype/noto/", cjk = "/usr/share/fonts/opentype/noto/";
  auto collection = [&](long index) {
    return FontFaces{{cjk + "NotoSansCJK-Regular.ttc", index}, {cjk + "NotoSansCJK-Bold.ttc", index}};
  };
  return std::make_unique<FontFolder>(
      std::vector<Entry>{{"Noto Sans", {{noto + "NotoSans-Regular.ttf", 0}, {noto + "NotoSans-Bold.ttf", 0}}},
                         {"Noto Sans CJK SC", collection(2)},
                         {"Noto Sans CJK JP", collection(0)},
                         {"Noto Sans CJK TC", collection(3)}},
      "install fonts-noto-core and fonts-noto-cjk");
}

bool FontFolder::Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

FontFaces FontFolder::Listed(const char* name) const {
  for (const Entry& e : entries_)
    if (std::strcmp(e.name, name) == 0) return e.faces;
  return {};
}

FontFaces FontFolder::Find(const FontRequest& request) {
  const FontFaces listed = Listed(request.name);
  FontFaces out;
  if (Exists(listed.regular.path)) out.regular = listed.regular;
  if (Exists(listed.bold.path)) out.bold = listed.bold;
  // Without a regular face the bold one stands in (a missing bold face is drawn from the regular).
  if (out.regular.path.empty()) out.regular = out.bold;
  return out;
}

}  // namespace lull
