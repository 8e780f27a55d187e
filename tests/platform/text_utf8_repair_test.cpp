/*
 * Checks how ill-formed UTF-8 is detected and replaced by U+FFFD. One table drives three
 * functions: IsValidUtf8 judges the input, ValidUtf8 returns a repaired string, and RepairUtf8
 * must reach the same result by changing its argument in place.
 */
#include "platform/text/utf8_repair.h"

#include <gtest/gtest.h>

#include <string>

namespace lull {
namespace {

constexpr const char* kR = "\xEF\xBF\xBD";  // U+FFFD

TEST(Utf8RepairTest, EachMaximalIllFormedSubsequenceBecomesOneReplacement) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  const std::string r = kR;
  // E2 82 could still begin a valid character, so the pair becomes one replacement. E0 80 could
  // not, so in E0 80 AF each byte is replaced separately.
  const Case cases[] = {
      {"empty", "", ""},
      {"ASCII with controls", std::string("a\tb\0c", 5), std::string("a\tb\0c", 5)},
      {"two-, three- and four-byte forms", "\xc3\xa9\xe2\x80\x94\xf0\x9f\x98\x8a",
       "\xc3\xa9\xe2\x80\x94\xf0\x9f\x98\x8a"},
      {"the edges of the ranges", "\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf",
       "\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf"},
      {"stray bytes one each",
       "a\xff\xfe"
       "b",
       "a" + r + r + "b"},
      {"lone continuation bytes", "\x80\xbf", r + r},
      {"C0 and C1 leads are overlong", "\xc0\xaf\xc1\xbf", r + r + r + r},
      {"overlong three-byte form", "\xe0\x80\xaf", r + r + r},
      {"surrogate", "\xed\xa0\x80", r + r + r},
      {"past U+10FFFF", "\xf4\x90\x80\x80", r + r + r + r},
      {"F5 and above never lead", "\xf5\x80", r + r},
      {"truncated three-byte form", "\xe2\x82", r},
      {"truncated four-byte form before ASCII",
       "\xf0\x9f\x98"
       "x",
       r + "x"},
      {"a lead cut off by another lead", "\xe2\xc3\xa9", r + "\xc3\xa9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Well-formed input is exactly the input that repair leaves alone, so comparing the two
    // columns gives the expected verdict.
    EXPECT_EQ(IsValidUtf8(c.in), c.in == c.out);
    EXPECT_EQ(ValidUtf8(c.in), c.out);
    EXPECT_TRUE(IsValidUtf8(ValidUtf8(c.in)));
    std::string inPlace = c.in;
    RepairUtf8(inPlace);
    EXPECT_EQ(inPlace, c.out);
  }
}

}  // namespace
}  // namespace lull
