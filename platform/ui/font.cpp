#include "platform/ui/font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <limits>

#include "platform/text/utf8.h"
#include "platform/services/font_source.h"

namespace lull {
namespace {

// One code point at `i`; an ill-formed byte counts as one replacement character.
char32_t Decode(std::string_view s, int i, int& len) {
  const utf8::CodePoint cp = utf8::Decode(s, static_cast<size_t>(i));
  len = static_cast<int>(cp.length);
  return cp.value;
}

// Scripts written without spaces: a line may break before or after any of their characters.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

// Closing punctuation and marks that must not start a line.
bool NoBreakBefore(char32_t c) {
  static constexpr char32_t kList[] = {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF01, 0xFF1F, 0xFF1A, 0xFF1B, 0xFF09, 0x300D,
                                       0x300F, 0x3011, 0x3009, 0x300B, 0x30FC, 0x2026, 0x3005, 0x30FD, 0x309D, '!',
                                       '?',    '.',    ',',    ':',    ';',    ')',    ']',    '}'};
  return std::find(std::begin(kList), std::end(kList), c) != std::end(kList);
}

// Testing single bytes works on UTF-8 because every byte of a multi-byte character is 0x80 or
// above. Newlines are absent since Layout has already split on them.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Characters that draw nothing of their own (white space, controls, joiners and other invisible
// format characters): they stay in the face of the run around them instead of splitting it.
bool DrawsNothing(char32_t c) {
  return c <= 0x20 || c == 0x7F || (c >= 0x80 && c <= 0xA0) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202F) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFE00 && c <= 0xFE0F);
}

int TrimEnd(std::string_view s, int begin, int end) {
  while (end > begin && IsSpace(s[static_cast<size_t>(end - 1)])) --end;
  return end;
}

}  // namespace

Font::Font(std::string family, FontFile regular, FontFile bold, std::string language, const FontSource* fallbacks)
    : family_(std::move(family)),
      regular_(std::move(regular)),
      bold_(std::move(bold)),
      language_(std::move(language)),
      source_(fallbacks) {
  scratch_.reserve(256);
}

Font::~Font() {
  // Faces must be closed while SDL2_ttf is still initialised, so a Font has to be destroyed before
  // the final TTF_Quit; FontLibrary clears its fonts first for that reason.
  for (auto& s : open_)
    if (s.font) TTF_CloseFont(s.font);
}

TTF_Font* Font::Handle(FontStyle style, int pixelSize) const { return FaceHandle(0, style, pixelSize); }

TTF_Font* Font::FaceHandle(int face, FontStyle style, int pixelSize) const {
  pixelSize = std::max(1, pixelSize);
  for (auto& s : open_)
    if (s.face == face && s.style == style && s.pixelSize == pixelSize) return s.font;
  TTF_Font* f = nullptr;
  if (available()) {
    // A fallback face has no bold of its own here: bold is synthesised, as for a missing bold face.
    const bool own = face == 0;
    const FontFile& file = own ? this->file(style) : fallbacks_[static_cast<size_t>(face - 1)];
    f = OpenFace(file, pixelSize);
    if (f) {
      // Light hinting keeps advances close to the outline's, so widths scale evenly with size.
      TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
      if (style == FontStyle::Bold && (!own || bold_.path.empty())) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    }
  }
  // A face that failed to open is remembered as missing, so it is not retried every call.
  open_.push_back({face, style, pixelSize, f});
  return f;
}

_TTF_Font* Font::OpenFace(const FontFile& file, int pixelSize) const {
#ifdef __EMSCRIPTEN__
  // The browser's files are in memory already; a mapping there would be a copy of the whole file.
  return TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
#else
  // Every size of a face reads the same file: it is mapped once, and the glyphs a frame lays out
  // are read from memory instead of through a seek and a read each.
  auto it = std::find_if(maps_.begin(), maps_.end(), [&](const Mapped& m) { return m.path == file.path; });
  if (it == maps_.end()) {
    maps_.push_back({file.path, MappedFile::Open(file.path)});
    it = maps_.end() - 1;
  }
  if (!it->file.ok() || it->file.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
    return TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
  SDL_RWops* rw = SDL_RWFromConstMem(it->file.data(), static_cast<int>(it->file.size()));
  return rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, file.index) : nullptr;
#endif
}

bool Font::HasGlyph(char32_t cp) const {
  TTF_Font* f = Handle(FontStyle::Normal, 32);
  return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) != 0;
}

bool Font::Shows(char32_t cp) const {
  TTF_Font* f = FaceHandle(FaceIndex(cp), FontStyle::Normal, 32);
  return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) != 0;
}

TTF_Font* Font::FaceFor(char32_t cp, FontStyle style, int pixelSize) const {
  return FaceHandle(FaceIndex(cp), style, pixelSize);
}

