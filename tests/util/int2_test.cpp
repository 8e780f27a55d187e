// The integer 2-vector: conversion from floats, arithmetic, distances, equality and hashing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>

#include "util/int2.h"

namespace lull {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(Int2, FromFloatsTruncatesTowardZero) {
  struct Case {
    Vec2 v;
    Int2 want;
  };
  const Case cases[] = {
      {{-1.7f, 2.9f}, {-1, 2}},
      {{0.999f, -0.999f}, {0, 0}},
      {{-3, 3}, {-3, 3}},
      // Out of range saturates and NaN reads as 0 rather than being undefined.
      {{1e10f, -1e10f}, {kMax, kMin}},
      {{std::nanf(""), 5.5f}, {0, 5}},
  };
  for (const Case& c : cases) {
    Int2 got = c.v;  // the implicit conversion
    EXPECT_EQ(got, c.want) << c.v.x << "," << c.v.y << " gave " << got.ToString();
  }
}

TEST(Int2, ArithmeticIsComponentWise) {
  struct Case {
    const char* what;
    Int2 got, want;
  };
  const Int2 a{7, -9}, b{2, 4};
  const Case cases[] = {
      {"a+b", a + b, {9, -5}},
      {"a-b", a - b, {5, -13}},
      {"a*b", a * b, {14, -36}},
      {"a/b truncates toward zero", a / b, {3, -2}},
      {"a+n", a + 3, {10, -6}},
      {"a-n", a - 3, {4, -12}},
      {"a*n", a * -2, {-14, 18}},
      {"a/n", a / 2, {3, -4}},
      {"negative/negative", Int2{-7, -8} / Int2{-2, -3}, {3, 2}},
      // Defined at the edges: overflow wraps, a zero divisor gives 0 in that component.
      {"overflow wraps", Int2{kMax, kMin} + 1, {kMin, kMin + 1}},
      {"min / -1 wraps", Int2{kMin, 6} / -1, {kMin, -6}},
      {"divide by zero component", Int2{5, 6} / Int2{0, 2}, {0, 3}},
      {"divide by zero", Int2{5, -6} / 0, {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what << ": " << c.got.ToString();
}

TEST(Int2, Distances) {
  struct Case {
    Int2 a, b;
    int32_t euclid, grid;
  };
  const Case cases[] = {
      {{0, 0}, {3, -4}, 5, 4},
      {{0, 0}, {1, 1}, 1, 1},  // 1.414 truncated
      {{2, 2}, {2, 2}, 0, 0},
      {{-5, 10}, {5, -10}, 22, 20},  // 22.36
      {Int2::zero(), Int2::one(), 1, 1},
      // Far apart: the differences do not fit 32 bits, the results saturate.
      {{kMin, 0}, {kMax, 0}, kMax, kMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a.ToString() + " " + c.b.ToString());
    EXPECT_EQ(Int2::Distance(c.a, c.b), c.euclid);
    EXPECT_EQ(Int2::Distance(c.b, c.a), c.euclid);
    EXPECT_EQ(Int2::GridDistance(c.a, c.b), c.grid);
    EXPECT_EQ(Int2::GridDistance(c.b, c.a), c.grid);
  }
}

TEST(Int2, EqualityAndHashing) {
  EXPECT_TRUE(Int2(3, 4) == Int2(3, 4));
  EXPECT_TRUE(Int2(3, 4) != Int2(4, 3));
  EXPECT_TRUE(Int2(3, 4) != Int2(3, 5));
  EXPECT_TRUE(Int2(3, 4).Equals(Int2(3, 4)));
  EXPECT_FALSE(Int2(3, 4).Equals(Int2(3, -4)));
  EXPECT_EQ(Int2(3, 4).GetHashCode(), Int2(3, 4).GetHashCode());
  EXPECT_EQ(Int2::zero(), Int2(0, 0));
  EXPECT_EQ(Int2::one(), Int2(1, 1));

  // A grid of cells used as keys: swapped and neighbouring cells stay distinct.
  std::unordered_set<Int2> cells;
  for (int x = -20; x < 20; ++x)
    for (int y = -20; y < 20; ++y) cells.insert({x, y});
  EXPECT_EQ(cells.size(), 1600u);
  EXPECT_EQ(cells.count({-20, 19}), 1u);
  EXPECT_EQ(cells.count({20, 0}), 0u);
  std::unordered_set<size_t> hashes;
  for (const Int2& c : cells) hashes.insert(c.GetHashCode());
  EXPECT_EQ(hashes.size(), cells.size());
}

TEST(Int2, ToString) {
  EXPECT_EQ(Int2(3, -4).ToString(), "[Int2: 3,-4]");
  EXPECT_EQ(Int2::zero().ToString(), "[Int2: 0,0]");
}

}  // namespace
}  // namespace lull
