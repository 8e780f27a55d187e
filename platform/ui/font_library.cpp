#include "platform/ui/font_library.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <string>

#include "platform/scene/engine.h"

namespace lull {
namespace {

// Where Debian's fonts-noto-core and fonts-noto-cjk put the faces, used when fontconfig cannot answer.
// Index 2 of the CJK collections is the Simplified Chinese face.
constexpr const char* kNotoDir = "/usr/share/fonts/truetype/noto/";
constexpr const char* kCjkDir = "/usr/share/fonts/opentype/noto/";

// The file of `family` in `style` through fontconfig, only when fontconfig matched that family itself
// (it always answers with some font, which may be any other one).
FontFile Match(FcConfig* config, const char* family, bool bold) {
  FontFile out;
  if (!config) return out;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(config, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pat, &result);
  if (match) {
    bool sameFamily = false;
    FcChar8* fam = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
      if (std::string_view(reinterpret_cast<const char*>(fam)) == family) sameFamily = true;
    int weight = 0;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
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

bool Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

FontLibrary::FontLibrary(Engine& engine) {
  // SDL2_ttf counts its initialisations; each library holds one and returns it at destruction.
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) engine.log().Write(std::string("Font library: TTF_Init failed: ") + TTF_GetError());
  fontconfig_ = FcInitLoadConfigAndFonts();
  const FontFile noto[2] = {{std::string(kNotoDir) + "NotoSans-Regular.ttf", 0},
                            {std::string(kNotoDir) + "NotoSans-Bold.ttf", 0}};
  const FontFile cjk[2] = {{std::string(kCjkDir) + "NotoSansCJK-Regular.ttc", 2},
                           {std::string(kCjkDir) + "NotoSansCJK-Bold.ttc", 2}};
  fonts_.push_back(Locate(engine, "Noto Sans", noto));
  fonts_.push_back(Locate(engine, "Noto Sans CJK SC", cjk));
}

FontLibrary::~FontLibrary() {
  fonts_.clear();  // faces close before the library they came from
  if (fontconfig_) FcConfigDestroy(static_cast<FcConfig*>(fontconfig_));
  if (ttfReady_) TTF_Quit();
}

std::unique_ptr<Font> FontLibrary::Locate(Engine& engine, const char* family, const FontFile (&fallback)[2]) {
  FontFile faces[2];
  for (int b = 0; b < 2; ++b) {
    faces[b] = Match(static_cast<FcConfig*>(fontconfig_), family, b == 1);
    if (!Exists(faces[b].path)) faces[b] = Exists(fallback[b].path) ? fallback[b] : FontFile{};
  }
  if (!ttfReady_) faces[0] = faces[1] = FontFile{};
  if (faces[0].path.empty()) {
    engine.log().Write(std::string("Font library: font not found: ") + family +
                       " (install fonts-noto-core and fonts-noto-cjk)");
  }
  return std::make_unique<Font>(family, std::move(faces[0]), std::move(faces[1]));
}

const Font* FontLibrary::Find(std::string_view family) const {
  for (auto& f : fonts_)
    if (f->family() == family) return f.get();
  return nullptr;
}

}  // namespace lull