int Font::FaceIndex(char32_t cp) const {
  if (DrawsNothing(cp) || !available()) return 0;
  auto it = std::lower_bound(coverage_.begin(), coverage_.end(), cp,
                             [](const Coverage& c, char32_t v) { return c.codePoint < v; });
  if (it != coverage_.end() && it->codePoint == cp) return it->face;
  int face = 0;
  if (!HasGlyph(cp)) {
    // A fallback already in use first (a text's symbols tend to come from one face), then the source's.
    for (size_t k = 0; k < fallbacks_.size() && face == 0; ++k) {
      TTF_Font* f = FaceHandle(static_cast<int>(k + 1), FontStyle::Normal, 32);
      if (f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp))) face = static_cast<int>(k + 1);
    }
    if (face == 0) face = FindFallback(cp);
  }
  coverage_.insert(it, {cp, face});
  return face;
}

void Font::Runs(std::string_view s, FontStyle style, int pixelSize, std::vector<FontRun>& out) const {
  out.clear();
  const int n = static_cast<int>(s.size());
  int runFace = -1, runBegin = 0;
  for (int i = 0; i < n;) {
    int len = 1;
    char32_t c = Decode(s, i, len);
    if (!DrawsNothing(c)) {
      int face = FaceIndex(c);
      if (runFace < 0) {
        runFace = face;  // leading white space joins the first run
      } else if (face != runFace) {
        out.push_back({FaceHandle(runFace, style, pixelSize), runBegin, i});
        runFace = face;
        runBegin = i;
      }
    }
    i += len;
  }
  if (n > 0) out.push_back({FaceHandle(std::max(0, runFace), style, pixelSize), runBegin, n});
}

int Font::PixelWidth(FontStyle style, int pixelSize, std::string_view utf8) const {
  if (utf8.empty()) return 0;
  // One face for the whole run in the usual case; a change of face starts a new measured piece.
  const int n = static_cast<int>(utf8.size());
  int total = 0, runFace = -1, runBegin = 0;
  auto measure = [&](int face, int b, int e) {
    TTF_Font* f = FaceHandle(face, style, pixelSize);
    if (!f) return;
    scratch_.assign(utf8.substr(static_cast<size_t>(b), static_cast<size_t>(e - b)));
    measureWork_ += e - b;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, scratch_.c_str(), &w, &h) == 0) total += w;
  };
  for (int i = 0; i < n;) {
    int len = 1;
    char32_t c = Decode(utf8, i, len);
    if (!DrawsNothing(c)) {
      int face = FaceIndex(c);
      if (runFace < 0) {
        runFace = face;
      } else if (face != runFace) {
        measure(runFace, runBegin, i);
        runFace = face;
        runBegin = i;
      }
    }
    i += len;
  }
  measure(std::max(0, runFace), runBegin, n);
  return total;
}

float Font::MeasureWidth(std::string_view utf8, int fontSize, int pixelSize, FontStyle style) const {
  pixelSize = std::max(1, pixelSize);
  if (!Handle(style, pixelSize)) return 0;
  return static_cast<float>(PixelWidth(style, pixelSize, utf8)) * static_cast<float>(fontSize) /
         static_cast<float>(pixelSize);
}

void Font::Layout(std::string_view text, int fontSize, int pixelSize, FontStyle style, float lineSpacing,
                  float wrapWidth, TextLayout& out) const {
  out.Clear();
  pixelSize = std::max(1, pixelSize);
  TTF_Font* f = Handle(style, pixelSize);
  const float k = static_cast<float>(fontSize) / static_cast<float>(pixelSize);  // units per pixel
  if (!f) {
    out.lineHeight = out.lineAdvance = out.ascent = 0;
    return;
  }
  out.lineHeight = static_cast<float>(TTF_FontLineSkip(f)) * k;
  out.ascent = static_cast<float>(TTF_FontAscent(f)) * k;
  out.lineAdvance = out.lineHeight * lineSpacing;
  if (text.empty()) return;
  const float wrapPx = wrapWidth > 0 ? wrapWidth / k : std::numeric_limits<float>::infinity();
  const int n = static_cast<int>(text.size());
  int start = 0;
  while (true) {
    int nl = start;
    while (nl < n && text[static_cast<size_t>(nl)] != '\n') ++nl;
    LayoutParagraph(style, pixelSize, text, start, nl, wrapPx, k, out);
    if (nl >= n) break;
    start = nl + 1;
  }
  for (auto& l : out.lines) out.width = std::max(out.width, l.width);
  out.height = out.lineHeight + static_cast<float>(out.lines.size() - 1) * out.lineAdvance;
}

