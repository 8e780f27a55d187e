// The lines a text breaks into for one font, size and wrap width, measured with the real font.
// Plain data: the renderer draws each line's bytes and places it by the text's alignment.
// Lengths are canvas units (the font size's units); line ranges are byte offsets into the text.
#pragma once

#include <vector>

namespace lull {

struct TextLine {
  int begin = 0;    // first byte of the line in the text
  int length = 0;   // bytes, trailing spaces excluded
  float width = 0;  // canvas units
};

struct TextLayout {
  std::vector<TextLine> lines;
  float width = 0;        // the widest line
  float height = 0;       // first line's height plus (lines - 1) line advances; 0 without lines
  float lineHeight = 0;   // the font's line height at this size
  float lineAdvance = 0;  // baseline to baseline: lineHeight × line spacing
  float ascent = 0;       // top of a line to its baseline

  void Clear() {
    lines.clear();
    width = height = 0;
  }
};

}  // namespace lull
