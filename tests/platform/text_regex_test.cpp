#include "platform/text/regex.h"

#include <gtest/gtest.h>

#include <string>

namespace lull {

void PrintTo(RegexResult r, std::ostream* os) {
  constexpr const char* kNames[] = {"Match", "NoMatch", "LimitExceeded", "InvalidUtf8", "NotCompiled"};
  *os << kNames[static_cast<int>(r)];
}

namespace {

// The newsletter form's address pattern, letter for letter.
constexpr std::string_view kAddressPattern =
    R"(^[\w!#$%&'*+\-/=?\^_`{|}~]+(\.[\w!#$%&'*+\-/=?\^_`{|}~]+)*@((([\-\w]+\.)+[a-zA-Z]{2,4})|(([0-9]{1,3}\.){3}[0-9]{1,3}))$)";

struct AddressCase {
  const char* text;
  bool valid;
};

TEST(RegexTest, AddressPatternTable) {
  Regex address(kAddressPattern);
  ASSERT_TRUE(address.Ok()) << address.CompileError().message;

  const AddressCase cases[] = {
      {"a@b.co", true},
      {"first.last@example.com", true},
      {"x@sub.domain.info", true},  // 4-letter last label
      {"x@domain.c", false},        // 1-letter last label
      {"x@domain.museum", false},   // 6 letters
      {"x@domain.email", false},    // 5 letters
      {"x@domain.c0m", false},      // last label must be ASCII letters
      {"x@domain.рф", false},       // ... not any script's letters
      {"x@my-host.org", true},      // hyphen in a label
      {"x@1.2.3.4", true},
      {"x@999.999.999.999", true},  // digit groups are not range-checked
      {"x@1.2.3", false},
      {"x@1.2.3.4.5", false},
      {"x@1234.2.3.4", false},
      {"o'brien+tag@example.com", true},  // symbols of the local part
      {"!#$%&'*+-/=?^_`{|}~@example.com", true},
      {"müller@example.de", true},  // Unicode letters in the local part
      {"пользователь@example.ru", true},
      {"用户@example.cn", true},
      {"ユーザー１２@example.jp", true},  // full-width digits are word characters
      {"a..b@example.com", false},        // empty run between dots
      {".a@example.com", false},
      {"a.@example.com", false},
      {"a@@example.com", false},
      {"@example.com", false},
      {"a@", false},
      {"a b@example.com", false},
      {"", false},
      {"a@b.co\n", false},  // a trailing line feed is not part of an address
      {"\na@b.co", false},
  };
  for (const AddressCase& c : cases) {
    EXPECT_EQ(address.FullMatch(c.text), c.valid) << '"' << c.text << '"';
  }
}

TEST(RegexTest, FullMatchCoversTheWholeTextEvenWithoutAnchorsInThePattern) {
  Regex digits(R"(\d+)");
  EXPECT_TRUE(digits.FullMatch("123"));
  EXPECT_FALSE(digits.FullMatch("123x"));
  EXPECT_FALSE(digits.FullMatch("x123"));
  Regex alternation("a|ab");  // the first alternative must not end the attempt early
  EXPECT_TRUE(alternation.FullMatch("ab"));
}

TEST(RegexTest, CompileErrorIsReportedWithItsOffset) {
  Regex broken("abc(def");
  EXPECT_FALSE(broken.Ok());
  EXPECT_FALSE(broken.CompileError().message.empty());
  EXPECT_EQ(broken.CompileError().offset, 7u);
  EXPECT_EQ(broken.Match("abcdef"), RegexResult::NotCompiled);
  EXPECT_FALSE(broken.FullMatch("abcdef"));

  Regex badUtf8Pattern("a\xff");
  EXPECT_FALSE(badUtf8Pattern.Ok());
  EXPECT_FALSE(badUtf8Pattern.CompileError().message.empty());
}

TEST(RegexTest, InvalidUtf8SubjectIsRejectedDistinctly) {
  Regex address(kAddressPattern);
  const std::string subjects[] = {
      "a\xff@example.com",           // byte that never occurs in UTF-8
      "a\xc3@example.com",           // truncated two-byte sequence
      "\xc0\xaf@example.com",        // overlong encoding of '/'
      "\xed\xa0\x80@example.com",    // surrogate half
      std::string("ab\xe2\x82", 4),  // truncated at the very end
  };
  for (const std::string& s : subjects) {
    EXPECT_EQ(address.Match(s), RegexResult::InvalidUtf8) << s;
  }
}

TEST(RegexTest, HostileSubjectHitsTheLimitInsteadOfRunningAway) {
  // Nested quantifiers against a long run with no way to finish: exponential backtracking.
  Regex catastrophic(R"((\w+\s?)+$)");
  std::string hostile(10 * 1024, 'a');
  hostile.back() = '!';
  EXPECT_EQ(catastrophic.Match(hostile), RegexResult::LimitExceeded);
  EXPECT_FALSE(catastrophic.FullMatch(hostile));

  // The same pattern answers normally on a short subject, and raising the limit is honoured: the
  // limit is what stopped the work, not some other failure.
  EXPECT_EQ(catastrophic.Match("ab cd"), RegexResult::Match);
  std::string shortHostile(8, 'a');
  shortHostile.back() = '!';
  EXPECT_EQ(catastrophic.Match(shortHostile), RegexResult::NoMatch);
  catastrophic.SetLimits({.matchLimit = 50, .depthLimit = 2000, .heapLimitKiB = 2048});
  EXPECT_EQ(catastrophic.Match(shortHostile), RegexResult::LimitExceeded);
}

TEST(RegexTest, AddressPatternAnswersLongHostileSubjects) {
  Regex address(kAddressPattern);
  const std::string longRun(10 * 1024, 'a');
  std::string manyLabels;
  while (manyLabels.size() < 10 * 1024) manyLabels += "a-";
  const std::string hostile[] = {
      longRun + "@",
      longRun + "@" + longRun,
      "a@" + manyLabels + ".toolong",
      "a@" + std::string(10 * 1024, '.'),
  };
  for (const std::string& s : hostile) {
    EXPECT_NE(address.Match(s), RegexResult::Match);
  }
  // A long but valid address still matches within the default limits.
  EXPECT_EQ(address.Match(longRun + "@example.com"), RegexResult::Match);
}

TEST(RegexTest, MovedRegexKeepsWorking) {
  Regex source(R"(\w+)");
  Regex moved(std::move(source));
  EXPECT_TRUE(moved.FullMatch("héllo"));
  Regex assigned("x");
  assigned = std::move(moved);
  EXPECT_TRUE(assigned.FullMatch("wörd"));
  EXPECT_FALSE(assigned.FullMatch("two words"));
}

}  // namespace
}  // namespace lull
