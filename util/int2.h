// A small integer 2-vector value type (grid cells, pixel steps): component-wise arithmetic, the
// Euclidean and chessboard distances, equality, a hash for unordered containers and a debug text.
// Surface: x, y; zero(), one(); from (x, y) or a Vec2 (truncated); + - * / with Int2 or int;
// == !=; Distance, GridDistance; Equals, GetHashCode, ToString; std::hash<Int2>.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "platform/math/math_types.h"

namespace lull {

struct Int2 {
  int32_t x = 0;
  int32_t y = 0;

  constexpr Int2() = default;
  constexpr Int2(int32_t x_, int32_t y_) : x(x_), y(y_) {}
  // Implicit on purpose: a Vec2 converts wherever an Int2 is expected, truncating toward zero.
  // Values beyond the integer range saturate and NaN reads as 0, rather than being undefined.
  Int2(Vec2 v) : x(Truncate(v.x)), y(Truncate(v.y)) {}  // NOLINT(google-explicit-constructor)

  static constexpr Int2 zero() { return {0, 0}; }
  static constexpr Int2 one() { return {1, 1}; }

  constexpr bool operator==(const Int2&) const = default;
  constexpr bool Equals(const Int2& o) const { return *this == o; }

  // Sums, differences and products wrap around on overflow (two's complement) instead of being
  // undefined. Division truncates toward zero; a zero divisor yields 0 in that component, and the
  // one overflowing quotient (min / -1) wraps to min.
  friend constexpr Int2 operator+(Int2 a, Int2 b) { return {Wrap(int64_t{a.x} + b.x), Wrap(int64_t{a.y} + b.y)}; }
  friend constexpr Int2 operator-(Int2 a, Int2 b) { return {Wrap(int64_t{a.x} - b.x), Wrap(int64_t{a.y} - b.y)}; }
  friend constexpr Int2 operator*(Int2 a, Int2 b) { return {Wrap(int64_t{a.x} * b.x), Wrap(int64_t{a.y} * b.y)}; }
  friend constexpr Int2 operator/(Int2 a, Int2 b) { return {Div(a.x, b.x), Div(a.y, b.y)}; }
  friend constexpr Int2 operator+(Int2 a, int32_t n) { return a + Int2{n, n}; }
  friend constexpr Int2 operator-(Int2 a, int32_t n) { return a - Int2{n, n}; }
  friend constexpr Int2 operator*(Int2 a, int32_t n) { return a * Int2{n, n}; }
  friend constexpr Int2 operator/(Int2 a, int32_t n) { return a / Int2{n, n}; }

  // Euclidean distance, truncated toward zero. The sum of squares is formed exactly in 64 bits and
  // then rooted in single precision.
  static int32_t Distance(Int2 a, Int2 b) {
    uint64_t dx = Abs(int64_t{a.x} - b.x);
    uint64_t dy = Abs(int64_t{a.y} - b.y);
    uint64_t sx = dx * dx, sy = dy * dy;  // each below 2^64
    // Only coordinates near the ends of the range can overflow the sum; those are rooted from the
    // float sum, which has lost the exactness anyway.
    float sq = sx > std::numeric_limits<uint64_t>::max() - sy ? static_cast<float>(sx) + static_cast<float>(sy)
                                                              : static_cast<float>(sx + sy);
    return Truncate(std::sqrt(sq));
  }
  // The chessboard distance max(|dx|, |dy|), saturated at the integer maximum.
  static constexpr int32_t GridDistance(Int2 a, Int2 b) {
    uint64_t dx = Abs(int64_t{a.x} - b.x);
    uint64_t dy = Abs(int64_t{a.y} - b.y);
    uint64_t m = dx > dy ? dx : dy;
    constexpr uint64_t kMax = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(m > kMax ? kMax : m);
  }

  // Equal values hash equally; both components are mixed so neighbouring cells spread out.
  size_t GetHashCode() const {
    uint64_t h = (uint64_t{static_cast<uint32_t>(x)} << 32) | static_cast<uint32_t>(y);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return static_cast<size_t>(h);
  }
  // "[Int2: 3,-4]"; for logs and test messages, not for a running frame.
  std::string ToString() const { return "[Int2: " + std::to_string(x) + "," + std::to_string(y) + "]"; }

 private:
  static constexpr int32_t Wrap(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
  }
  static constexpr uint64_t Abs(int64_t v) { return static_cast<uint64_t>(v < 0 ? -v : v); }
  static constexpr int32_t Div(int32_t a, int32_t b) {
    if (b == 0) return 0;
    if (b == -1) return Wrap(-int64_t{a});
    return a / b;
  }
  static int32_t Truncate(float f) {
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.f) return std::numeric_limits<int32_t>::max();
    if (f <= -2147483648.f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(f);
  }
};

}  // namespace lull

template <> struct std::hash<lull::Int2> {
  size_t operator()(const lull::Int2& v) const noexcept { return v.GetHashCode(); }
};
