#include "platform/ui/font_library.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <array>
#include <filesystem>
#include <string>

#include "platform/scene/engine.h"

namespace lull {
namespace {

// Where Debian's fonts-noto-core and fonts-noto-cjk put the faces, used when fontconfig cannot answer.
// In the CJK collections index 0 is the Japanese face, 2 Simplified and 3 Traditional Chinese.
constexpr const char* kNotoDir = "/usr/share/fonts/truetype/noto/";
constexpr const char* kCjkDir = "/usr/share/fonts/opentype/noto/";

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
  FcConfigSubstitute(config, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pat, &result);
  if (match) {
    bool sameFamily = false;
    FcChar8* fam = nullptr;
    for (int i = 0; !sameFamily && FcPatternGetString(match, FC_FAMILY, i, &fam) == FcResultMatch; ++i) {
      std::string_view found(reinterpret_cast<const char*>(fam));
      if (found.starts_with(family)) {
        sameFamily = true;
        name.assign(found);
      }
    }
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
  auto cjk = [](long index) {
    return std::array<FontFile, 2>{FontFile{std::string(kCjkDir) + "NotoSansCJK-Regular.ttc", index},
                                   FontFile{std::string(kCjkDir) + "NotoSansCJK-Bold.ttc", index}};
  };
  const auto sc = cjk(2), jp = cjk(0), tc = cjk(3);
  fonts_.push_back(Locate(engine, "Noto Sans", "", "Noto Sans", noto));
  fonts_.push_back(Locate(engine, "Noto Sans CJK", "zh-cn", "Noto Sans CJK SC", {sc[0], sc[1]}));
  fonts_.push_back(Locate(engine, "Noto Sans CJK", "ja", "Noto Sans CJK JP", {jp[0], jp[1]}));
  fonts_.push_back(Locate(engine, "Noto Sans CJK", "zh-tw", "Noto Sans CJK TC", {tc[0], tc[1]}));
}

FontLibrary::~FontLibrary() {
  fonts_.clear();  // faces close before the library they came from
  if (fontconfig_) FcConfigDestroy(static_cast<FcConfig*>(fontconfig_));
  if (ttfReady_) TTF_Quit();
}

std::unique_ptr<Font> FontLibrary::Locate(Engine& engine, const char* family, const char* language, const char* name,
                                          const FontFile (&fallback)[2]) {
  FontFile faces[2];
  for (int b = 0; b < 2; ++b) {
    std::string matched;
    faces[b] = Match(static_cast<FcConfig*>(fontconfig_), family, language, b == 1, matched);
    // Only the face of the family asked for: another language's face of it is no substitute.
    if (matched != name) faces[b] = FontFile{};
    if (!Exists(faces[b].path)) faces[b] = Exists(fallback[b].path) ? fallback[b] : FontFile{};
  }
  if (!ttfReady_) faces[0] = faces[1] = FontFile{};
  if (faces[0].path.empty()) {
    engine.log().Write(std::string("Font library: font not found: ") + name +
                       " (install fonts-noto-core and fonts-noto-cjk)");
  }
  return std::make_unique<Font>(name, std::move(faces[0]), std::move(faces[1]), language, fontconfig_);
}

const Font* FontLibrary::Find(std::string_view family) const {
  for (auto& f : fonts_)
    if (f->family() == family) return f.get();
  return nullptr;
}

}  // namespace lull
