/*
 * Computes eased values as the start plus the change times a shape factor, which is 0 at progress
 * 0 and 1 at progress 1. Elastic instead works back from the end value with a decaying sine. Tween
 * selects a curve by its stored type, while Elastic has no type and must be called directly. The
 * functions share constants but no state.
 */
#include "util/tween_utils.h"

#include <algorithm>
#include <cmath>

namespace lull {

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
// The classic back overshoot, and the same plus one (kept as its own literal, as the curves define it).
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackOvershootPlusOne = 2.70158f;

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
}  // namespace

float TweenUtils::Tween(TweenType typ, float b, float c, float t) {
  switch (typ) {
    case TweenType::CubicEaseIn:
      return CubicEaseIn(b, c, t);
    case TweenType::CubicEaseOut:
      return CubicEaseOut(b, c, t);
    case TweenType::CubicEaseInOut:
      return CubicEaseInOut(b, c, t);
    case TweenType::EaseInBack:
      return EaseInBack(b, c, t);
    case TweenType::EaseOutBack:
      return EaseOutBack(b, c, t);
    case TweenType::Bounce:
      return Bounce(b, c, t);
    case TweenType::Spring:
      return Spring(b, c, t);
    case TweenType::Linear:
      break;
  }
  // Linear, and any stored value this build does not know.
  return b + (c - b) * Clamp01(t);
}

float TweenUtils::CubicEaseIn(float b, float c, float t) {
  float d = c - b;
  return b + d * t * t * t;
}

float TweenUtils::CubicEaseOut(float b, float c, float t) {
  float d = c - b;
  float u = t - 1;
  return b + d * (u * u * u + 1);
}

// Two half-size cubics meet at the midpoint: t = 0.25 gives 1/16 of the change, t = 0.75 gives
// 15/16.
float TweenUtils::CubicEaseInOut(float b, float c, float t) {
  float half = (c - b) / 2;
  float w = 2 * t;
  if (w < 1) return b + half * w * w * w;
  w -= 2;
  return b + half * (w * w * w + 2);
}

float TweenUtils::EaseInBack(float start, float end, float value) {
  float d = end - start;
  // The bracket is negative until value passes about 0.63, which causes the dip; at 1 the two
  // constants differ by exactly one, so the curve lands on end.
  return start + d * value * value * (kBackOvershootPlusOne * value - kBackOvershoot);
}

float TweenUtils::EaseOutBack(float start, float end, float value) {
  float d = end - start;
  float u = value - 1;
  return start + d * (u * u * (kBackOvershootPlusOne * u + kBackOvershoot) + 1);
}

// Four parabolas with the same curvature meet at end. The later three sink to 0.75, 0.9375 and
// 0.984375 of the change at their middles.
float TweenUtils::Bounce(float start, float end, float value) {
  constexpr float k = 7.5625f;
  float d = end - start;
  float a;
  if (value < 1 / 2.75f) {
    a = k * value * value;
  } else if (value < 2 / 2.75f) {
    float u = value - 1.5f / 2.75f;
    a = k * u * u + 0.75f;
  } else if (value < 2.5f / 2.75f) {
    float u = value - 2.25f / 2.75f;
    a = k * u * u + 0.9375f;
  } else {
    float u = value - 2.625f / 2.75f;
    a = k * u * u + 0.984375f;
  }
  return start + d * a;
}

float TweenUtils::Spring(float start, float end, float value) {
  // Without the clamp, a value above 1 would give pow a negative base with a fractional exponent,
  // which is NaN.
  float v = Clamp01(value);
  float a = std::sin(kPi * v * (0.2f + 2.5f * v * v * v));
  float g = (v + a * std::pow(1 - v, 2.2f)) * (1 + 1.2f * (1 - v));
  return start + (end - start) * g;
}

float TweenUtils::Elastic(float start, float end, float value, float oscilations) {
  float v = Clamp01(value);
  float d = end - start;
  // With no oscillation the period is infinite and the phase tends to -pi/2 (sine -1) everywhere.
  float s = -1;
  if (oscilations != 0) {
    float p = 1 / oscilations;
    // The quarter-period shift makes the sine -1 at v = 0, so the result begins at start. With 3
    // oscillations, end is first crossed at v = 1/12.
    float phase = ((v - p / 4) * kTwoPi) / p;
    s = std::sin(phase);
  }
  return end + d * std::pow(2.f, -10 * v) * s;
}

}  // namespace lull
