// Easing curves: each maps a progress value onto a shaped path from a start value to an end value.
// The screen animations use them for springy count-ups, ring scales, fades and zooms.
// Surface: TweenType; TweenUtils::Tween, CubicEaseIn/Out/InOut, EaseInBack, EaseOutBack, Bounce,
// Spring, Elastic. Every function takes the end value (not the change) and is stateless.
#pragma once

namespace lull {

// The curves Tween can dispatch to; the integer values are stable (scenes store them).
enum class TweenType : int {
  Linear = 0,
  CubicEaseIn = 1,
  CubicEaseOut = 2,
  CubicEaseInOut = 3,
  EaseInBack = 4,
  EaseOutBack = 5,
  Bounce = 6,
  Spring = 7,
};

class TweenUtils {
 public:
  // Dispatches on typ; Linear and any value outside 1..7 interpolate linearly with t clamped to [0,1].
  static float Tween(TweenType typ, float b, float c, float t);

  // The cubic and back curves and Bounce do not clamp their progress: outside [0,1] they continue
  // their formulas.
  static float CubicEaseIn(float b, float c, float t);
  static float CubicEaseOut(float b, float c, float t);
  static float CubicEaseInOut(float b, float c, float t);
  // Dips about 10 % of the change below start before rising to end.
  static float EaseInBack(float start, float end, float value);
  // Overshoots end by about 10 % of the change before settling.
  static float EaseOutBack(float start, float end, float value);
  static float Bounce(float start, float end, float value);

  // Spring and Elastic clamp their progress to [0,1].
  static float Spring(float start, float end, float value);
  // Starts at start, overshoots end and decays towards it; at value 1 it sits 1/1024 of the change
  // short of end. `oscilations` whole swings over the range; 0 gives the limit of ever slower
  // swings, a plain exponential approach without overshoot.
  static float Elastic(float start, float end, float value, float oscilations);
};

}  // namespace lull
