// FontLibrary for the browser: a page has no system fonts to ask for, so the faces are the site's
// own files, preloaded into the program's file system under /fonts (scripts/web/build_site.sh puts
// them there from Debian's fonts-noto-core and fonts-noto-cjk).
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

}  // namespace

FontLibrary::FontLibrary(Engine& engine) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) engine.log().Write(std::string("Font library: TTF_Init failed: ") + TTF_GetError());
  const std::string dir = kFontDir;
  // Index 2 of the CJK collections is the Simplified Chinese face, as on the desktop.
  const FontFile noto[2] = {{dir + "NotoSans-Regular.ttf", 0}, {dir + "NotoSans-Bold.ttf", 0}};
  const FontFile cjk[2] = {{dir + "NotoSansCJK-Regular.ttc", 2}, {dir + "NotoSansCJK-Bold.ttc", 2}};
  fonts_.push_back(Locate(engine, "Noto Sans", noto));
  fonts_.push_back(Locate(engine, "Noto Sans CJK SC", cjk));
}

FontLibrary::~FontLibrary() {
  fonts_.clear();  // faces close before the library they came from
  if (ttfReady_) TTF_Quit();
}

std::unique_ptr<Font> FontLibrary::Locate(Engine& engine, const char* family, const FontFile (&files)[2]) {
  FontFile faces[2];
  for (int b = 0; b < 2; ++b)
    if (ttfReady_ && Exists(files[b].path)) faces[b] = files[b];
  // A missing bold face draws bold text with the regular one.
  if (faces[0].path.empty()) faces[0] = faces[1];
  if (faces[0].path.empty())
    engine.log().Write(std::string("Font library: font not found: ") + family + " (not among the site's fonts)");
  return std::make_unique<Font>(family, std::move(faces[0]), std::move(faces[1]));
}

const Font* FontLibrary::Find(std::string_view family) const {
  for (auto& f : fonts_)
    if (f->family() == family) return f.get();
  return nullptr;
}

}  // namespace lull
