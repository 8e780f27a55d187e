#include "platform/gl/text_atlas.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "platform/services/log.h"

namespace lull {

namespace {
constexpr int kPad = 1;         // empty pixels around every line, so bilinear reads stay inside
constexpr int kWidthStep = 32;  // slots are this much wider than the line, rounded, for reuse
bool SameBreaks(const TextAtlas::Entry& e, std::span<const TextLine> lines) {
  if (e.lines.size() != lines.size()) return false;
  for (size_t i = 0; i < lines.size(); ++i)
    if (e.lines[i].begin != lines[i].begin || e.lines[i].length != lines[i].length) return false;
  return true;
}

// One line of text as a white picture with coverage in alpha, drawn run by run with the face each
// run's characters come from, every run on the font's own baseline. Null when nothing can be drawn.
SDL_Surface* RenderLine(const Font& font, FontStyle style, int pixelSize, const std::string& utf8,
                        std::vector<FontRun>& runs, std::string& piece) {
  const SDL_Color white{255, 255, 255, 255};
  TTF_Font* own = font.Handle(style, pixelSize);
  if (!own) return nullptr;
  font.Runs(utf8, style, pixelSize, runs);
  if (runs.size() <= 1) return TTF_RenderUTF8_Blended(own, utf8.c_str(), white);
  std::vector<SDL_Surface*> pictures;
  pictures.reserve(runs.size());
  int width = 0;
  for (const FontRun& r : runs) {
    piece.assign(utf8, static_cast<size_t>(r.begin), static_cast<size_t>(r.end - r.begin));
    SDL_Surface* p = r.face ? TTF_RenderUTF8_Blended(r.face, piece.c_str(), white) : nullptr;
    pictures.push_back(p);
    if (p) width += p->w;
  }
  SDL_Surface* line =
      width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, TTF_FontHeight(own), 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  if (line) SDL_FillRect(line, nullptr, 0);
  int x = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    SDL_Surface* p = pictures[i];
    if (!p) continue;
    if (line) {
      // Runs sit side by side and never overlap: copying (not blending) keeps their coverage exact.
      SDL_SetSurfaceBlendMode(p, SDL_BLENDMODE_NONE);
      SDL_Rect at{x, TTF_FontAscent(own) - TTF_FontAscent(runs[i].face), p->w, p->h};
      SDL_BlitSurface(p, nullptr, line, &at);
    }
    x += p->w;
    SDL_FreeSurface(p);
  }
  return line;
}

}  // namespace

void TextAtlas::Create(Log& log, RenderStats& stats) {
  log_ = &log;
  stats_ = &stats;
  texture_ = MakeGlTexture();
  AllocateTexture();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  Reset();
}

void TextAtlas::AllocateTexture() {
  glBindTexture(GL_TEXTURE_2D, texture_.get());
  // No initial contents: every slot is written whole, its padding included, when it is handed out,
  // and nothing outside a slot is ever sampled (so no zeroed copy of the atlas is made here).
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, height_, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
}

void TextAtlas::BeginFrame(int frame) {
  frame_ = frame;
  reset_ = false;
  resetThisFrame_ = false;
}

void TextAtlas::Reset() {
  shelves_.clear();
  nextShelfY_ = 0;
  ++generation_;
}

bool TextAtlas::Allocate(int w, int h, Line& out) {
  w += 2 * kPad;
  h += 2 * kPad;
  if (w > kSize || h > kSize) return false;
  // The best-fitting shelf with room: as tall as the line, or a little taller.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_)
    if (s.height >= h && s.height <= h + h / 3 + 2 && s.x + w <= kSize && (!best || s.height < best->height)) best = &s;
  if (!best) {
    if (nextShelfY_ + h > height_) return false;
    shelves_.push_back({nextShelfY_, h, 0});
    nextShelfY_ += h;
    best = &shelves_.back();
  }
  out.x = best->x + kPad;
  out.slotY = best->y + kPad;
  out.slotWidth = w - 2 * kPad;
  out.slotHeight = best->height - 2 * kPad;
  best->x += w;
  return true;
}

