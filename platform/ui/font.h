// A font family (regular and bold faces), measured and rasterised with SDL2_ttf. A character its
// own faces lack is drawn, glyph by glyph, with the first fallback face of its FontSource (the
// system's, on the desktop) that has it, so no text shows a missing-glyph box while some installed
// face can draw the character.
// Surface: family, language, available, Layout (line breaking and sizes in canvas units),
// MeasureWidth, HasGlyph, Shows, Handle (an open face at a pixel size, for the renderer), Runs (a
// text split into runs of one face each, for the renderer). Made by FontLibrary.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/font_source.h"
#include "platform/services/mapped_file.h"
#include "platform/ui/text_layout.h"

struct _TTF_Font;  // SDL2_ttf's font handle (TTF_Font)

namespace lull {

enum class FontStyle { Normal, Bold };

// Bytes [begin, end) of a text drawn with one face.
struct FontRun {
  _TTF_Font* face = nullptr;
  int begin = 0;
  int end = 0;
};

class Font {
 public:
  // `language` is the language tag ("ja", "zh-tw"; empty: the system's) whose fallback faces fill
  // in missing characters; `fallbacks` (not owned; null: no fallback) must outlive the font.
  Font(std::string family, FontFile regular, FontFile bold, std::string language = {},
       const FontSource* fallbacks = nullptr);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& family() const { return family_; }
  const std::string& language() const { return language_; }
  // The regular face was found; a missing bold face is synthesised from the regular one.
  bool available() const { return !regular_.path.empty(); }
  const FontFile& file(FontStyle s) const { return s == FontStyle::Bold && !bold_.path.empty() ? bold_ : regular_; }

  // Breaks `utf8` into lines no wider than wrapWidth (canvas units; <= 0: only at newlines) for a
  // font size of `fontSize` units drawn at `pixelSize` pixels. Measuring at the drawn pixel size keeps
  // the breaks and widths identical to what the renderer rasterises. Words break at spaces; CJK text
  // between characters; a word wider than the line breaks between characters.
  // Linear in the text: each character's advance is looked up once to find the few places a line
  // can end, and the line is then measured whole at a handful of them (a binary search between
  // what the rounded advances promise and what they rule out).
  void Layout(std::string_view utf8, int fontSize, int pixelSize, FontStyle style, float lineSpacing, float wrapWidth,
              TextLayout& out) const;
  // Width of one line of text in canvas units (no breaking).
  float MeasureWidth(std::string_view utf8, int fontSize, int pixelSize, FontStyle style) const;
  // The font's own regular face has the character.
  bool HasGlyph(char32_t codePoint) const;
  // Some face the text is drawn with, its own or a fallback, has the character.
  bool Shows(char32_t codePoint) const;
  // The face `codePoint` is drawn with at `pixelSize` (the font's own one when no face has it).
  _TTF_Font* FaceFor(char32_t codePoint, FontStyle style, int pixelSize) const;
  // Splits `utf8` into runs of consecutive characters drawn with the same face (`out` is replaced).
  // White space and control characters join the run they are in.
  void Runs(std::string_view utf8, FontStyle style, int pixelSize, std::vector<FontRun>& out) const;

  // Bytes and glyphs handed to the face's measuring so far (a running count, never reset): what
  // laying a text out costs, independent of the machine.
  long long measureWork() const { return measureWork_; }

  // An open face at `pixelSize` pixels per em, owned by this font; null when the font is missing.
  // Opened on first use and kept, so the renderer can rasterise with the same face that measured.
  _TTF_Font* Handle(FontStyle style, int pixelSize) const;

 private:
  // Faces: 0 is the font's own, k > 0 is fallbacks_[k - 1].
  _TTF_Font* FaceHandle(int face, FontStyle style, int pixelSize) const;
  int FaceIndex(char32_t codePoint) const;
  int FindFallback(char32_t codePoint) const;
  int PixelWidth(FontStyle style, int pixelSize, std::string_view utf8) const;
  _TTF_Font* OpenFace(const FontFile& file, int pixelSize) const;
  // The advance of one character in pixels, with the kerning after `prev` when both share a face.
  int Advance(FontStyle style, int pixelSize, char32_t prev, int prevFace, char32_t c, int& face) const;
  void LayoutParagraph(FontStyle style, int pixelSize, std::string_view text, int begin, int end, float wrapPx,
                       float unitsPerPixel, TextLayout& out) const;

  std::string family_;
  FontFile regular_, bold_;
  std::string language_;
  const FontSource* source_ = nullptr;
  struct Sized {
    int face;
    FontStyle style;
    int pixelSize;
    _TTF_Font* font;
  };
  mutable std::vector<Sized> open_;
  // The files the faces are opened from, mapped once each and shared by every size (desktop).
  struct Mapped {
    std::string path;
    MappedFile file;
  };
  mutable std::vector<Mapped> maps_;
  mutable std::vector<FontFile> fallbacks_;
  // Which face draws a character, sorted by code point; filled as characters are first seen, so a
  // steady frame only reads it.
  struct Coverage {
    char32_t codePoint;
    int face;
  };
  mutable std::vector<Coverage> coverage_;
  mutable std::string scratch_;  // NUL-terminated copy of a measured run
  // Where the line being broken may end, with its estimated width there (reused between lines).
  struct LineEnd {
    int pos;  // the line's end (a break: after its spaces)
    int px;   // estimated width of the line up to pos, trailing spaces excluded
    int low;  // a width the line up to pos is surely not narrower than
  };
  mutable std::vector<LineEnd> breakEnds_, charEnds_;
  mutable long long measureWork_ = 0;
};

}  // namespace lull
