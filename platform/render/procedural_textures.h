// Textures made from a formula instead of a file: the soft round splat every particle is drawn
// with, a plain white texture for untextured materials, and a gradient baked into a strip.
// Each call makes a new texture the caller owns.
//
// Public surface: ProceduralTextures (SoftSplat, White, GradientStrip).
#pragma once

#include <memory>

#include "platform/render/texture.h"

namespace lull {

class Gradient;

class ProceduralTextures {
 public:
  // size × size pixels of white whose alpha falls from 1 at the centre to 0 at the inscribed
  // circle, as (1 − r²)² with r the distance from the centre in radii (smooth at the rim, so
  // overlapping splats add up to soft blobs). Clamp wrap, bilinear filter.
  static std::unique_ptr<Texture> SoftSplat(int size = 64);
  // size × size opaque white pixels.
  static std::unique_ptr<Texture> White(int size = 4);
  // width × height pixels, every row the gradient sampled at the pixel centres (x + 0.5) ÷ width;
  // the bottom row serves as a colour table.
  static std::unique_ptr<Texture> GradientStrip(const Gradient& gradient, int width = 256, int height = 1);
};

}  // namespace lull