bool TextAtlas::Rasterise(Entry& e, std::span<const TextLine> lines) {
  TTF_Font* f = e.font->Handle(e.style, e.pixelSize);
  if (!f) return false;
  // A picture made in this atlas generation keeps its slots when the new lines fit in them.
  bool reuse = e.generation == generation_;
  std::vector<Line> old;
  if (reuse) old.swap(e.lines);
  e.lines.assign(lines.size(), Line{});
  for (size_t i = 0; i < lines.size(); ++i) {
    const TextLine& tl = lines[i];
    Line& out = e.lines[i];
    out.begin = tl.begin;
    out.length = tl.length;
    if (tl.length <= 0 || tl.begin < 0 || static_cast<size_t>(tl.begin + tl.length) > e.text.size()) continue;
    scratch_.assign(e.text, static_cast<size_t>(tl.begin), static_cast<size_t>(tl.length));
    SDL_Surface* s = RenderLine(*e.font, e.style, e.pixelSize, scratch_, runs_, piece_);
    if (!s) continue;
    SDL_Surface* argb =
        s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) {
      SDL_FreeSurface(s);
      continue;
    }
    int w = std::min(argb->w, kSize - 2 * kPad), h = std::min(argb->h, kSize - 2 * kPad);
    Line* slot = nullptr;
    for (Line& o : old)
      if (o.slotWidth >= w && o.slotHeight >= h && o.slotWidth <= w + 4 * kWidthStep) {
        slot = &o;
        break;
      }
    bool placed = false;
    if (slot) {
      out = *slot;
      slot->slotWidth = 0;  // taken
      placed = true;
    } else {
      int want = std::min((w + kWidthStep - 1) / kWidthStep * kWidthStep, kSize - 2 * kPad);
      placed = Allocate(want, h, out);
    }
    if (!placed) {
      if (argb != s) SDL_FreeSurface(argb);
      SDL_FreeSurface(s);
      return false;
    }
    out.width = w;
    out.height = h;
    out.begin = tl.begin;
    out.length = tl.length;
    // Coverage is the alpha of the white picture; the slot's unused rest and its padding are
    // cleared so a longer line drawn there before, or the texture's undefined start, leaves nothing.
    const int upW = out.slotWidth + 2 * kPad, upH = out.slotHeight + 2 * kPad;
    pixels_.assign(static_cast<size_t>(upW) * static_cast<size_t>(upH), 0);
    SDL_LockSurface(argb);
    for (int y = 0; y < h; ++y) {
      const auto* row =
          static_cast<const uint32_t*>(argb->pixels) + static_cast<size_t>(y) * static_cast<size_t>(argb->pitch / 4);
      // Surface rows run top-down; atlas rows bottom-up like every GL texture.
      uint8_t* dst = &pixels_[static_cast<size_t>(kPad + out.slotHeight - 1 - y) * static_cast<size_t>(upW) + kPad];
      for (int x = 0; x < w; ++x) dst[x] = static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
    if (argb != s) SDL_FreeSurface(argb);
    SDL_FreeSurface(s);
    // The line's picture sits at the top of its slot.
    out.y = out.slotY + out.slotHeight - h;
    glBindTexture(GL_TEXTURE_2D, texture_.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, out.x - kPad, out.slotY - kPad, upW, upH, GL_RED, GL_UNSIGNED_BYTE,
                    pixels_.data());
    ++stats_->textureUploads;
  }
  e.generation = generation_;
  return true;
}

const TextAtlas::Entry* TextAtlas::Prepare(const void* owner, uint32_t shapeVersion, const Font& font, FontStyle style,
                                           int pixelSize, std::string_view text, std::span<const TextLine> lines) {
  Entry* e = nullptr;
  for (auto& p : entries_)
    if (p->owner == owner) {
      e = p.get();
      break;
    }
  if (e && e->generation == generation_ && e->shapeVersion == shapeVersion && e->font == &font && e->style == style &&
      e->pixelSize == pixelSize && e->text == text && SameBreaks(*e, lines)) {
    e->lastUsed = frame_;
    return e;
  }
  if (!e) {
    entries_.push_back(std::make_unique<Entry>());
    e = entries_.back().get();
    e->owner = owner;
  }
  e->shapeVersion = shapeVersion;
  e->font = &font;
  e->style = style;
  e->pixelSize = pixelSize;
  e->text.assign(text);
  e->lastUsed = frame_;
  if (Rasterise(*e, lines)) return e;
  if (!font.Handle(style, pixelSize)) {
    e->generation = -1;
    return nullptr;
  }
  // Full: a taller atlas (new storage, so everything is drawn again), or at the full height the
  // same atlas emptied, once per frame; the caller prepares everything again.
  while (height_ < kSize || !resetThisFrame_) {
    if (height_ < kSize) {
      height_ = std::min(kSize, height_ * 2);
      AllocateTexture();
    } else {
      resetThisFrame_ = true;
    }
    reset_ = true;
    Reset();
    e->lines.clear();
    if (Rasterise(*e, lines)) return e;
  }
  if (!warnedFull_) {
    warnedFull_ = true;
    log_->Write("Text atlas full: some text is not drawn this frame");
  }
  e->generation = -1;
  return nullptr;
}

void TextAtlas::EndFrame() {
  std::erase_if(entries_, [&](const std::unique_ptr<Entry>& e) { return frame_ - e->lastUsed > kEvictAfterFrames; });
}

}  // namespace lull
