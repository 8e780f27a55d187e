// Four-point curve interpolation of 3-vectors: each function moves from y1 (mu = 0) to y2 (mu = 1),
// shaped by the neighbours y0 and y3 where it takes them. mu is not clamped.
// Surface: Interpolation::Cosine, Cubic, CatmullRom, Hermite.
#pragma once

#include "platform/math/math_types.h"

namespace lull {

class Interpolation {
 public:
  static Vec3 Cosine(Vec3 y1, Vec3 y2, float mu);
  static Vec3 Cubic(Vec3 y0, Vec3 y1, Vec3 y2, Vec3 y3, float mu);
  // The Catmull-Rom spline segment between y1 and y2.
  static Vec3 CatmullRom(Vec3 y0, Vec3 y1, Vec3 y2, Vec3 y3, float mu);
  // Hermite segment with tangents from the neighbours: tension 1 flattens the tangents to zero,
  // tension 0 with bias 0 gives the Catmull-Rom tangents; positive bias leans on the y0-y1 segment.
  static Vec3 Hermite(Vec3 y0, Vec3 y1, Vec3 y2, Vec3 y3, float mu, float tension, float bias);
};

}  // namespace lull
