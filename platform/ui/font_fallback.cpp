// Font::FindFallback through fontconfig: the system's fonts fill in what a font's own faces lack.
// Its own file so that a build without system fonts (the browser's) can put its own in its place.
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <string>

#include "platform/ui/font.h"

namespace lull {

// fontconfig's fallback list for this family in this language, narrowed to faces that have the
// character; the first one that opens and really provides it is kept. 0 when none does.
int Font::FindFallback(char32_t cp) const {
  auto* config = static_cast<FcConfig*>(fontconfig_);
  if (!config) return 0;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family_.c_str()));
  if (!language_.empty()) FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>(language_.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, static_cast<FcChar32>(cp));
  FcPatternAddCharSet(pat, FC_CHARSET, wanted);
  FcConfigSubstitute(config, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcFontSet* sorted = FcFontSort(config, pat, FcFalse, nullptr, &result);
  int face = 0;
  for (int i = 0; sorted && i < sorted->nfont && face == 0; ++i) {
    FcPattern* candidate = sorted->fonts[i];
    FcCharSet* charset = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetCharSet(candidate, FC_CHARSET, 0, &charset) != FcResultMatch ||
        !FcCharSetHasChar(charset, static_cast<FcChar32>(cp)))
      continue;
    if (FcPatternGetString(candidate, FC_FILE, 0, &file) != FcResultMatch) continue;
    FcPatternGetInteger(candidate, FC_INDEX, 0, &index);
    const std::string path = reinterpret_cast<const char*>(file);
    if (path == regular_.path && index == regular_.index) continue;
    fallbacks_.push_back({path, index});
    const int k = static_cast<int>(fallbacks_.size());
    TTF_Font* f = FaceHandle(k, FontStyle::Normal, 32);
    if (f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp))) {
      face = k;
    } else {
      // Not usable after all: forget it and the handle opened for it.
      std::erase_if(open_, [&](const Sized& s) {
        if (s.face != k) return false;
        if (s.font) TTF_CloseFont(s.font);
        return true;
      });
      fallbacks_.pop_back();
    }
  }
  if (sorted) FcFontSetDestroy(sorted);
  FcCharSetDestroy(wanted);
  FcPatternDestroy(pat);
  return face;
}

}  // namespace lull
