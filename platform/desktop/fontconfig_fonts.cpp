/*
 * Finds a family's regular and bold font files through fontconfig, and other installed faces that
 * have a given character. Find loads the configuration once, runs Match for each weight, and takes
 * the Debian folder's file where fontconfig gives no usable one. ForEachFallback loads nothing
 * itself, so it offers no face until a Find has loaded config_.
 */
#include "platform/desktop/fontconfig_fonts.h"

#include <fontconfig/fontconfig.h>

#include <string>

namespace lull {
namespace {

// The file of `family` in `style` (for `language` when given) through fontconfig, only when fontconfig
// matched a family whose name starts with `family` (it always answers with some font, which may be
// any other one); the matched family's name goes to `name`.
FontFile Match(FcConfig* config, const char* family, const char* language, bool bold, std::string& name) {
  FontFile out;
  if (!config) return out;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  if (language && *language) FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>(language));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
  // FcFontMatch expects the configuration's rules and the defaults to be filled into the pattern
  // first.
  FcConfigSubstitute(config, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pat, &result);
  if (match) {
    bool sameFamily = false;
    FcChar8* fam = nullptr;
    // A face can carry several family names, so they are tried in turn. The name is reported even
    // if the weight check below refuses the file.
    for (int i = 0; !sameFamily && FcPatternGetString(match, FC_FAMILY, i, &fam) == FcResultMatch; ++i) {
      std::string_view found(reinterpret_cast<const char*>(fam));
      if (found.starts_with(family)) {
        sameFamily = true;
        name.assign(found);
      }
    }
    int weight = 0;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    // fontconfig answers with the nearest weight it has: a family with only a regular face gives
    // 80 for bold, below demibold's 180, so no path is returned and Find turns to Debian's bold.
    // Medium, 100, still passes as regular.
    bool weightOk = bold ? weight >= FC_WEIGHT_DEMIBOLD : weight < FC_WEIGHT_DEMIBOLD;
    FcChar8* file = nullptr;
    int index = 0;
    if (sameFamily && weightOk && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      out.path = reinterpret_cast<const char*>(file);
      out.index = index;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return out;
}

}  // namespace

FontconfigFonts::FontconfigFonts() : debian_(FontFolder::Debian()) {}

FontconfigFonts::~FontconfigFonts() {
  if (config_) FcConfigDestroy(static_cast<FcConfig*>(config_));
}

FontFaces FontconfigFonts::Find(const FontRequest& request) {
  if (!loaded_) {
    // Kept apart from config_ so that a failed load is not repeated; with a null config_ Match
    // returns empty faces and only Debian's files remain.
    loaded_ = true;
    config_ = FcInitLoadConfigAndFonts();
  }
  const FontFaces debian = debian_->Listed(request.name);
  FontFile faces[2];
  for (int b = 0; b < 2; ++b) {
    std::string matched;
    faces[b] = Match(static_cast<FcConfig*>(config_), request.family, request.language, b == 1, matched);
    // Only the face of the family asked for: another language's face of it is no substitute.
    if (matched != request.name) faces[b] = FontFile{};
    const FontFile& fallback = b == 0 ? debian.regular : debian.bold;
    // Decided for each weight alone, so regular may come from fontconfig and bold from Debian.
    if (!FontFolder::Exists(faces[b].path)) faces[b] = FontFolder::Exists(fallback.path) ? fallback : FontFile{};
  }
  return {std::move(faces[0]), std::move(faces[1])};
}

void FontconfigFonts::ForEachFallback(std::string_view family, std::string_view language, char32_t cp,
                                      const std::function<bool(const FontFile&)>& take) const {
  auto* config = static_cast<FcConfig*>(config_);
  if (!config) return;
  // The views need not end in a zero byte, which fontconfig's strings must.
  const std::string familyText(family), languageText(language);
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyText.c_str()));
  if (!languageText.empty()) FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>(languageText.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, static_cast<FcChar32>(cp));
  FcPatternAddCharSet(pat, FC_CHARSET, wanted);
  FcConfigSubstitute(config, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  // FcFalse keeps faces that add no characters beyond earlier ones, so take can refuse one and
  // still be offered the next.
  FcFontSet* sorted = FcFontSort(config, pat, FcFalse, nullptr, &result);
  bool taken = false;
  for (int i = 0; sorted && i < sorted->nfont && !taken; ++i) {
    FcPattern* candidate = sorted->fonts[i];
    FcCharSet* charset = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    // The wanted character only influences the order; the list can also hold faces without it.
    if (FcPatternGetCharSet(candidate, FC_CHARSET, 0, &charset) != FcResultMatch ||
        !FcCharSetHasChar(charset, static_cast<FcChar32>(cp)))
      continue;
    if (FcPatternGetString(candidate, FC_FILE, 0, &file) != FcResultMatch) continue;
    FcPatternGetInteger(candidate, FC_INDEX, 0, &index);
    // The file string belongs to the sorted set, which must outlive this call. True from take ends
    // the walk.
    taken = take(FontFile{reinterpret_cast<const char*>(file), index});
  }
  if (sorted) FcFontSetDestroy(sorted);
  FcCharSetDestroy(wanted);
  FcPatternDestroy(pat);
}

}  // namespace lull
