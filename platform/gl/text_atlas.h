// Rasterised text kept on the GPU: every line of a text element is drawn once with SDL2_ttf
// (white, blended; a line whose characters come from several faces is drawn run by run on one
// baseline) and its coverage stored in one shared single-channel atlas texture, so all the
// text of a frame draws in the same batch as the UI's shapes. An entry stays until its text, font,
// size or style changes (the element's shapeVersion, checked against the text itself so a new
// element at a recycled address never shows an old one's picture); colour is applied when drawn.
// A changed text reuses its old place when the new lines fit there. When the atlas fills up it
// grows (its height doubles, up to kSize) or, at its full size, is emptied, and the texts in use are
// drawn again (a frame with uploads, then steady again). Starting small keeps the texture, which
// the driver allocates and clears whole, at a quarter of its full size while few texts show.
//
// Per frame: BeginFrame, Prepare for every text to draw (it may empty the atlas and say so through
// wasReset(): quads built before that are stale, so prepare everything again after BeginAttempt,
// until an attempt makes no reset), then EndFrame.
//
// Public surface: TextAtlas (kSize, kStartHeight, kMaxAttempts, Create, BeginFrame, BeginAttempt,
// Prepare, EndFrame, wasReset, texture, height, entryCount), TextAtlas::Line, TextAtlas::Entry.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/render_stats.h"
#include "platform/gl/gl_handle.h"
#include "platform/ui/font.h"
#include "platform/ui/text_layout.h"

namespace lull {

class Log;

class TextAtlas {
 public:
  static constexpr int kSize = 2048;             // pixels across, and the most it grows to in height
  static constexpr int kStartHeight = 512;       // rows at the start: the first frames' texts fit
  static constexpr int kEvictAfterFrames = 600;  // an entry not drawn for this long is dropped

  struct Line {
    // The picture: x, y of its bottom-left pixel in the atlas (rows bottom-up), width 0 for an
    // empty line.
    int x = 0, y = 0, width = 0, height = 0;
    int slotY = 0, slotWidth = 0, slotHeight = 0;  // the place reserved for it (room to grow)
    int begin = 0, length = 0;                     // the line's bytes in the text: a new wrap width moves them
  };
  struct Entry {
    const void* owner = nullptr;  // the text element (or overlay label) this picture is of
    uint32_t shapeVersion = 0;
    const Font* font = nullptr;
    FontStyle style = FontStyle::Normal;
    int pixelSize = 0;
    std::string text;
    std::vector<Line> lines;
    int lastUsed = 0;
    int generation = -1;  // atlas generation the lines are valid in
  };

  void Create(Log& log, RenderStats& stats);
  void BeginFrame(int frame);
  // A new pass over the frame's texts after wasReset(): the reset is forgotten, not the frame's.
  void BeginAttempt() { reset_ = false; }
  // Passes a frame needs at most: one per doubling of the height, one after the emptying, one more.
  static constexpr int kMaxAttempts = 4;
  // The picture of `text` broken into `lines` (byte ranges of `text`), rasterised now when new or
  // changed. Null when the font cannot be opened or the lines do not fit even in an empty atlas.
  const Entry* Prepare(const void* owner, uint32_t shapeVersion, const Font& font, FontStyle style, int pixelSize,
                       std::string_view text, std::span<const TextLine> lines);
  // Drops entries unused for kEvictAfterFrames.
  void EndFrame();
  // The atlas was emptied during this frame's preparations.
  bool wasReset() const { return reset_; }

  GLuint texture() const { return texture_.get(); }
  int height() const { return height_; }
  int entryCount() const { return static_cast<int>(entries_.size()); }

 private:
  struct Shelf {
    int y, height, x;
  };
  bool Rasterise(Entry& e, std::span<const TextLine> lines);
  bool Allocate(int w, int h, Line& out);
  void Reset();
  void AllocateTexture();

  Log* log_ = nullptr;
  RenderStats* stats_ = nullptr;
  GlTexture texture_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<Shelf> shelves_;
  int nextShelfY_ = 0;
  int height_ = kStartHeight;
  int generation_ = 0;
  int frame_ = 0;
  bool reset_ = false;
  bool resetThisFrame_ = false;
  bool warnedFull_ = false;
  std::string scratch_;
  std::string piece_;
  std::vector<FontRun> runs_;
  std::vector<uint8_t> pixels_;
};

}  // namespace lull
