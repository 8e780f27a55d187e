/*
 * Turns the UI's draw list and the overlay's labels into one stream of quads, grouped into batches
 * by texture or material, and draws them over the current framebuffer. Texts are prepared first,
 * because a text quad's texture coordinates depend on where the atlas finally puts the picture and
 * on the atlas height. The items then become quads in paint order, while flat rectangles may be
 * turned into clears of a flat screen instead. The framebuffer is touched only after the last quad
 * is built: first the clears, then the upload, then the batches in order. Quads and batches are
 * shared state, so a quad must be added to the stream before it is assigned to a batch.
 */
#include "platform/gl/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <variant>

#include "platform/render/render_texture.h"
#include "platform/render/shader.h"

#include "platform/render/material.h"
#include "platform/scene/engine.h"
#include "platform/gl/builtin_shaders.h"
#include "platform/gl/gpu_cache.h"
#include "platform/ui/font_library.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace lull {

namespace {

// Declared by a material shader that is transparent where its render texture is (see EmitRawImage).
constexpr const char* kContentUniform = "_MainTex_Content";
constexpr float kContentReach = 2;  // texels

// The element's frame: screen = origin + ex × (local x) + ey × (local y), locals in canvas units
// from the rect's bottom-left corner.
struct Frame {
  Vec2 origin, ex, ey;
  static Frame Of(const UiDrawItem& item) {
    Frame f;
    f.origin = item.corners[0];
    Vec2 ppu{item.pixelsPerUnit, item.pixelsPerUnit};
    // Dividing by the rect size gives screen pixels per canvas unit: corners 300 pixels apart on a
    // rect 200 units wide give ex = (1.5, 0). A rect of zero size has no edge to measure, so the
    // item's pixelsPerUnit stands in and nothing divides by zero.
    f.ex = item.rectSize.x != 0 ? (item.corners[3] - item.corners[0]) / item.rectSize.x : Vec2{ppu.x, 0};
    f.ey = item.rectSize.y != 0 ? (item.corners[1] - item.corners[0]) / item.rectSize.y : Vec2{0, ppu.y};
    return f;
  }
  Vec2 At(float lx, float ly) const { return origin + ex * lx + ey * ly; }
};

// u, t are texture coordinates; lx, ly give the vertex's place relative to the shape's centre and
// hx, hy the half sizes, so a fragment can work out its shape from interpolated values.
void Vertex(UiVertex& v, Vec2 p, float u, float t, const Color& c, float lx, float ly, float hx, float hy, float radius,
            float thickness, float kind) {
  v = {p.x, p.y, u, t, c.r, c.g, c.b, c.a, lx, ly, hx, hy, radius, thickness, kind};
}

// The kind travels as a vertex float, not a uniform, so different shapes can share one draw call.
float ShapeKind(ImageShape s) {
  switch (s) {
    case ImageShape::Rect:
      return static_cast<float>(UiShapeKind::Rect);
    case ImageShape::RoundedRect:
      return static_cast<float>(UiShapeKind::RoundedRect);
    case ImageShape::Circle:
      return static_cast<float>(UiShapeKind::Ellipse);
    case ImageShape::Ring:
      return static_cast<float>(UiShapeKind::Ring);
    case ImageShape::Arrow:
      return static_cast<float>(UiShapeKind::Arrow);
  }
  return 0;
}

}  // namespace

// The offsets are bytes into the bound vertex buffer and must follow the order in which Vertex()
// fills the struct: position at 0, texture coordinates at 8, colour at 16, local position at 32,
// then half sizes, radius and thickness together at 40, and the kind at 56. A field added or moved
// there must be moved here too.
void UiVertex::Describe() {
  const GLsizei stride = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(32));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(40));
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(56));
  // Attribute 3 has no data in this layout; left enabled, it would read through whatever pointer
  // was set for it before.
  glDisableVertexAttribArray(3);
}

// Needs a current GL context. A failed program build returns before the stream and the atlas are
// created, so the pass must not be rendered after a false.
bool UiPass::Create(std::string& error, GpuCache& cache) {
  program_ = GlShaderProgram::Build("ui", BuiltinShaders::UiVertex(), BuiltinShaders::UiFragment(), error,
                                    &cache.programBinaries());
  if (!program_) return false;
  mvpLoc_ = program_->Uniform("u_mvp");
  texLoc_ = program_->Uniform("u_texture");
  stream_.Create(2048);
  atlas_.Create(cache.log(), cache.stats());
  items_.reserve(512);
  textEntries_.reserve(512);
  labelEntries_.reserve(Overlay::kMaxLabels);
  batches_.reserve(64);
  return true;
}

