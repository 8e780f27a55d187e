/*
 * Builds the table of four font families, each a regular and a bold file under one folder, and
 * gives it the text about families outside that table.
 */
#include "platform/web/site_fonts.h"

#include <string>

namespace lull {

std::unique_ptr<FontFolder> SiteFonts() {
  auto faces = [](const char* regular, const char* bold) {
    // "NotoSans-Regular.ttf" becomes "/fonts/NotoSans-Regular.ttf", the path in the program's file
    // system.
    return FontFaces{{std::string("/fonts/") + regular, 0}, {std::string("/fonts/") + bold, 0}};
  };
  return std::make_unique<FontFolder>(
      std::vector<FontFolder::Entry>{
          {"Noto Sans", faces("NotoSans-Regular.ttf", "NotoSans-Bold.ttf")},
          {"Noto Sans CJK SC", faces("NotoSansCJKSC-Regular.otf", "NotoSansCJKSC-Bold.otf")},
          {"Noto Sans CJK JP", faces("NotoSansCJKJP-Regular.otf", "NotoSansCJKJP-Bold.otf")},
          {"Noto Sans CJK TC", faces("NotoSansCJKTC-Regular.otf", "NotoSansCJKTC-Bold.otf")}},
      "not among the site's fonts; the CJK faces' package is loaded for the languages that draw with it");
}

}  // namespace lull