int Font::Advance(FontStyle style, int pixelSize, char32_t prev, int prevFace, char32_t c, int& face) const {
  // As when measuring a run, white space and controls take the face of the characters before them.
  face = DrawsNothing(c) && prevFace >= 0 ? prevFace : FaceIndex(c);
  ++measureWork_;
  TTF_Font* f = FaceHandle(face, style, pixelSize);
  if (!f) return 0;
  int advance = 0;
  if (TTF_GlyphMetrics32(f, static_cast<Uint32>(c), nullptr, nullptr, nullptr, nullptr, &advance) != 0) advance = 0;
  if (prevFace == face && prev != 0)
    advance += TTF_GetFontKerningSizeGlyphs32(f, static_cast<Uint32>(prev), static_cast<Uint32>(c));
  return advance;
}

void Font::LayoutParagraph(FontStyle style, int pixelSize, std::string_view s, int begin, int end, float wrapPx,
                           float k, TextLayout& out) const {
  auto width = [&](int b, int e) {
    return PixelWidth(style, pixelSize, s.substr(static_cast<size_t>(b), static_cast<size_t>(e - b)));
  };
  auto emit = [&](int b, int e, int px) { out.lines.push_back({b, e - b, static_cast<float>(px) * k}); };
  if (begin == end) {  // an empty paragraph still takes a line
    emit(begin, begin, 0);
    return;
  }
  if (!(wrapPx < std::numeric_limits<float>::infinity())) {
    const int trimmed = TrimEnd(s, begin, end);
    emit(begin, trimmed, width(begin, trimmed));
    return;
  }
  // The last of `ends` whose estimate is no wider than `limit`, or -1.
  auto lastFit = [](const std::vector<LineEnd>& ends, float limit, bool low) {
    int j = static_cast<int>(ends.size()) - 1;
    while (j >= 0 &&
           static_cast<float>(low ? ends[static_cast<size_t>(j)].low : ends[static_cast<size_t>(j)].px) > limit)
      --j;
    return j;
  };
  int lineStart = begin;
  while (lineStart < end) {
    // Walk the line once, adding advances and noting where it may end, until even the narrowest the
    // ink could be passes the width. Advances come rounded per glyph (kerning too), so the true
    // width is within two pixels a glyph of their sum.
    breakEnds_.clear();
    charEnds_.clear();
    int px = 0, inkPx = 0, inkLow = 0, glyphs = 0, prevFace = -1;
    char32_t prev = 0;
    bool prevSpace = false;
    int i = lineStart;
    while (i < end) {
      const bool space = IsSpace(s[static_cast<size_t>(i)]);
      int len = 1;
      const char32_t c = Decode(s, i, len);
      if (prevFace >= 0 && !space && (prevSpace || ((IsCjk(prev) || IsCjk(c)) && !NoBreakBefore(c))))
        breakEnds_.push_back({i, inkPx, inkLow});
      int face = 0;
      px += Advance(style, pixelSize, prev, prevFace, c, face);
      ++glyphs;
      if (!space) {
        const int low = px - 2 * glyphs;
        if (static_cast<float>(low) > wrapPx && !charEnds_.empty()) break;
        inkPx = px;
        inkLow = low;
        charEnds_.push_back({i + len, inkPx, inkLow});
      }
      prev = c;
      prevFace = face;
      prevSpace = space;
      i += len;
    }
    if (i >= end) breakEnds_.push_back({end, inkPx, inkLow});

    // The last end whose measured line fits, searched between the one the estimate picks and the
    // last one not ruled out; -1 when none fits.
    int lineEnd = 0, trimmed = 0, exact = 0;
    auto search = [&](const std::vector<LineEnd>& ends) {
      int good = -1, bad = lastFit(ends, wrapPx, true) + 1;
      int goodPx = 0;
      auto probe = [&](int j) {
        const int t = TrimEnd(s, lineStart, ends[static_cast<size_t>(j)].pos);
        const int w = width(lineStart, t);
        if (static_cast<float>(w) <= wrapPx) {
          good = j;
          goodPx = w;
        } else {
          bad = j;
        }
      };
      const int guess = lastFit(ends, wrapPx, false);
      if (guess >= 0 && guess < bad) probe(guess);
      while (bad - good > 1) probe(good + (bad - good) / 2);
      if (good >= 0) {
        lineEnd = ends[static_cast<size_t>(good)].pos;
        trimmed = TrimEnd(s, lineStart, lineEnd);
        exact = goodPx;
      }
      return good >= 0;
    };
    // Break at the last break that fits; with none, the word is too wide and breaks between
    // characters (at least one per line).
    if (!search(breakEnds_) && !search(charEnds_)) {
      lineEnd = charEnds_.empty() ? end : charEnds_.front().pos;
      trimmed = TrimEnd(s, lineStart, lineEnd);
      exact = width(lineStart, trimmed);
    }
    emit(lineStart, trimmed, exact);
    lineStart = lineEnd;
    while (lineStart < end && IsSpace(s[static_cast<size_t>(lineStart)])) ++lineStart;
  }
}

}  // namespace lull
