/*
 * Converts between float colours and the 8-bit RGBA bytes a texture keeps, four per pixel, row
 * after row. GetPixel and SetPixel find their bytes through Index, while the bulk calls walk the
 * whole buffer in that same order. Edits leave the version alone until the caller runs Apply;
 * LoadRGBA runs it itself.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/math/mathf.h"

namespace lull {

namespace {
int ClampSize(int v) { return std::clamp(v, 1, Texture::kMaxSize); }
// Rounds to the nearest step: 0.5 becomes 127.5, is stored as 128 and reads back as about 0.502.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(mathf::Clamp01(v) * 255.f)); }
float FromByte(uint8_t b) { return static_cast<float>(b) / 255.f; }
int Wrap(int v, int n, TextureWrapMode mode) {
  if (mode == TextureWrapMode::Clamp) return std::clamp(v, 0, n - 1);
  int m = v % n;
  // In C++ % keeps the sign of v: with n = 4, v = -1 gives m = -1 and so pixel 3.
  return m < 0 ? m + n : m;
}
}  // namespace

// The buffer is sized from the clamped members, which are declared before it and so already set.
Texture::Texture(int width, int height)
    : width_(ClampSize(width)),
      height_(ClampSize(height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

size_t Texture::Index(int x, int y) const {
  return (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
}

Color Texture::GetPixel(int x, int y) const {
  const uint8_t* p = &pixels_[Index(Wrap(x, width_, wrapMode), Wrap(y, height_, wrapMode))];
  return {FromByte(p[0]), FromByte(p[1]), FromByte(p[2]), FromByte(p[3])};
}

void Texture::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[Index(x, y)];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

bool Texture::SetPixels(std::span<const Color> pixels) {
  if (pixels.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_)) return false;
  for (size_t i = 0; i < pixels.size(); ++i) {
    pixels_[i * 4 + 0] = ToByte(pixels[i].r);
    pixels_[i * 4 + 1] = ToByte(pixels[i].g);
    pixels_[i * 4 + 2] = ToByte(pixels[i].b);
    pixels_[i * 4 + 3] = ToByte(pixels[i].a);
  }
  return true;
}

bool Texture::GetPixels(std::span<Color> out) const {
  if (out.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_)) return false;
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = {FromByte(pixels_[i * 4]), FromByte(pixels_[i * 4 + 1]), FromByte(pixels_[i * 4 + 2]),
              FromByte(pixels_[i * 4 + 3])};
  return true;
}

bool Texture::LoadRGBA(int width, int height, std::span<const uint8_t> rgba, TextureRowOrder order) {
  // Must precede the casts below, which would turn a negative size into a huge one.
  if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) return false;
  size_t row = static_cast<size_t>(width) * 4;
  if (rgba.size() != row * static_cast<size_t>(height)) return false;
  width_ = width;
  height_ = height;
  pixels_.resize(rgba.size());
  if (order == TextureRowOrder::BottomFirst) {
    std::memcpy(pixels_.data(), rgba.data(), rgba.size());
  } else {
    // Flips the picture: with height 3, y = 0 takes source row 2, its bottom row.
    for (int y = 0; y < height; ++y)
      std::memcpy(&pixels_[static_cast<size_t>(y) * row], &rgba[static_cast<size_t>(height - 1 - y) * row], row);
  }
  Apply();
  return true;
}

}  // namespace lull
