/*
 * Builds each texture by writing its pixels on the CPU and then calling Apply, which raises the
 * version so the backend uploads them. Loops run over the texture's own width and height, since
 * its constructor clamps the requested size.
 */
#include "platform/render/procedural_textures.h"

#include "platform/render/gradient.h"

namespace lull {

std::unique_ptr<Texture> ProceduralTextures::SoftSplat(int size) {
  auto t = std::make_unique<Texture>(size, size);
  t->name = "SoftSplat";
  t->wrapMode = TextureWrapMode::Clamp;
  t->filterMode = FilterMode::Bilinear;
  int n = t->width();
  float half = static_cast<float>(n) * 0.5f;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Pixel centres, in radii from the texture's centre.
      float dx = (static_cast<float>(x) + 0.5f - half) / half;
      float dy = (static_cast<float>(y) + 0.5f - half) / half;
      float r2 = dx * dx + dy * dy;
      // Without the r2 test the squared term would rise again past the rim: at a corner of a 64
      // pixel splat r2 is about 1.94, which would give alpha 0.88 instead of 0.
      float fall = r2 < 1.f ? (1.f - r2) * (1.f - r2) : 0.f;
      t->SetPixel(x, y, {1, 1, 1, fall});
    }
  }
  t->Apply();
  return t;
}

std::unique_ptr<Texture> ProceduralTextures::White(int size) {
  auto t = std::make_unique<Texture>(size, size);
  t->name = "White";
  for (int y = 0; y < t->height(); ++y)
    for (int x = 0; x < t->width(); ++x) t->SetPixel(x, y, Color::white());
  t->Apply();
  return t;
}

std::unique_ptr<Texture> ProceduralTextures::GradientStrip(const Gradient& gradient, int width, int height) {
  auto t = std::make_unique<Texture>(width, height);
  t->name = "GradientStrip";
  t->wrapMode = TextureWrapMode::Clamp;
  for (int x = 0; x < t->width(); ++x) {
    // With width 256 the samples run from 0.5/256 to 255.5/256, so the exact ends 0 and 1 are not
    // sampled.
    Color c = gradient.Evaluate((static_cast<float>(x) + 0.5f) / static_cast<float>(t->width()));
    for (int y = 0; y < t->height(); ++y) t->SetPixel(x, y, c);
  }
  t->Apply();
  return t;
}

}  // namespace lull
