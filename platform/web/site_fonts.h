// The browser's fonts: a page has no system fonts to ask for, so the faces are the site's own
// files, preloaded into the program's file system under /fonts: Noto Sans and the Japanese,
// Simplified and Traditional Chinese faces of Noto Sans CJK, each cut down to the characters the
// program can show (scripts/web/subset_fonts.py), so no face needs a fallback. The CJK faces come
// in a package of their own that the page loads ahead of the program only for a language that
// draws with them (web/index.html); for the others they are absent, as nothing they show needs them.
//
// Public surface: SiteFonts.
#pragma once

#include <memory>

#include "platform/services/font_folder.h"

namespace lull {

std::unique_ptr<FontFolder> SiteFonts();

}  // namespace lull
