// FontLibrary for the browser: a page has no system fonts to ask for, so the faces are the site's
// own files, preloaded into the program's file system under /fonts: Noto Sans and the Japanese,
// Simplified and Traditional Chinese faces of Noto Sans CJK, each cut down to the characters the
// program can show (scripts/web/subset_fonts.py). The same four fonts as the desktop's, in the
// same order. The CJK faces come in a package of their own that the page loads ahead of the
// program only for a language that draws with them (web/index.html); for the others they are
// absent, as nothing they show needs them.
#include "platform/ui/font_library.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <string>

#include "platform/scene/engine.h"

namespace lull {
namespace {

constexpr const char* kFontDir = "/fonts/";

bool Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string FontPath(const char* file) { return std::string(kFontDir) + file; }

}  // namespace

FontLibrary::FontLibrary(Engine& engine) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) engine.log().Write(std::string("Font library: TTF_Init failed: ") + TTF_GetError());
  const FontFile noto[2] = {{FontPath("NotoSans-Regular.ttf"), 0}, {FontPath("NotoSans-Bold.ttf"), 0}};
  const FontFile sc[2] = {{FontPath("NotoSansCJKSC-Regular.otf"), 0}, {FontPath("NotoSansCJKSC-Bold.otf"), 0}};
  const FontFile jp[2] = {{FontPath("NotoSansCJKJP-Regular.otf"), 0}, {FontPath("NotoSansCJKJP-Bold.otf"), 0}};
  const FontFile tc[2] = {{FontPath("NotoSansCJKTC-Regular.otf"), 0}, {FontPath("NotoSansCJKTC-Bold.otf"), 0}};
  fonts_.push_back(Locate(engine, "Noto Sans", "", "Noto Sans", noto));
  fonts_.push_back(Locate(engine, "Noto Sans CJK", "zh-cn", "Noto Sans CJK SC", sc));
  fonts_.push_back(Locate(engine, "Noto Sans CJK", "ja", "Noto Sans CJK JP", jp));
  fonts_.push_back(Locate(engine, "Noto Sans CJK", "zh-tw", "Noto Sans CJK TC", tc));
}

FontLibrary::~FontLibrary() {
  fonts_.clear();  // faces close before the library they came from
  if (ttfReady_) TTF_Quit();
}

std::unique_ptr<Font> FontLibrary::Locate(Engine& engine, const char*, const char* language, const char* name,
                                          const FontFile (&files)[2]) {
  FontFile faces[2];
  for (int b = 0; b < 2; ++b)
    if (ttfReady_ && Exists(files[b].path)) faces[b] = files[b];
  // A missing bold face draws bold text with the regular one.
  if (faces[0].path.empty()) faces[0] = faces[1];
  if (faces[0].path.empty())
    engine.log().Write(std::string("Font library: font not found: ") + name +
                       " (not among the site's fonts; the CJK faces' package is loaded for the languages that "
                       "draw with it)");
  return std::make_unique<Font>(name, std::move(faces[0]), std::move(faces[1]), language, nullptr);
}

const Font* FontLibrary::Find(std::string_view family) const {
  for (auto& f : fonts_)
    if (f->family() == family) return f.get();
  return nullptr;
}

}  // namespace lull
