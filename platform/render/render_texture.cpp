/*
 * Tracks size and version for a render target; the version number is the signal that tells the
 * backend to remake its framebuffer.
 */
#include "platform/render/render_texture.h"

#include <algorithm>

namespace lull {

namespace {
int ClampSize(int v) { return std::clamp(v, 1, RenderTexture::kMaxSize); }
// Rounds up to the next supported depth, capped at 24: 1 becomes 16, 17 becomes 24, 32 becomes 24.
int SnapDepth(int bits) { return bits <= 0 ? 0 : (bits <= 16 ? 16 : 24); }
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : width_(ClampSize(width)), height_(ClampSize(height)), depthBits_(SnapDepth(depthBits)), format_(format) {}

void RenderTexture::Create() {
  created_ = true;
  ++version_;
}

void RenderTexture::Resize(int width, int height) {
  width = ClampSize(width);
  height = ClampSize(height);
  // Compared after clamping, so a request that clamps to the current size costs no new
  // framebuffer.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  if (created_) ++version_;
}

}  // namespace lull
