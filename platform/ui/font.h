// A font family found on the system (regular and bold faces), measured and rasterised with SDL2_ttf.
// Surface: family, available, Layout (line breaking and sizes in canvas units), MeasureWidth,
// HasGlyph, Handle (an open face at a pixel size, for the renderer). Made by FontLibrary.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/text_layout.h"

struct _TTF_Font;  // SDL2_ttf's font handle (TTF_Font)

namespace lull {

enum class FontStyle { Normal, Bold };

// A face inside a font file (a .ttc collection holds several; `index` picks one).
struct FontFile {
  std::string path;
  long index = 0;
};

class Font {
 public:
  Font(std::string family, FontFile regular, FontFile bold);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& family() const { return family_; }
  // The regular face was found; a missing bold face is synthesised from the regular one.
  bool available() const { return !regular_.path.empty(); }
  const FontFile& file(FontStyle s) const { return s == FontStyle::Bold && !bold_.path.empty() ? bold_ : regular_; }

  // Breaks `utf8` into lines no wider than wrapWidth (canvas units; <= 0: only at newlines) for a
  // font size of `fontSize` units drawn at `pixelSize` pixels. Measuring at the drawn pixel size keeps
  // the breaks and widths identical to what the renderer rasterises. Words break at spaces; CJK text
  // between characters; a word wider than the line breaks between characters.
  void Layout(std::string_view utf8, int fontSize, int pixelSize, FontStyle style, float lineSpacing,
              float wrapWidth, TextLayout& out) const;
  // Width of one line of text in canvas units (no breaking).
  float MeasureWidth(std::string_view utf8, int fontSize, int pixelSize, FontStyle style) const;
  bool HasGlyph(char32_t codePoint) const;

  // An open face at `pixelSize` pixels per em, owned by this font; null when the font is missing.
  // Opened on first use and kept, so the renderer can rasterise with the same face that measured.
  _TTF_Font* Handle(FontStyle style, int pixelSize) const;

 private:
  int PixelWidth(_TTF_Font* f, std::string_view utf8) const;
  void LayoutParagraph(_TTF_Font* f, std::string_view text, int begin, int end, float wrapPx, float unitsPerPixel,
                       TextLayout& out) const;

  std::string family_;
  FontFile regular_, bold_;
  struct Sized {
    FontStyle style;
    int pixelSize;
    _TTF_Font* font;
  };
  mutable std::vector<Sized> open_;
  mutable std::string scratch_;  // NUL-terminated copy of a measured run
};

}  // namespace lull
