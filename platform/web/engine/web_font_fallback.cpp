// Font::FindFallback in the browser: a page has no system fonts to fall back on, and the site's
// own fonts carry every character the program shows (scripts/web/subset_fonts.py), so a character
// none of a font's faces has is drawn as the font's missing-glyph box.
#include "platform/ui/font.h"

namespace lull {

int Font::FindFallback(char32_t) const { return 0; }

}  // namespace lull