// Fills textEntries_ and labelEntries_, which run parallel to items_ and to the overlay's labels.
// A null entry means that there is nothing to draw for that index.
void UiPass::PrepareTexts(Engine& engine, int /*screenH*/) {
  textEntries_.assign(items_.size(), nullptr);
  labelEntries_.assign(engine.overlay().count(), nullptr);
  for (int attempt = 0; attempt < TextAtlas::kMaxAttempts; ++attempt) {
    for (size_t i = 0; i < items_.size(); ++i) {
      const UiDrawItem& it = items_[i];
      if (it.kind != UiDrawKind::Text || !it.text || !it.font || it.string.empty()) continue;
      // EmitText asks for the layout with the same wrap width, so lines of the picture and of the
      // layout pair up by index. The atlas holds entries by unique_ptr, so the pointers kept here
      // survive later calls that add entries.
      const TextLayout& layout = it.text->Layout(it.wrapWidth);
      textEntries_[i] =
          atlas_.Prepare(it.text, it.shapeVersion, *it.font, it.fontStyle, it.pixelSize, it.string, layout.lines);
    }
    const Overlay& ov = engine.overlay();
    if (ov.count() > 0) {
      const Font& font = engine.System<FontLibrary>().main();
      for (size_t i = 0; i < ov.count(); ++i) {
        const Overlay::Label& l = ov.label(i);
        std::string_view s(l.text.data());
        if (s.empty()) continue;
        // The whole label is one line. The last value can stay 0 because the atlas reads only
        // begin and length.
        TextLine line{0, static_cast<int>(s.size()), 0};
        // Seven tenths of the label's height, kept within 8 to 64: a height of 20 gives 14 pixels,
        // a height of 100 would give 70 and is held at 64.
        int px = std::clamp(static_cast<int>(std::lround(l.rect.height * 0.7f)), 8, 64);
        // The label's address is the owner and the version is fixed at 0, so a changed label is
        // noticed by the atlas's comparison of the text itself.
        labelEntries_[i] = atlas_.Prepare(&l, 0, font, FontStyle::Normal, px, s, std::span<const TextLine>(&line, 1));
      }
    }
    // Emptied half-way: what was prepared before the reset points at pictures that are gone.
    if (!atlas_.wasReset() || attempt + 1 == TextAtlas::kMaxAttempts) break;
    // Only the flag read by wasReset() is cleared. The atlas still remembers that it was emptied
    // this frame, so a further pass cannot empty it again.
    atlas_.BeginAttempt();
  }
}

// Call right after filling a quad from stream_.Add(), since the quad is found as the last one in
// the stream. Only the latest batch is considered for joining, which keeps the paint order.
// Texture 0 means the quad samples nothing and fits any plain batch: shape (0), text (5), shape
// (0) make one batch, and an image with texture 7 starts the next. A material quad always gets its
// own batch, as it carries its own content box.
void UiPass::AddQuad(GLuint texture, const Material* material) {
  Batch* b = batches_.empty() ? nullptr : &batches_.back();
  int index = stream_.quadCount() - 1;  // the quad just added
  bool fits = b && !material && !b->material && (texture == 0 || b->texture == 0 || b->texture == texture);
  if (fits) {
    // A batch begun by untextured shapes takes on the first real texture that joins it.
    if (texture) b->texture = texture;
    ++b->count;
    return;
  }
  batches_.push_back({material, texture, index, 1});
}

