// Easing curves: end points, the characteristic values of each curve, clamping, overshoot and the
// dispatcher.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "util/tween_utils.h"

namespace lull {
namespace {

using Curve = float (*)(float, float, float);

// Pairs a curve with its name so that a failed check can say which curve it was. Elastic takes a
// fourth argument and does not fit the Curve signature; it also stops just short of the end value,
// so it has its own cases further down.
struct NamedCurve {
  const char* name;
  Curve fn;
};

const std::vector<NamedCurve>& Curves() {
  static const std::vector<NamedCurve> all = {
      {"CubicEaseIn", TweenUtils::CubicEaseIn},
      {"CubicEaseOut", TweenUtils::CubicEaseOut},
      {"CubicEaseInOut", TweenUtils::CubicEaseInOut},
      {"EaseInBack", TweenUtils::EaseInBack},
      {"EaseOutBack", TweenUtils::EaseOutBack},
      {"Bounce", TweenUtils::Bounce},
      {"Spring", TweenUtils::Spring},
  };
  return all;
}

// The second argument is the end value, not the change: a start other than 0 shows the difference.
TEST(TweenUtils, EveryCurveRunsFromStartToEnd) {
  for (const NamedCurve& c : Curves()) {
    SCOPED_TRACE(c.name);
    // Read as a change, 7 would give 9 at progress 1 instead of 7. The second pair runs downwards
    // through negative values, so a curve that mixes up the sign of the distance fails too.
    EXPECT_NEAR(c.fn(2, 7, 0), 2, 1e-5f);
    EXPECT_NEAR(c.fn(2, 7, 1), 7, 1e-5f);
    EXPECT_NEAR(c.fn(-3, -8, 0), -3, 1e-5f);
    EXPECT_NEAR(c.fn(-3, -8, 1), -8, 1e-5f);
  }
}

TEST(TweenUtils, CharacteristicValues) {
  struct Case {
    const char* what;
    float got, want;
  };
  // The wanted values follow from the formulas. Cubic: 0.5 cubed is 0.125, and easing out mirrors
  // it to 0.875; the in-out curve at a quarter is 4 * 0.25^3 = 0.0625. Bounce at a quarter is
  // 7.5625 * 0.25^2 = 0.47265625. Elastic is end + (start - end) * 2^(-10v) * cos(2 * pi * v *
  // swings): with one swing the cosine is 0 at a quarter, -1 at a half (1 + 1/32) and 1 at the end
  // (1 - 1/1024).
  const Case cases[] = {
      {"CubicEaseIn half", TweenUtils::CubicEaseIn(0, 1, 0.5f), 0.125f},
      {"CubicEaseOut half", TweenUtils::CubicEaseOut(0, 1, 0.5f), 0.875f},
      {"CubicEaseInOut quarter", TweenUtils::CubicEaseInOut(0, 1, 0.25f), 0.0625f},
      {"CubicEaseInOut half", TweenUtils::CubicEaseInOut(0, 1, 0.5f), 0.5f},
      {"CubicEaseInOut three quarters", TweenUtils::CubicEaseInOut(0, 1, 0.75f), 0.9375f},
      {"CubicEaseInOut half, offset", TweenUtils::CubicEaseInOut(10, 20, 0.5f), 15},
      {"Bounce quarter", TweenUtils::Bounce(0, 1, 0.25f), 0.47265625f},
      {"Bounce half", TweenUtils::Bounce(0, 1, 0.5f), 0.765625f},
      {"Bounce three quarters", TweenUtils::Bounce(0, 1, 0.75f), 0.97265625f},
      {"Bounce 0.95 (last segment)", TweenUtils::Bounce(0, 1, 0.95f), 0.98453125f},
      {"Spring half", TweenUtils::Spring(0, 1, 0.5f), 1.0510158f},
      {"Elastic 0", TweenUtils::Elastic(0, 1, 0, 1), 0},
      {"Elastic quarter", TweenUtils::Elastic(0, 1, 0.25f, 1), 1},
      {"Elastic half", TweenUtils::Elastic(0, 1, 0.5f, 1), 1.03125f},
      {"Elastic three quarters", TweenUtils::Elastic(0, 1, 0.75f, 1), 1},
      {"Elastic end falls short", TweenUtils::Elastic(0, 1, 1, 1), 0.9990234375f},
      {"Elastic built on end", TweenUtils::Elastic(4, 2, 0, 1), 4},
      {"Elastic two swings, end", TweenUtils::Elastic(0, 1, 1, 2), 0.9990234375f},
      {"Elastic three swings, end", TweenUtils::Elastic(0, 8, 1, 3), 8 - 8.f / 1024},
  };
  // The tolerance is tight but not zero: near 15, neighbouring floats lie about 1e-6 apart, so the
  // offset case has room for about two steps of rounding.
  for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, 2e-6f) << c.what;
}

TEST(TweenUtils, BackCurvesOvershootByAboutATenth) {
  // Both start on the wrong side of the expected extremes, so the first sample replaces them. The
  // steps of 0.001 are fine enough because a curve is flat around its extreme.
  float lowest = 1, highest = 0;
  for (int i = 0; i <= 1000; ++i) {
    float v = i / 1000.f;
    lowest = std::min(lowest, TweenUtils::EaseInBack(0, 1, v));
    highest = std::max(highest, TweenUtils::EaseOutBack(0, 1, v));
  }
  EXPECT_NEAR(lowest, -0.1f, 0.002f);
  EXPECT_NEAR(highest, 1.1f, 0.002f);
  // The dip sits near 0.42 and the peak mirrors it.
  EXPECT_LT(TweenUtils::EaseInBack(0, 1, 0.42f), -0.099f);
  // 0.58 is 1 - 0.42: easing out is easing in turned around, so the dip of 0.1 below the start
  // becomes a peak of 0.1 above the end.
  EXPECT_GT(TweenUtils::EaseOutBack(0, 1, 0.58f), 1.099f);
}

TEST(TweenUtils, ElasticOvershootsThenDecays) {
  // Two swings: crests past the end at 0.25 and 0.75, each smaller than the one before.
  float first = TweenUtils::Elastic(0, 1, 0.25f, 2) - 1;
  float second = TweenUtils::Elastic(0, 1, 0.75f, 2) - 1;
  // With two swings the cosine is -1 at 0.25 and at 0.75, so only the decay is left above the end:
  // 2^-2.5 is about 0.177 and 2^-7.5 about 0.0055, a 32nd of it.
  EXPECT_NEAR(first, std::pow(2.f, -2.5f), 1e-5f);
  EXPECT_NEAR(second, std::pow(2.f, -7.5f), 1e-5f);
  // Between them it swings back below the end.
  EXPECT_LT(TweenUtils::Elastic(0, 1, 0.5f, 2), 1);
}

TEST(TweenUtils, OnlySpringAndElasticClampProgress) {
  EXPECT_FLOAT_EQ(TweenUtils::Spring(0, 1, -0.5f), TweenUtils::Spring(0, 1, 0));
  EXPECT_FLOAT_EQ(TweenUtils::Spring(0, 1, 1.5f), TweenUtils::Spring(0, 1, 1));
  EXPECT_FLOAT_EQ(TweenUtils::Elastic(0, 1, -0.5f, 1), TweenUtils::Elastic(0, 1, 0, 1));
  EXPECT_FLOAT_EQ(TweenUtils::Elastic(0, 1, 3, 1), TweenUtils::Elastic(0, 1, 1, 1));
  // The others continue their formulas: Bounce with its first segment below 0 and its last above 1.
  EXPECT_FLOAT_EQ(TweenUtils::CubicEaseIn(0, 1, -0.5f), -0.125f);
  // One plus (2 - 1) cubed is 2. Bounce below 0 comes out positive because its first segment is a
  // square: 7.5625 * 0.01 = 0.075625.
  EXPECT_FLOAT_EQ(TweenUtils::CubicEaseOut(0, 1, 2), 2);
  EXPECT_NEAR(TweenUtils::Bounce(0, 1, -0.1f), 0.075625f, 1e-6f);
  EXPECT_NEAR(TweenUtils::Bounce(0, 1, 1.1f), 1.144375f, 1e-5f);
}

TEST(TweenUtils, ElasticWithoutOscillationIsAPlainApproach) {
  // With no swings the cosine factor stays 1 and only the decay remains: at 0.3 the result is 6 -
  // 4 / 8 = 5.5. The NaN check comes first because a zero swing count is where a division by it
  // would show.
  for (float v : {0.f, 0.3f, 0.7f, 1.f}) {
    float got = TweenUtils::Elastic(2, 6, v, 0);
    ASSERT_FALSE(std::isnan(got)) << v;
    EXPECT_NEAR(got, 6 - 4 * std::pow(2.f, -10 * v), 1e-5f) << v;
  }
}

TEST(TweenUtils, TweenDispatchesLikeTheNamedCurves) {
  struct Case {
    int type;
    Curve fn;
  };
  const Case cases[] = {
      {1, TweenUtils::CubicEaseIn}, {2, TweenUtils::CubicEaseOut}, {3, TweenUtils::CubicEaseInOut},
      {4, TweenUtils::EaseInBack},  {5, TweenUtils::EaseOutBack},  {6, TweenUtils::Bounce},
      {7, TweenUtils::Spring},
  };
  // The comparison is exact, as the dispatcher has to pass its arguments through unchanged.
  // Progress values outside 0 to 1 show that it adds no clamping of its own to these seven curves.
  for (const Case& c : cases)
    for (float t : {-0.25f, 0.f, 0.3f, 0.5f, 0.8f, 1.f, 1.5f})
      EXPECT_EQ(TweenUtils::Tween(static_cast<TweenType>(c.type), 3, 9, t), c.fn(3, 9, t)) << c.type << " at " << t;
}

TEST(TweenUtils, TweenLinearClampsAndCatchesUnknownTypes) {
  EXPECT_FLOAT_EQ(TweenUtils::Tween(TweenType::Linear, 0, 10, 1.5f), 10);
  // The same progress of 1.5 is not clamped here: 10 * 1.5^3 = 33.75.
  EXPECT_FLOAT_EQ(TweenUtils::Tween(TweenType::CubicEaseIn, 0, 10, 1.5f), 33.75f);
  // Numbers outside 1 to 7 give the clamped straight line: at 0.25 it is 2 + 4 * 0.25 = 3, and
  // progress -1 and 2 stop at the ends.
  for (int type : {0, 8, -1, 100}) {
    SCOPED_TRACE(type);
    auto typ = static_cast<TweenType>(type);
    EXPECT_FLOAT_EQ(TweenUtils::Tween(typ, 2, 6, 0.25f), 3);
    EXPECT_FLOAT_EQ(TweenUtils::Tween(typ, 2, 6, -1), 2);
    EXPECT_FLOAT_EQ(TweenUtils::Tween(typ, 2, 6, 2), 6);
  }
}

}  // namespace
}  // namespace lull
