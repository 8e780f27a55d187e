// Where text sits inside its rectangle, and where a layout group puts its children: one of nine anchors.
// Surface: TextAnchor, AnchorFraction (0 = left/bottom, 0.5 = centre, 1 = right/top per axis).
#pragma once

#include "platform/math/math_types.h"

namespace lull {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// The anchor as fractions of a rectangle, x from its left edge and y from its bottom edge.
constexpr Vec2 AnchorFraction(TextAnchor a) {
  int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, 1.f - static_cast<float>(i / 3) * 0.5f};
}

}  // namespace lull
