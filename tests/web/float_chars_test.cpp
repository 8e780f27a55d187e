// The browser build's floating-point to_chars stands in for the C++ library's: every format must
// give exactly the text the real std::to_chars gives here, since inspector values, the slider's
// label and the tilt readout are compared and shown as text.
#include "platform/web/compat/float_chars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace lull::web {
namespace {

// to_chars writes no terminating zero, so the text's length comes from the returned end pointer.
// `first` has to be the start of the same buffer the call wrote to.
std::string Text(std::to_chars_result r, char* first) {
  EXPECT_EQ(r.ec, std::errc{});
  return std::string(first, r.ptr);
}

// The values sit where formatting tends to change: the sign of negative zero, 100000 against
// 100001 (the shortest form is "1e+05" for one and "100001" for the other), fractions without an
// exact binary form, 2^24, where floats stop holding every integer, and the limits of both types.
const std::vector<double>& Values() {
  static const std::vector<double> values = {
      0.0,
      -0.0,
      1.0,
      -1.0,
      0.5,
      0.1,
      1.0 / 3,
      2.0 / 3,
      100000.0,
      1e5 + 1,
      123456789.0,
      1e20,
      1e-7,
      1.5e-5,
      0.000123,
      3.14159265358979,
      1234.5,
      99.99,
      1e21,
      7e22,
      16777216.0,
      0.05,
      2.5,
      60.0,
      0.0166666,
      std::numeric_limits<float>::max(),
      std::numeric_limits<float>::min(),
      std::numeric_limits<float>::denorm_min(),
      std::numeric_limits<double>::max(),
      std::numeric_limits<double>::min(),
  };
  return values;
}

const std::chars_format kFormats[] = {std::chars_format::fixed, std::chars_format::scientific,
                                      std::chars_format::general};

TEST(FloatChars, ShortestTextMatchesTheLibrary) {
  for (double d : Values()) {
    const float f = static_cast<float>(d);
    // Fixed notation needs the room: the largest double has 309 digits before the point, and the
    // smallest normal one has over 300 zeros after it.
    char want[512], got[512];
    SCOPED_TRACE("value " + std::to_string(d));
    // The flag asks for the shortest text that reads back as the same float. For 0.1f that is
    // "0.1"; seen as a double, the same value would need 0.10000000149011612.
    EXPECT_EQ(Text(FloatChars(got, got + sizeof got, f, true), got),
              Text(std::to_chars(want, want + sizeof want, f), want));
    if (std::isfinite(static_cast<double>(f)) || !std::isfinite(d)) {
      EXPECT_EQ(Text(FloatChars(got, got + sizeof got, d, false), got),
                Text(std::to_chars(want, want + sizeof want, d), want));
    }
    for (std::chars_format fmt : kFormats) {
      SCOPED_TRACE("format " + std::to_string(static_cast<int>(fmt)));
      EXPECT_EQ(Text(FloatChars(got, got + sizeof got, f, true, fmt), got),
                Text(std::to_chars(want, want + sizeof want, f, fmt), want));
      EXPECT_EQ(Text(FloatChars(got, got + sizeof got, d, false, fmt), got),
                Text(std::to_chars(want, want + sizeof want, d, fmt), want));
    }
  }
}

TEST(FloatChars, PrecisionMatchesTheLibrary) {
  for (double d : Values()) {
    for (std::chars_format fmt : kFormats) {
      // With a precision no float flag is needed: widening a float to double is exact, so the
      // digits are the same. Precision 0 brings out ties, such as 2.5 in fixed notation, which
      // goes to the even "2".
      for (int precision : {0, 1, 2, 6, 12}) {
        const float f = static_cast<float>(d);
        char want[512], got[512];
        SCOPED_TRACE("value " + std::to_string(d) + " format " + std::to_string(static_cast<int>(fmt)) + " precision " +
                     std::to_string(precision));
        EXPECT_EQ(Text(FloatChars(got, got + sizeof got, f, fmt, precision), got),
                  Text(std::to_chars(want, want + sizeof want, f, fmt, precision), want));
      }
    }
  }
}

TEST(FloatChars, NonFiniteValues) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
      {-std::numeric_limits<double>::quiet_NaN(), "-nan"},
  };
  // Both sides are held against the literal text, so the sign of a NaN has to survive in each of
  // them.
  for (const auto& c : cases) {
    char got[16], want[16];
    EXPECT_EQ(Text(FloatChars(got, got + sizeof got, c.value, false), got), c.text);
    EXPECT_EQ(Text(std::to_chars(want, want + sizeof want, c.value), want), c.text);
  }
}

TEST(FloatChars, TooSmallABufferReportsItAndWritesNothingPast) {
  // Only the first three characters are offered, so the x at index 3 is the first one that must
  // survive. 123456 needs six characters, and so does 3.1416 below; on failure the returned
  // pointer is the end of the range, as with std::to_chars. What the three characters hold
  // afterwards is not checked.
  char buf[8] = "xxxxxxx";
  auto r = FloatChars(buf, buf + 3, 123456.0, false);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(r.ptr, buf + 3);
  EXPECT_EQ(buf[3], 'x');
  r = FloatChars(buf, buf + 3, 3.14159, std::chars_format::fixed, 4);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(buf[3], 'x');
}

}  // namespace
}  // namespace lull::web
