// The desktop's fonts: the system's, found through fontconfig, which also names the installed
// faces that fill in the characters a font lacks. Where fontconfig finds no face of the family
// asked for, Debian's Noto files are taken where its packages put them (FontFolder::Debian).
// fontconfig reads its configuration and cache when the first font is looked for, so a program
// can make the fonts on a worker while it opens its window.
//
// Public surface: FontconfigFonts (Find, ForEachFallback, missingHint).
#pragma once

#include <memory>

#include "platform/services/font_folder.h"
#include "platform/services/font_source.h"

namespace lull {

class FontconfigFonts : public FontSource {
 public:
  FontconfigFonts();
  ~FontconfigFonts() override;
  FontconfigFonts(const FontconfigFonts&) = delete;
  FontconfigFonts& operator=(const FontconfigFonts&) = delete;

  // fontconfig's match of the family in the request's language, only when it matched the family
  // the request names (it always answers with some font, which may be any other one); else the
  // Debian file of that face.
  FontFaces Find(const FontRequest& request) override;
  // fontconfig's fallback list for the family in the language, narrowed to faces that have the
  // character.
  void ForEachFallback(std::string_view family, std::string_view language, char32_t codePoint,
                       const std::function<bool(const FontFile&)>& take) const override;
  std::string_view missingHint() const override { return debian_->missingHint(); }

 private:
  void* config_ = nullptr;  // FcConfig*, owned; loaded by the first Find
  bool loaded_ = false;
  std::unique_ptr<FontFolder> debian_;
};

}  // namespace lull
