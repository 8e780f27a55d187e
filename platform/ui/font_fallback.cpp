// Font::FindFallback: the faces the font's source falls back to fill in what its own faces lack.
#include <SDL_ttf.h>

#include <string>

#include "platform/ui/font.h"
#include "platform/services/font_source.h"

namespace lull {

// The source's fallback faces for this family in this language that have the character; the first
// one that opens and really provides it is kept. 0 when none does.
int Font::FindFallback(char32_t cp) const {
  if (!source_) return 0;
  int face = 0;
  source_->ForEachFallback(family_, language_, cp, [&](const FontFile& candidate) {
    if (candidate.path == regular_.path && candidate.index == regular_.index) return false;
    fallbacks_.push_back(candidate);
    const int k = static_cast<int>(fallbacks_.size());
    TTF_Font* f = FaceHandle(k, FontStyle::Normal, 32);
    if (f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp))) {
      face = k;
      return true;
    }
    // Not usable after all: forget it and the handle opened for it.
    std::erase_if(open_, [&](const Sized& s) {
      if (s.face != k) return false;
      if (s.font) TTF_CloseFont(s.font);
      return true;
    });
    fallbacks_.pop_back();
    return false;
  });
  return face;
}

}  // namespace lull
