// Gradient evaluation: between keys, outside them, alpha keys apart from colour keys, both modes.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/gradient.h"

namespace lull {
namespace {

struct Case {
  float t;
  Color expected;
};

void Check(const Gradient& g, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    Color got = g.Evaluate(c.t);
    SCOPED_TRACE(testing::Message() << "t = " << c.t);
    EXPECT_NEAR(got.r, c.expected.r, 1e-5f);
    EXPECT_NEAR(got.g, c.expected.g, 1e-5f);
    EXPECT_NEAR(got.b, c.expected.b, 1e-5f);
    EXPECT_NEAR(got.a, c.expected.a, 1e-5f);
  }
}

// Keys given out of order: they are sorted by time. Colour keys' own alpha is ignored.
Gradient ThreeColours(GradientMode mode) {
  Gradient g({{{0, 0, 1, 0.3f}, 1.0f}, {{1, 0, 0, 0.3f}, 0.2f}, {{0, 1, 0, 0.3f}, 0.6f}}, {{0, 0.5f}, {1, 0}});
  g.mode = mode;
  return g;
}

TEST(GradientTest, BlendInterpolatesBetweenKeysAndHoldsTheEndsOutside) {
  Check(ThreeColours(GradientMode::Blend), {
                                               {-1.0f, {1, 0, 0, 1}},    // clamped to 0
                                               {0.0f, {1, 0, 0, 1}},     // before the first colour key: its colour
                                               {0.1f, {1, 0, 0, 0.8f}},  // alpha falls from 1 at 0 to 0 at 0.5
                                               {0.2f, {1, 0, 0, 0.6f}},
                                               {0.4f, {0.5f, 0.5f, 0, 0.2f}},
                                               {0.5f, {0.25f, 0.75f, 0, 0}},
                                               {0.6f, {0, 1, 0, 0}},  // after the last alpha key: its alpha
                                               {0.8f, {0, 0.5f, 0.5f, 0}},
                                               {1.0f, {0, 0, 1, 0}},
                                               {3.0f, {0, 0, 1, 0}},
                                           });
}

TEST(GradientTest, FixedTakesTheNextKeyUpToAndIncludingItsTime) {
  Check(ThreeColours(GradientMode::Fixed), {
                                               {0.0f, {1, 0, 0, 1}},
                                               {0.2f, {1, 0, 0, 0}},
                                               {0.21f, {0, 1, 0, 0}},
                                               {0.6f, {0, 1, 0, 0}},
                                               {0.61f, {0, 0, 1, 0}},
                                               {1.0f, {0, 0, 1, 0}},
                                           });
}

TEST(GradientTest, SingleKeysAndKeysAtEqualTimes) {
  Gradient one({{{0.2f, 0.4f, 0.6f}, 0.7f}}, {{0.5f, 0.1f}});
  Check(one, {{0, {0.2f, 0.4f, 0.6f, 0.5f}}, {0.7f, {0.2f, 0.4f, 0.6f, 0.5f}}, {1, {0.2f, 0.4f, 0.6f, 0.5f}}});
  // A hard edge: two keys at 0.5. Below it the first, above it the second.
  Gradient edge({{{1, 0, 0}, 0}, {{1, 0, 0}, 0.5f}, {{0, 0, 1}, 0.5f}, {{0, 0, 1}, 1}}, {{1, 0}});
  Check(edge, {{0.49f, {1, 0, 0, 1}}, {0.5f, {1, 0, 0, 1}}, {0.51f, {0, 0, 1, 1}}});
}

TEST(GradientTest, KeyListsThatDoNotFitAreRefusedAndTheOldKeysKept) {
  Gradient g;
  Check(g, {{0.3f, {1, 1, 1, 1}}});
  std::vector<GradientColorKey> nine(9, {{0, 0, 0}, 0.5f});
  std::vector<GradientAlphaKey> alpha{{0.25f, 0}};
  EXPECT_FALSE(g.SetKeys(nine, alpha));
  EXPECT_FALSE(g.SetKeys({}, alpha));
  EXPECT_EQ(g.colorKeys().size(), 2u);
  Check(g, {{0.3f, {1, 1, 1, 1}}});

  std::vector<GradientColorKey> eight;
  for (int i = 0; i < 8; ++i) eight.push_back({{static_cast<float>(i) / 7, 0, 0}, 1.f - static_cast<float>(i) / 7});
  ASSERT_TRUE(g.SetKeys(eight, alpha));
  EXPECT_EQ(g.colorKeys().front().time, 0.f);
  EXPECT_EQ(g.colorKeys().back().time, 1.f);
  Check(g, {{0.f, {1, 0, 0, 0.25f}}, {1.f, {0, 0, 0, 0.25f}}});
}

}  // namespace
}  // namespace lull
