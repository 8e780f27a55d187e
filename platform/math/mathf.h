// Scalar helpers every fade and smoothing in lull is built from.
// Lerp clamps its factor; MoveTowards never overshoots; RoundToEven rounds halves to the even integer.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/math/math_types.h"

namespace lull::mathf {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.f;
inline constexpr float kRad2Deg = 180.f / kPi;

constexpr float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Fraction of the way v lies from a to b, clamped to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.f; }

// Moves `current` toward `target` by at most `maxDelta`, reaching it when it is within reach.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

// Nearest integer, halves to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
inline float RoundToEven(float v) { return std::nearbyint(v); }
inline int RoundToEvenInt(float v) { return static_cast<int>(std::nearbyint(v)); }

inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
  t = Clamp01(t);
  return a + (b - a) * t;
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  t = Clamp01(t);
  return a + (b - a) * t;
}
inline Color Lerp(Color a, Color b, float t) {
  t = Clamp01(t);
  return a + (b - a) * t;
}
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 d = target - current;
  float m = d.magnitude();
  if (m <= maxDelta || m == 0) return target;
  return current + d / m * maxDelta;
}

}  // namespace lull::mathf
