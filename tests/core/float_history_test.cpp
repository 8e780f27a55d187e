// The rolling float window: trimming, statistics after every Add, window changes, Clear and a window
// below 1.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/float_history.h"

namespace lull {
namespace {

void ExpectStats(const FloatHistory& h, std::vector<float> samples, float avg, float lo, float hi) {
  EXPECT_EQ(h.history, samples);
  EXPECT_FLOAT_EQ(h.average, avg);
  EXPECT_FLOAT_EQ(h.min, lo);
  EXPECT_FLOAT_EQ(h.max, hi);
}

TEST(FloatHistory, WindowKeepsTheNewestSamples) {
  struct Case {
    int count;
    std::vector<float> adds;
    std::vector<float> held;
    float avg, lo, hi;
    bool full;
  };
  const Case cases[] = {
      {3, {1, 5, 2, 8}, {5, 2, 8}, 5, 2, 8, true},
      {3, {1, 5}, {1, 5}, 3, 1, 5, false},
      {1, {4, -2, 7}, {7}, 7, 7, 7, true},
      {4, {-3, -1, -7, -5, -2}, {-1, -7, -5, -2}, -3.75f, -7, -1, true},
      // A window below 1 keeps just the newest sample and never counts as full.
      {0, {4, 9}, {9}, 9, 9, 9, false},
      {-5, {4, 9, -1}, {-1}, -1, -1, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.count << ", " << c.adds.size() << " samples");
    FloatHistory h(c.count);
    for (float a : c.adds) h.Add(a);
    ExpectStats(h, c.held, c.avg, c.lo, c.hi);
    EXPECT_EQ(h.isFull(), c.full);
  }
}

TEST(FloatHistory, NewAndClearedHistoriesAreEmpty) {
  FloatHistory h(5);
  EXPECT_EQ(h.count, 5);
  ExpectStats(h, {}, 0, 0, 0);
  EXPECT_FALSE(h.isFull());
  for (float a : {3.f, 9.f, -4.f, 2.f, 6.f}) h.Add(a);
  ASSERT_TRUE(h.isFull());

  h.Clear();
  ExpectStats(h, {}, 0, 0, 0);
  EXPECT_FALSE(h.isFull());
  EXPECT_EQ(h.count, 5);
  // The window length survived: five further samples fill it again, and only five are kept.
  for (int i = 0; i < 4; ++i) h.Add(1);
  EXPECT_FALSE(h.isFull());
  h.Add(1);
  EXPECT_TRUE(h.isFull());
  h.Add(11);
  ExpectStats(h, {1, 1, 1, 1, 11}, 3, 1, 11);
}

TEST(FloatHistory, LoweringCountTrimsAtTheNextAdd) {
  FloatHistory h(20);
  for (int i = 1; i <= 20; ++i) h.Add(static_cast<float>(i));
  ASSERT_TRUE(h.isFull());

  h.count = 5;
  // Nothing moves until the next sample: still 20 held, no longer full, statistics unchanged.
  EXPECT_FALSE(h.isFull());
  EXPECT_EQ(h.history.size(), 20u);
  EXPECT_FLOAT_EQ(h.average, 10.5f);

  h.Add(100);
  ExpectStats(h, {17, 18, 19, 20, 100}, 34.8f, 17, 100);
  EXPECT_TRUE(h.isFull());
}

TEST(FloatHistory, RaisingCountFillsUpAgain) {
  FloatHistory h(5);
  for (int i = 0; i < 5; ++i) h.Add(2);
  h.count = 20;
  EXPECT_FALSE(h.isFull());
  for (int i = 0; i < 14; ++i) {
    h.Add(4);
    EXPECT_FALSE(h.isFull()) << "after " << i + 1 << " more";
  }
  h.Add(4);
  EXPECT_TRUE(h.isFull());
  ExpectStats(h, std::vector<float>{2, 2, 2, 2, 2, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, 3.5f, 2, 4);
}

// A float sum can round the mean just past the extremes; the window must still describe itself
// consistently: average within [min, max], and a window of one repeated value averages to it exactly.
TEST(FloatHistory, AverageStaysBetweenMinAndMax) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> value(0, 100);
  FloatHistory h(30);
  for (int run = 0; run < 2000; ++run) {
    float v = value(rng);
    h.Clear();
    for (int i = 0; i < 30; ++i) h.Add(v);
    ASSERT_EQ(h.average, v) << "run " << run;
  }
  for (int i = 0; i < 5000; ++i) {
    h.Add(value(rng));
    ASSERT_LE(h.min, h.average);
    ASSERT_LE(h.average, h.max);
  }
}

// A steady owner adds a sample every frame; once the window has its storage nothing reallocates.
TEST(FloatHistory, SteadyAddsKeepTheirStorage) {
  FloatHistory h(30);
  h.Add(1);
  const float* storage = h.history.data();
  for (int i = 0; i < 500; ++i) h.Add(static_cast<float>(i));
  EXPECT_EQ(h.history.data(), storage);
  // A raised window takes its new storage once, then keeps it.
  h.count = 60;
  h.Add(0);
  storage = h.history.data();
  for (int i = 0; i < 500; ++i) h.Add(static_cast<float>(i));
  EXPECT_EQ(h.history.data(), storage);
}

}  // namespace
}  // namespace lull
