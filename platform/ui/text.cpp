/*
 * Holds a string with its type settings and measures it on demand. A setter returns early when
 * nothing differs and otherwise calls Changed, which bumps shapeVersion_. Layout compares that
 * number, the pixel size and the wrap width with a cached entry and shapes the text again only on
 * a mismatch; the preferred sizes are read off its result.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font_library.h"
#include "platform/ui/rect_transform.h"
#include "platform/text/utf8.h"

namespace lull {
namespace {

// Bytes of the first `count` characters of `s` (all of it when it has no more): a well-formed
// sequence is one character, an ill-formed byte is one on its own.
size_t PrefixOfCharacters(std::string_view s, int count) {
  size_t i = 0;
  for (int c = 0; c < count && i < s.size(); ++c) i += utf8::Decode(s, i).length;
  return i;
}

}  // namespace

void Text::SetText(std::string_view s) {
  if (s == text_) return;
  text_.assign(s);
  const size_t keep = PrefixOfCharacters(text_, kMaxShownCharacters);
  // A text of exactly kMaxShownCharacters characters stays whole; one more and the last is
  // replaced by the ellipsis.
  cut_ = keep < text_.size();
  if (cut_) {
    shown_.assign(text_, 0, keep);
    shown_.append("\u2026");
  } else {
    shown_.clear();
  }
  Changed();
}

const Font& Text::resolvedFont() const { return font_ ? *font_ : engine().System<FontLibrary>().main(); }

void Text::SetFont(const Font* f) {
  if (f == font_) return;
  font_ = f;
  Changed();
}

void Text::SetFontSize(int size) {
  size = std::max(0, size);
  if (size == fontSize_) return;
  fontSize_ = size;
  Changed();
}

void Text::SetFontStyle(FontStyle s) {
  if (s == style_) return;
  style_ = s;
  Changed();
}

void Text::SetAlignment(TextAnchor a) {
  if (a == alignment_) return;
  alignment_ = a;
  Changed();
}

void Text::SetWrapping(bool on) {
  if (on == wrapping_) return;
  wrapping_ = on;
  Changed();
}

void Text::SetLineSpacing(float f) {
  if (f == lineSpacing_) return;
  lineSpacing_ = f;
  Changed();
}

int Text::pixelSize() const {
  const Canvas* c = canvas();
  float scale = c ? c->scaleFactor() : 1.f;
  // Halves round away from zero: size 15 at scale 1.5 is 22.5 and gives 23.
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize_) * scale)));
}

const TextLayout& Text::Layout(float wrapWidth) const {
  if (wrapWidth < 0) wrapWidth = 0;
  // Two entries, so that asking for the unbroken width and the wrapped height by turns evicts
  // neither. Versions start at 0 here and at 1 in the text, so the first call is a miss. A new
  // canvas scale bumps no version and is noticed through px.
  Cache& c = wrapWidth > 0 ? wrapped_ : unwrapped_;
  int px = pixelSize();
  if (c.version != shapeVersion_ || c.pixelSize != px || c.wrapWidth != wrapWidth) {
    resolvedFont().Layout(shownText(), fontSize_, px, style_, lineSpacing_, wrapWidth, c.layout);
    c.version = shapeVersion_;
    c.pixelSize = px;
    c.wrapWidth = wrapWidth;
  }
  return c.layout;
}

float Text::preferredWidth() const { return Layout(0).width; }

float Text::preferredHeight() const {
  // A rect without width (not laid out yet) measures the text unbroken.
  float w = 0;
  if (wrapping_)
    if (const RectTransform* rt = rectTransform()) w = std::max(0.f, rt->rect().width);
  return Layout(w).height;
}

void Text::Inspect(Inspector& in) {
  // Edited as a copy, so that a write passes through SetText and gets the cut and the version
  // bump.
  std::string t = text_;
  in.Field("text", t);
  if (in.mode() == Inspector::Mode::Write) SetText(t);
  Graphic::Inspect(in);
  int size = fontSize_;
  in.Field("fontSize", size);
  if (in.mode() == Inspector::Mode::Write) SetFontSize(size);
  in.Property("preferredWidth", preferredWidth());
}

}  // namespace lull
