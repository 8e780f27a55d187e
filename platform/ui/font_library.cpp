/*
 * Loads four fonts at construction and keeps them in a vector that main(), alternate() and
 * ForLanguage() index by position, so the push order must not change. A face that is not found is
 * logged but still gets its entry, so those accessors have a Font to return. Each Font keeps a
 * pointer to the engine's FontSource, which must outlive the library.
 */
#include "platform/ui/font_library.h"

#include <SDL_ttf.h>

#include <string>

#include "platform/scene/engine.h"

namespace lull {

FontLibrary::FontLibrary(Engine& engine) {
  // SDL2_ttf counts its initialisations; each library holds one and returns it at destruction.
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) engine.log().Write(std::string("Font library: TTF_Init failed: ") + TTF_GetError());
  fonts_.push_back(Locate(engine, {"Noto Sans", "", "Noto Sans"}));
  fonts_.push_back(Locate(engine, {"Noto Sans CJK", "zh-cn", "Noto Sans CJK SC"}));
  fonts_.push_back(Locate(engine, {"Noto Sans CJK", "ja", "Noto Sans CJK JP"}));
  fonts_.push_back(Locate(engine, {"Noto Sans CJK", "zh-tw", "Noto Sans CJK TC"}));
}

FontLibrary::~FontLibrary() {
  fonts_.clear();  // faces close before the library they came from
  if (ttfReady_) TTF_Quit();
}

std::unique_ptr<Font> FontLibrary::Locate(Engine& engine, const FontRequest& request) {
  FontSource& source = engine.fonts();
  FontFaces faces = ttfReady_ ? source.Find(request) : FontFaces{};
  if (faces.regular.path.empty()) {
    engine.log().Write(std::string("Font library: font not found: ") + request.name + " (" +
                       std::string(source.missingHint()) + ")");
  }
  return std::make_unique<Font>(request.name, std::move(faces.regular), std::move(faces.bold), request.language,
                                &source);
}

const Font* FontLibrary::Find(std::string_view family) const {
  // Three entries share the family "Noto Sans CJK"; the first, Simplified Chinese, is returned for
  // it.
  for (auto& f : fonts_)
    if (f->family() == family) return f.get();
  return nullptr;
}

}  // namespace lull
