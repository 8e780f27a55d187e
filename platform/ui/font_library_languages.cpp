// Which of the library's faces draws a language: the desktop's and the browser's libraries hold the
// same four faces in the same order (main, Simplified Chinese, Japanese, Traditional Chinese).
#include "platform/ui/font_library.h"

namespace lull {

const Font& FontLibrary::ForLanguage(SystemLanguage language) const {
  switch (language) {
    case SystemLanguage::ChineseSimplified:
      return *fonts_[1];
    case SystemLanguage::Japanese:
      return *fonts_[2];
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseTraditional:
      return *fonts_[3];
    default:
      return main();
  }
}

}  // namespace lull
