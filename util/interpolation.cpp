/*
 * Cosine blends two points with an eased weight; the other three evaluate a cubic polynomial in mu
 * whose coefficients come from four points.
 */
#include "util/interpolation.h"

#include <cmath>

namespace lull {

namespace {
constexpr float kPi = 3.1415927f;
}  // namespace

Vec3 Interpolation::Cosine(Vec3 y1, Vec3 y2, float mu) {
  float m = (1 - std::cos(mu * kPi)) / 2;
  return y1 * (1 - m) + y2 * m;
}

Vec3 Interpolation::Cubic(Vec3 y0, Vec3 y1, Vec3 y2, Vec3 y3, float mu) {
  float mu2 = mu * mu;
  // At mu = 1 the sum a0 + a1 + a2 + y1 cancels down to y2; a change to one coefficient must
  // preserve that.
  Vec3 a0 = y3 - y2 - y0 + y1;
  Vec3 a1 = y0 - y1 - a0;
  Vec3 a2 = y2 - y0;
  return a0 * mu * mu2 + a1 * mu2 + a2 * mu + y1;
}

Vec3 Interpolation::CatmullRom(Vec3 y0, Vec3 y1, Vec3 y2, Vec3 y3, float mu) {
  float mu2 = mu * mu;
  Vec3 a0 = y0 * -0.5f + y1 * 1.5f - y2 * 1.5f + y3 * 0.5f;
  Vec3 a1 = y0 - y1 * 2.5f + y2 * 2.f - y3 * 0.5f;
  Vec3 a2 = y0 * -0.5f + y2 * 0.5f;
  return a0 * mu * mu2 + a1 * mu2 + a2 * mu + y1;
}

Vec3 Interpolation::Hermite(Vec3 y0, Vec3 y1, Vec3 y2, Vec3 y3, float mu, float tension, float bias) {
  float mu2 = mu * mu;
  float mu3 = mu2 * mu;
  Vec3 m0 = (y1 - y0) * (1 + bias) * (1 - tension) / 2 + (y2 - y1) * (1 - bias) * (1 - tension) / 2;
  Vec3 m1 = (y2 - y1) * (1 + bias) * (1 - tension) / 2 + (y3 - y2) * (1 - bias) * (1 - tension) / 2;
  // a0 and a3 add up to 1 for every mu: at 0.5 both are 0.5, while a1 is 0.125 and a2 is -0.125.
  float a0 = 2 * mu3 - 3 * mu2 + 1;
  float a1 = mu3 - 2 * mu2 + mu;
  float a2 = mu3 - mu2;
  float a3 = 3 * mu2 - 2 * mu3;
  return y1 * a0 + m0 * a1 + m1 * a2 + y2 * a3;
}

}  // namespace lull
