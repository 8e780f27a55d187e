// A UI element that shows a string in a font, measured with the real font. Lengths are canvas units;
// the font size is the em size in canvas units (drawn at fontSize × canvas scale pixels).
// Surface: text/SetText, font/SetFont (null: the library's main font), fontSize, fontStyle, alignment,
// wrapping, lineSpacing (each with a setter), preferredWidth, preferredHeight, Layout, pixelSize,
// shapeVersion; colour and version() come from Graphic (version also counts colour changes).
// A text longer than kMaxShownCharacters characters (code points; a malformed byte counts as one) is
// shown cut after that many with "…": what one text costs to lay out and draw stays bounded
// whatever a file holds. text() keeps the whole string; shownText() is what is laid out and drawn.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_anchor.h"
#include "platform/ui/text_layout.h"

namespace lull {

class Text : public Graphic {
  LULL_COMPONENT(Text)
 public:
  static constexpr int kMaxShownCharacters = 4096;
  // A screen reader's live region speaks this text as it changes while it shows (AccessiblePage).
  bool announce = false;
  // Read beside the canvas in a table or a list (AccessiblePage) where set: readIn is the table's
  // or the list's caption; a RowHeader begins a row of the table and an Item an entry of the list,
  // and a Part adds its words to the one partOf names (a row's value, an entry's second half).
  enum class Reading : unsigned char { None, RowHeader, Item, Part };
  Reading reading = Reading::None;
  const Text* readIn = nullptr;
  const Text* partOf = nullptr;

  const std::string& text() const { return text_; }
  // Copies only when the text differs (the storage is reused).
  void SetText(std::string_view s);
  // The text as laid out and drawn: text(), or its first kMaxShownCharacters characters and "…".
  const std::string& shownText() const { return cut_ ? shown_ : text_; }

  const Font* font() const { return font_; }
  // The font drawn with: the one set, else the font library's main font.
  const Font& resolvedFont() const;
  void SetFont(const Font* f);

  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  FontStyle fontStyle() const { return style_; }
  void SetFontStyle(FontStyle s);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a);
  // On: lines break at the rect's width. Off: lines run past it (only newlines break).
  bool wrapping() const { return wrapping_; }
  void SetWrapping(bool on);
  float lineSpacing() const { return lineSpacing_; }  // factor on the font's line height
  void SetLineSpacing(float f);

  // The width the text needs without breaking (its widest line), canvas units.
  float preferredWidth() const;
  // The height the text needs at the rect's current width (breaking when wrapping is on).
  float preferredHeight() const;
  // The lines for a wrap width in canvas units (<= 0: no breaking); cached until something changes.
  // The reference stays valid until the next call with a different width or a change of the text.
  const TextLayout& Layout(float wrapWidth) const;
  // The size the text is rasterised at: fontSize × the canvas scale factor, rounded, at least 1.
  int pixelSize() const;

  // Like version() but not bumped by colour changes: a renderer that tints white glyphs caches by it.
  uint32_t shapeVersion() const { return shapeVersion_; }

  void Inspect(Inspector& in) override;

 private:
  void Changed() {
    ++shapeVersion_;
    Touch();
  }

  std::string text_;
  std::string shown_;  // the cut text, when cut_
  bool cut_ = false;
  const Font* font_ = nullptr;
  int fontSize_ = 14;
  FontStyle style_ = FontStyle::Normal;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool wrapping_ = true;
  float lineSpacing_ = 1;
  uint32_t shapeVersion_ = 1;

  struct Cache {
    uint32_t version = 0;
    int pixelSize = 0;
    float wrapWidth = 0;
    TextLayout layout;
  };
  mutable Cache unwrapped_, wrapped_;
};

}  // namespace lull