// Adds one quad for the image, or none when `clip` misses it. A clip changes only how much of the
// shape is covered: texture and local coordinates are computed from each corner's position, so
// several clipped pieces line up into the same picture as the whole quad.
void UiPass::EmitImage(const UiDrawItem& it, GpuCache& cache, const TexelBox* clip) {
  Frame f = Frame::Of(it);
  float w = it.rectSize.x, h = it.rectSize.y;
  float hx = w * 0.5f, hy = h * 0.5f;
  // One screen pixel of room outside the shape for the soft edge, in canvas units.
  float padX = 1.f / std::max(1e-4f, f.ex.magnitude()), padY = 1.f / std::max(1e-4f, f.ey.magnitude());
  // A negative size runs the rect backwards, so the padding has to change sign to stay outside: w
  // = -100 with padX 0.5 gives x0 = 0.5 and x1 = -100.5.
  float sx = w < 0 ? -1.f : 1.f, sy = h < 0 ? -1.f : 1.f;
  float x0 = -padX * sx, x1 = w + padX * sx, y0 = -padY * sy, y1 = h + padY * sy;
  if (clip && f.ex.x != 0 && f.ey.y != 0) {
    // Axis-aligned: the clip's edges in local units, kept inside the quad.
    auto lx = [&](int px) { return (static_cast<float>(px) - f.origin.x) / f.ex.x; };
    auto ly = [&](int py) { return (static_cast<float>(py) - f.origin.y) / f.ey.y; };
    // A mirrored axis swaps the clip's edges in local units, hence the min and max. With origin.x
    // = 10 and ex.x = 2, pixel 30 lies at local 10.
    const float cx0 = std::min(lx(clip->x0), lx(clip->x1)), cx1 = std::max(lx(clip->x0), lx(clip->x1));
    const float cy0 = std::min(ly(clip->y0), ly(clip->y1)), cy1 = std::max(ly(clip->y0), ly(clip->y1));
    const float qx0 = std::min(x0, x1), qx1 = std::max(x0, x1), qy0 = std::min(y0, y1), qy1 = std::max(y0, y1);
    const float nx0 = std::max(qx0, cx0), nx1 = std::min(qx1, cx1), ny0 = std::max(qy0, cy0), ny1 = std::min(qy1, cy1);
    if (nx0 >= nx1 || ny0 >= ny1) return;
    // Puts the edges back in the rect's own direction, so the corner order is the same as without
    // a clip.
    x0 = sx > 0 ? nx0 : nx1;
    x1 = sx > 0 ? nx1 : nx0;
    y0 = sy > 0 ? ny0 : ny1;
    y1 = sy > 0 ? ny1 : ny0;
  }
  GLuint tex = it.texture ? cache.TextureName(*it.texture) : 0;
  // One float carries both the shape and whether to sample the texture. If the cache gives no
  // texture name, the image is drawn as a plain coloured shape.
  float kind = ShapeKind(it.shape) + (tex ? kUiTexturedFlag : 0.f);
  // The texture spans the rect itself, so the soft edge's padding gets coordinates slightly
  // outside 0..1. A rect of zero size gets 0 instead of a division by zero.
  auto uvx = [&](float lx) { return w != 0 ? lx / w : 0.f; };
  auto uvy = [&](float ly) { return h != 0 ? ly / h : 0.f; };
  UiVertex* q = stream_.Add();
  const float xs[4] = {x0, x0, x1, x1}, ys[4] = {y0, y1, y1, y0};
  for (int i = 0; i < 4; ++i)
    Vertex(q[i], f.At(xs[i], ys[i]), uvx(xs[i]), uvy(ys[i]), it.color, xs[i] - hx, ys[i] - hy, hx, hy, it.cornerRadius,
           it.thickness, kind);
  AddQuad(tex, nullptr);
}

