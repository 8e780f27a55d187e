// Vector interpolation: end points, midpoints, and agreement between the spline forms.
#include <gtest/gtest.h>

#include "util/interpolation.h"

namespace lull {
namespace {

void ExpectNear(Vec3 got, Vec3 want, float tol = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

// Deliberately uneven, non-collinear control points so that a wrong coefficient shows.
const Vec3 y0{-2, 1, 0.5f}, y1{0, 3, -1}, y2{4, 2, 2}, y3{5, -1, 7};

TEST(Interpolation, FourPointFormsRunFromY1ToY2) {
  struct Case {
    float tension, bias;
  };
  for (float mu : {0.f, 1.f}) {
    Vec3 want = mu == 0 ? y1 : y2;
    ExpectNear(Interpolation::Cubic(y0, y1, y2, y3, mu), want);
    ExpectNear(Interpolation::CatmullRom(y0, y1, y2, y3, mu), want);
    for (Case c : {Case{0, 0}, Case{1, 0}, Case{0.5f, 0.7f}, Case{-0.3f, -1}})
      ExpectNear(Interpolation::Hermite(y0, y1, y2, y3, mu, c.tension, c.bias), want);
  }
}

TEST(Interpolation, CosineEndsAndMidpoint) {
  ExpectNear(Interpolation::Cosine(y1, y2, 0), y1);
  ExpectNear(Interpolation::Cosine(y1, y2, 1), y2);
  ExpectNear(Interpolation::Cosine(y1, y2, 0.5f), (y1 + y2) * 0.5f);
  // Eased, not linear: a quarter of the way in time is less than a quarter of the way in space.
  EXPECT_NEAR(Interpolation::Cosine({0, 0, 0}, {1, 0, 0}, 0.25f).x, 0.1464466f, 1e-6f);
}

TEST(Interpolation, CollinearEvenPointsGiveTheMidpoint) {
  Vec3 p0{1, 2, 3}, step{2, -1, 0.5f};
  Vec3 p1 = p0 + step, p2 = p1 + step, p3 = p2 + step;
  ExpectNear(Interpolation::CatmullRom(p0, p1, p2, p3, 0.5f), (p1 + p2) * 0.5f);
  ExpectNear(Interpolation::Cubic(p0, p1, p2, p3, 0.5f), (p1 + p2) * 0.5f);
  ExpectNear(Interpolation::Hermite(p0, p1, p2, p3, 0.5f, 0, 0), (p1 + p2) * 0.5f);
}

TEST(Interpolation, InteriorValues) {
  // Worked by hand on the x axis: 0, 1, 3, 2.
  Vec3 a{0, 0, 0}, b{1, 0, 0}, c{3, 0, 0}, d{2, 0, 0};
  EXPECT_NEAR(Interpolation::Cubic(a, b, c, d, 0.5f).x, 2.25f, 1e-6f);
  EXPECT_NEAR(Interpolation::CatmullRom(a, b, c, d, 0.5f).x, 2.125f, 1e-6f);
  // Tension 1 flattens both tangents: the curve is a smoothstep from y1 to y2.
  ExpectNear(Interpolation::Hermite(y0, y1, y2, y3, 0.5f, 1, 0.3f), (y1 + y2) * 0.5f);
  EXPECT_NEAR(Interpolation::Hermite(a, b, c, d, 0.25f, 1, 0).x, 1 + 2 * 0.15625f, 1e-6f);
}

TEST(Interpolation, HermiteAtZeroTensionAndBiasIsCatmullRom) {
  for (float mu : {0.1f, 0.35f, 0.5f, 0.8f, 1.3f})
    ExpectNear(Interpolation::Hermite(y0, y1, y2, y3, mu, 0, 0), Interpolation::CatmullRom(y0, y1, y2, y3, mu), 1e-4f);
}

TEST(Interpolation, HermiteBiasLeansOnTheFirstSegment) {
  // With y0..y1 steep and y2..y3 flat, bias 1 takes both tangents from the earlier segment.
  Vec3 a{-10, 0, 0}, b{0, 0, 0}, c{1, 0, 0}, d{1, 0, 0};
  float leanFirst = Interpolation::Hermite(a, b, c, d, 0.25f, 0, 1).x;
  float leanLast = Interpolation::Hermite(a, b, c, d, 0.25f, 0, -1).x;
  EXPECT_GT(leanFirst, leanLast);
  // bias 1: m0 = y1 - y0 = 10, m1 = y2 - y1 = 1.
  float mu = 0.25f, mu2 = mu * mu, mu3 = mu2 * mu;
  EXPECT_NEAR(leanFirst, (mu3 - 2 * mu2 + mu) * 10 + (mu3 - mu2) * 1 + (3 * mu2 - 2 * mu3) * 1, 1e-5f);
}

}  // namespace
}  // namespace lull