bool UiPass::OffScreen(const UiDrawItem& it, int screenW, int screenH) {
  // A text's lines may run past its rect; an image's quad is its rect and a pixel of soft edge.
  if (it.kind == UiDrawKind::Text) return false;
  float x0 = it.corners[0].x, x1 = x0, y0 = it.corners[0].y, y1 = y0;
  for (const Vec2& c : it.corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  // More than the soft edge needs: one pixel along each of two perpendicular axes moves a corner
  // by about 1.41 pixels.
  const float margin = 2;
  return x1 < -margin || y1 < -margin || x0 > static_cast<float>(screenW) + margin ||
         y0 > static_cast<float>(screenH) + margin;
}

// True means the item is finished and the caller must not emit it again. The checks come before
// Fold because Fold changes the backdrop's colour as soon as it accepts. The corners are compared
// exactly, so a rectangle turned even slightly is drawn the ordinary way.
bool UiPass::FoldIntoBackdrop(const UiDrawItem& it, GpuCache& cache) {
  if (!backdrop_.active() || it.kind != UiDrawKind::Image || it.shape != ImageShape::Rect || it.texture) return false;
  const Vec2* c = it.corners;
  // Axis-aligned (corners 0..3: bottom-left, top-left, top-right, bottom-right).
  if (c[0].x != c[1].x || c[2].x != c[3].x || c[0].y != c[3].y || c[1].y != c[2].y) return false;
  TexelBox clip;
  // Black at alpha 0.5 over a white screen, for instance, makes the flat colour 127 in each
  // channel: alpha becomes 128, and 255 × 127 / 255 is 127.
  if (!backdrop_.Fold(it.color, c[0].x, c[0].y, c[2].x, c[2].y, clip)) return false;
  ++cache.stats().uiBackdropFolds;
  // An empty clip means nothing was drawn beneath, so the clear alone shows the whole rectangle.
  if (!clip.empty()) EmitImage(it, cache, &clip);
  return true;
}

// Splits a panel into an inside that is cleared and a rim that is drawn. False leaves both stream
// and backdrop unchanged, so the caller can emit the item normally.
bool UiPass::FillIntoBackdrop(const UiDrawItem& it, GpuCache& cache) {
  if (!backdrop_.active() || it.kind != UiDrawKind::Image || it.texture) return false;
  if (it.shape != ImageShape::Rect && it.shape != ImageShape::RoundedRect) return false;
  const Vec2* c = it.corners;
  if (c[0].x != c[1].x || c[2].x != c[3].x || c[0].y != c[3].y || c[1].y != c[2].y) return false;
  const float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
  const float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
  const float w = std::abs(it.rectSize.x), h = std::abs(it.rectSize.y);
  if (w <= 0 || h <= 0) return false;
  // The corner radius in pixels, as the shader clamps it; the straight parts' pixels whose centres
  // lie a pixel or more inside are covered whole.
  float r = it.shape == ImageShape::RoundedRect ? std::min(std::max(it.cornerRadius, 0.f), 0.5f * std::min(w, h)) : 0;
  // From canvas units to pixels: a radius of 10 on a panel 200 units wide that covers 400 pixels
  // becomes 20.
  r *= (x1 - x0) / w;
  const int W = static_cast<int>(std::ceil(x1 + 2)), H = static_cast<int>(std::ceil(y1 + 2));
  // Rounds inwards, so only pixels wholly within the given bounds count: 11.4 to 49.7 becomes 12
  // to 49.
  auto box = [&](float bx0, float by0, float bx1, float by1) {
    TexelBox b{std::max(0, static_cast<int>(std::ceil(bx0))), std::max(0, static_cast<int>(std::ceil(by0))),
               std::min(W, static_cast<int>(std::floor(bx1))), std::min(H, static_cast<int>(std::floor(by1)))};
    return b.empty() ? TexelBox{} : b;
  };
  // The two boxes form a cross: `wide` spans the panel's width without the rows of its corners,
  // `tall` its height without the columns of its corners. With square corners `wide` is enough.
  const TexelBox wide = box(x0 + 1, y0 + r + 1, x1 - 1, y1 - r - 1);
  const TexelBox tall = r > 0 ? box(x0 + r + 1, y0 + 1, x1 - r - 1, y1 - 1) : TexelBox{};
  if (wide.empty() || (r > 0 && tall.empty())) return false;
  // Too small to be worth it: the pieces around the inside would be most of the panel.
  if ((wide.x1 - wide.x0) * (wide.y1 - wide.y0) < 4096) return false;
  // Fill can still refuse, when the boxes overlap something already drawn or its list is full, so
  // it must come before the first piece is emitted.
  if (!backdrop_.Fill(it.color, wide, tall)) return false;
  ++cache.stats().uiBackdropFolds;
  // The rest of the quad around the inside, in pieces that share no pixel.
  const int qx0 = static_cast<int>(std::floor(x0)) - 2, qx1 = static_cast<int>(std::ceil(x1)) + 2;
  const int qy0 = static_cast<int>(std::floor(y0)) - 2, qy1 = static_cast<int>(std::ceil(y1)) + 2;
  // Without a radius the wide box takes the tall one's place. The four corner pieces then have no
  // height and drop out, which leaves four strips: a panel from 100 to 300 by 100 to 200 is
  // cleared from 101 to 299 by 101 to 199, and only its rim is drawn.
  const TexelBox t = r > 0 ? tall : TexelBox{wide.x0, wide.y0, wide.x1, wide.y1};
  const TexelBox pieces[] = {
      {qx0, qy0, qx1, t.y0},
      {qx0, t.y1, qx1, qy1},  // below and above the tall part
      {qx0, t.y0, t.x0, wide.y0},
      {t.x1, t.y0, qx1, wide.y0},  // beside it, under the wide part
      {qx0, wide.y1, t.x0, t.y1},
      {t.x1, wide.y1, qx1, t.y1},  // beside it, over the wide part
      {qx0, wide.y0, wide.x0, wide.y1},
      {wide.x1, wide.y0, qx1, wide.y1},  // left and right of the wide part
  };
  // The pieces must not overlap, because a translucent colour blended twice on a pixel would show
  // as a darker or lighter seam.
  for (const TexelBox& p : pieces)
    if (!p.empty()) EmitImage(it, cache, &p);
  return true;
}

// Must run before the first batch is drawn, as it overwrites whatever the boxes hold. With neither
// folds nor fills the screen already has the right colour and is left alone.
void UiPass::ClearBackdrop() const {
  if (!backdrop_.folded() && backdrop_.fillCount() == 0) return;
  auto clearTo = [](Color8 c) {
    glClearColor(static_cast<float>(c.r) / 255.f, static_cast<float>(c.g) / 255.f, static_cast<float>(c.b) / 255.f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  };
  // Done before the scissor test is enabled, so that this clear reaches the whole screen.
  if (backdrop_.folded()) clearTo(backdrop_.finalColor());
  // Outermost first: each fold's box holds the boxes of the folds before it.
  glEnable(GL_SCISSOR_TEST);
  for (int i = backdrop_.segmentCount() - 1; i >= 0; --i) {
    const UiBackdrop::Segment& seg = backdrop_.segment(i);
    if (seg.under.empty()) continue;
    glScissor(seg.under.x0, seg.under.y0, seg.under.x1 - seg.under.x0, seg.under.y1 - seg.under.y0);
    clearTo(seg.before);
  }
  // Fills come after the folds' boxes: a panel filled before a fold lies within that fold's box,
  // whose clear would otherwise wipe it out.
  for (int i = 0; i < backdrop_.fillCount(); ++i) {
    const UiBackdrop::FillBox& f = backdrop_.fill(i);
    glScissor(f.box.x0, f.box.y0, f.box.x1 - f.box.x0, f.box.y1 - f.box.y0);
    clearTo(f.color);
  }
  glDisable(GL_SCISSOR_TEST);
}

namespace {

// The material's _MainTex is a created render texture in which nothing has been drawn.
bool EmptyContent(const Material& m, GpuCache& cache) {
  // Kept in a local because get_if returns a pointer into it.
  const TextureRef mainTex = m.GetTexture("_MainTex");
  RenderTexture* const* rt = std::get_if<RenderTexture*>(&mainTex);
  GlRenderTarget* target = rt && *rt && (*rt)->isCreated() ? cache.Target(**rt) : nullptr;
  // A missing or zero-sized target does not count as empty, so such an image still takes the
  // ordinary path.
  return target && target->width() > 0 && target->height() > 0 && target->content().empty();
}

}  // namespace

// Draws a picture with its uvRect, through the material's program when that can be built and
// through the pass's own program otherwise. For shaders that declare the content uniform the quad
// shrinks to the part that can show anything.
void UiPass::EmitRawImage(const UiDrawItem& it, GpuCache& cache) {
  const Rect& uv = it.uvRect;
  float hx = it.rectSize.x * 0.5f, hy = it.rectSize.y * 0.5f;
  GLuint tex = it.texture ? cache.TextureName(*it.texture) : 0;
  // Nothing drawn into the render texture such a shader reads: the image is transparent, and its
  // program need not even be built yet (at start this keeps the compiler's work to what shows).
  if (!tex && it.material && it.material->shader() && it.material->shader()->FindProperty(kContentUniform) &&
      EmptyContent(*it.material, cache))
    return;
  const Material* m =
      it.material && it.material->shader() && cache.Program(*it.material->shader()) ? it.material : nullptr;
  // A material whose shader is missing or broken still shows its picture, plainly.
  if (it.material && !m && !tex) tex = cache.Sample(it.material->GetTexture("_MainTex"), 0);

  // The part of the rect to cover, as fractions of it (0..1 from the bottom-left corner), and the
  // content box handed to a shader that asks for it. A shader declaring kContentUniform is
  // transparent wherever the render texture it reads as _MainTex is, and reads at most
  // kContentReach texels around a sample point: beyond the box grown by that much nothing shows.
  float f0x = 0, f0y = 0, f1x = 1, f1y = 1;
  float content[4] = {0, 0, 1, 1};
  // An image with a texture of its own skips this and keeps the whole rect and the full 0..1 box.
  if (m && !tex && m->shader()->FindProperty(kContentUniform)) {
    const TextureRef mainTex = m->GetTexture("_MainTex");
    RenderTexture* const* rt = std::get_if<RenderTexture*>(&mainTex);
    GlRenderTarget* target = rt && *rt && (*rt)->isCreated() ? cache.Target(**rt) : nullptr;
    if (target && target->width() > 0 && target->height() > 0) {
      const TexelBox& box = target->content();
      if (box.empty()) return;  // nothing drawn: the whole image is transparent
      const float tw = static_cast<float>(target->width()), th = static_cast<float>(target->height());
      content[0] = static_cast<float>(box.x0) / tw;
      content[1] = static_cast<float>(box.y0) / th;
      content[2] = static_cast<float>(box.x1) / tw;
      content[3] = static_cast<float>(box.y1) / th;
      const float reachX = kContentReach / tw, reachY = kContentReach / th;
      if (uv.width != 0) {
        // Solves uv.x + uv.width × f = edge for f. On a target 200 texels wide with content from
        // 50 to 100 and a uv of 0..1, the edges 0.25 and 0.5 grow by 0.01 and the quad covers 0.24
        // to 0.51. A negative uv width mirrors the picture and yields the edges in reverse, hence
        // the swap.
        float a = (content[0] - reachX - uv.x) / uv.width, b = (content[2] + reachX - uv.x) / uv.width;
        if (a > b) std::swap(a, b);
        f0x = std::max(0.f, a);
        f1x = std::min(1.f, b);
      }
      if (uv.height != 0) {
        float a = (content[1] - reachY - uv.y) / uv.height, b = (content[3] + reachY - uv.y) / uv.height;
        if (a > b) std::swap(a, b);
        f0y = std::max(0.f, a);
        f1y = std::min(1.f, b);
      }
      if (f0x >= f1x || f0y >= f1y) return;  // the content lies outside the part shown
    }
  }

  // Corners 0..3: bottom-left, top-left, top-right, bottom-right; the rect is a parallelogram, so a
  // point at fractions (fx, fy) is corner 0 plus the two edge vectors scaled.
  const Vec2 ex = it.corners[3] - it.corners[0], ey = it.corners[1] - it.corners[0];
  const float fx[4] = {f0x, f0x, f1x, f1x}, fy[4] = {f0y, f1y, f1y, f0y};
  float kind = static_cast<float>(UiShapeKind::Rect) + (tex ? kUiTexturedFlag : 0.f);
  UiVertex* q = stream_.Add();
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = it.corners[0] + ex * fx[i] + ey * fy[i];
    Vertex(q[i], p, uv.x + uv.width * fx[i], uv.y + uv.height * fy[i], it.color, -hx + 2 * hx * fx[i],
           -hy + 2 * hy * fy[i], hx, hy, 0, 0, kind);
  }
  // The material's picture goes into the batch's mainTex, not its texture. Passing a material
  // always opens a new batch, so batches_.back() below is this quad's alone.
  AddQuad(m ? 0 : tex, m);
  if (m) {
    Batch& b = batches_.back();
    b.mainTex = tex;
    std::copy(std::begin(content), std::end(content), std::begin(b.content));
    // The cross product of the edges is the area of the whole parallelogram, scaled by the
    // fractions covered: a 100 × 50 pixel image of which half the width is drawn adds 2500. Parts
    // beyond the screen's edge are counted too.
    cache.stats().materialImagePixels += std::llround(std::abs(ex.x * ey.y - ex.y * ey.x) * (f1x - f0x) * (f1y - f0y));
  }
}

// Places each prepared line by the layout's measures and the item's alignment, one quad per line
// that has a picture.
void UiPass::EmitText(const UiDrawItem& it, const TextAtlas::Entry& e) {
  const TextLayout& layout = it.text->Layout(it.wrapWidth);
  Frame f = Frame::Of(it);
  float k = static_cast<float>(it.text->fontSize()) /
            static_cast<float>(std::max(1, it.pixelSize));  // units per raster pixel
  Vec2 a = AnchorFraction(it.alignment);
  float w = it.rectSize.x, h = it.rectSize.y;
  // Top of the text block, measured from the rect's bottom: with h = 100, a block 40 high and a.y
  // = 0.5 it is 70; a.y = 1 gives 100, and a.y = 0 gives 40, so the block rests on the bottom
  // edge.
  float blockTop = h - (1.f - a.y) * (h - layout.height);
  // Axis-aligned text at the raster's own scale lands on whole pixels, so glyphs stay crisp.
  bool snap = std::abs(f.ex.y) < 1e-4f && std::abs(f.ey.x) < 1e-4f && std::abs(f.ex.x * k - 1.f) < 0.02f &&
              std::abs(f.ey.y * k - 1.f) < 0.02f;
  // The height is read now because the atlas may have grown while the texts were prepared.
  const float invU = 1.f / TextAtlas::kSize, invV = 1.f / static_cast<float>(atlas_.height());
  size_t n = std::min(e.lines.size(), layout.lines.size());
  for (size_t i = 0; i < n; ++i) {
    const TextAtlas::Line& l = e.lines[i];
    // Skipped without a quad, yet its index still counts in `top`, so an empty line keeps its
    // space.
    if (l.width <= 0) continue;
    float left = a.x * (w - layout.lines[i].width);
    float top = blockTop - static_cast<float>(i) * layout.lineAdvance;
    float lw = static_cast<float>(l.width) * k, lh = static_cast<float>(l.height) * k;
    Vec2 shift{};
    if (snap) {
      Vec2 p = f.At(left, top - lh);
      // One shift for the whole line, taken from its bottom-left corner, so the quad moves but is
      // not stretched.
      shift = Vec2{std::round(p.x), std::round(p.y)} - p;
    }
    float u0 = static_cast<float>(l.x) * invU, u1 = static_cast<float>(l.x + l.width) * invU;
    float v0 = static_cast<float>(l.y) * invV, v1 = static_cast<float>(l.y + l.height) * invV;
    UiVertex* q = stream_.Add();
    float kind = static_cast<float>(UiShapeKind::Text);
    Vertex(q[0], f.At(left, top - lh) + shift, u0, v0, it.color, 0, 0, 0, 0, 0, 0, kind);
    Vertex(q[1], f.At(left, top) + shift, u0, v1, it.color, 0, 0, 0, 0, 0, 0, kind);
    Vertex(q[2], f.At(left + lw, top) + shift, u1, v1, it.color, 0, 0, 0, 0, 0, 0, kind);
    Vertex(q[3], f.At(left + lw, top - lh) + shift, u1, v0, it.color, 0, 0, 0, 0, 0, 0, kind);
    AddQuad(atlas_.texture(), nullptr);
  }
}

// Labels are placed in screen pixels at the size they were rasterised, so they need no scaling.
// The vertical axis is flipped: on a screen 600 high, a label at y = 10 has its top edge at 590.
void UiPass::EmitLabels(Engine& engine, int screenH) {
  const Overlay& ov = engine.overlay();
  const float invU = 1.f / TextAtlas::kSize, invV = 1.f / static_cast<float>(atlas_.height());
  for (size_t i = 0; i < ov.count() && i < labelEntries_.size(); ++i) {
    const TextAtlas::Entry* e = labelEntries_[i];
    if (!e || e->lines.empty() || e->lines[0].width <= 0) continue;
    const Overlay::Label& lab = ov.label(i);
    const TextAtlas::Line& l = e->lines[0];
    // Overlay rects are top-left based; the label's first line hangs from the rect's top edge.
    float x = std::round(lab.rect.x), top = std::round(static_cast<float>(screenH) - lab.rect.y);
    float w = static_cast<float>(l.width), h = static_cast<float>(l.height);
    float u0 = static_cast<float>(l.x) * invU, u1 = static_cast<float>(l.x + l.width) * invU;
    float v0 = static_cast<float>(l.y) * invV, v1 = static_cast<float>(l.y + l.height) * invV;
    float kind = static_cast<float>(UiShapeKind::Text);
    UiVertex* q = stream_.Add();
    Vertex(q[0], {x, top - h}, u0, v0, lab.color, 0, 0, 0, 0, 0, 0, kind);
    Vertex(q[1], {x, top}, u0, v1, lab.color, 0, 0, 0, 0, 0, 0, kind);
    Vertex(q[2], {x + w, top}, u1, v1, lab.color, 0, 0, 0, 0, 0, 0, kind);
    Vertex(q[3], {x + w, top - h}, u1, v0, lab.color, 0, 0, 0, 0, 0, 0, kind);
    AddQuad(atlas_.texture(), nullptr);
  }
}

// Draws the whole UI for one frame. `flatScreen` is the one colour the screen holds at this point,
// or none, in which case nothing is folded or filled.
void UiPass::Render(Engine& engine, int screenW, int screenH, GpuCache& cache, std::optional<Color> flatScreen) {
  items_.clear();
  if (UiSystem* ui = engine.FindSystem<UiSystem>()) ui->BuildDrawList(items_);
  if (items_.empty() && engine.overlay().count() == 0) return;

  atlas_.BeginFrame(engine.time().frameCount());
  PrepareTexts(engine, screenH);

  stream_.Clear();
  batches_.clear();
  backdrop_.Begin(flatScreen, screenW, screenH);
  for (size_t i = 0; i < items_.size(); ++i) {
    const UiDrawItem& it = items_[i];
    if (it.color.a <= 0 || OffScreen(it, screenW, screenH)) continue;
    // A folded item skips the Touch below: what it still draws lies within the box that is already
    // touched.
    if (FoldIntoBackdrop(it, cache)) continue;
    // Remembers where this item's quads start, since an item may add none, one or several.
    const int first = stream_.quadCount();
    if (!FillIntoBackdrop(it, cache)) switch (it.kind) {
        case UiDrawKind::Image:
          EmitImage(it, cache);
          break;
        case UiDrawKind::RawImage:
          EmitRawImage(it, cache);
          break;
        case UiDrawKind::Text:
          if (textEntries_[i]) EmitText(it, *textEntries_[i]);
          break;
      }
    if (backdrop_.active())
      for (int q = first; q < stream_.quadCount(); ++q) {
        // The backdrop must know this item's extent before the next item asks to fold or fill. For
        // a filled panel lying wholly on the screen, the rim's quads also stretch the box across
        // its inside.
        const UiVertex* v = stream_.Quad(q);
        backdrop_.Touch(std::min({v[0].x, v[1].x, v[2].x, v[3].x}), std::min({v[0].y, v[1].y, v[2].y, v[3].y}),
                        std::max({v[0].x, v[1].x, v[2].x, v[3].x}), std::max({v[0].y, v[1].y, v[2].y, v[3].y}));
      }
  }
  // Labels come last and lie above all items. No fold can follow them, so they are not reported to
  // the backdrop.
  EmitLabels(engine, screenH);
  // Entries may be dropped here, so it has to wait until the quads that read them are built.
  atlas_.EndFrame();
  cache.stats().textAtlasHeight = atlas_.height();
  // Before the early return below: a shade folded over an untouched screen leaves no quads, but
  // the screen must still take its new colour.
  ClearBackdrop();
  if (stream_.quadCount() == 0) return;
  stream_.Upload();

  // Screen pixels (origin bottom-left) to clip space.
  Matrix4x4 ortho;
  // Maps 0..screenW to -1..1, so on a screen 800 wide x = 400 lands at 0; likewise for the height.
  ortho(0, 0) = 2.f / static_cast<float>(screenW);
  ortho(1, 1) = 2.f / static_cast<float>(screenH);
  ortho(0, 3) = -1;
  ortho(1, 3) = -1;
  // Order alone decides what covers what, and mirrored rects reverse their winding, so neither
  // depth test nor culling may discard a quad.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  RenderStats& stats = cache.stats();
  for (const Batch& b : batches_) {
    if (b.material) {
      // Not null: EmitRawImage keeps a material only when the cache returned a program for its
      // shader.
      const GlShaderProgram* prog = cache.Program(*b.material->shader());
      prog->Use();
      GpuCache::BuiltinUniforms builtins{&ortho, nullptr, engine.time().time()};
      cache.BindMaterial(*prog, *b.material, builtins, b.mainTex);
      if (GLint loc = prog->Uniform(kContentUniform); loc >= 0)
        glUniform4f(loc, b.content[0], b.content[1], b.content[2], b.content[3]);
      switch (b.material->blendMode) {
        case BlendMode::Opaque:
          glDisable(GL_BLEND);
          break;
        case BlendMode::Alpha:
          glEnable(GL_BLEND);
          // Alpha has its own factors, so the target accumulates coverage: source alpha plus what
          // remains of the destination's.
          glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
          break;
        case BlendMode::Additive:
          glEnable(GL_BLEND);
          glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
          break;
      }
    } else {
      // Program, uniforms and blending are set again for each plain batch because a material batch
      // before it may have changed them.
      program_->Use();
      glUniformMatrix4fv(mvpLoc_, 1, GL_FALSE, ortho.m);
      glUniform1i(texLoc_, 0);
      glActiveTexture(GL_TEXTURE0);
      // A batch without a texture gets the white one, so the sampler always has a valid texture
      // bound.
      glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : cache.whiteTexture());
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    stream_.Draw(b.first, b.count);
    ++stats.drawCalls;
  }
  // Blending is off on return. Depth test and culling also stay off, so a later pass that needs
  // them must enable them itself.
  glDisable(GL_BLEND);
}

}  // namespace lull
