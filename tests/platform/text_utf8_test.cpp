// The one UTF-8 reader: what counts as well formed, how far an ill-formed sequence reaches, the
// white space it trims and the upper-casing it does.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/utf8.h"

namespace lull {
namespace {

TEST(Utf8, DecodesOnlyWellFormedSequences) {
  struct Case {
    const char* bytes;
    bool valid;
    char32_t value;
    size_t length;
  };
  const Case cases[] = {
      {"A", true, 'A', 1},
      {"\xC3\xA9", true, 0xE9, 2},
      {"\xE3\x81\x82", true, 0x3042, 3},
      {"\xF0\x9F\x99\x82", true, 0x1F642, 4},
      {"\xF4\x8F\xBF\xBF", true, 0x10FFFF, 4},
      {"\xC0\xAF", false, utf8::kReplacement, 1},          // overlong '/'
      {"\xE0\x80\xAF", false, utf8::kReplacement, 1},      // overlong '/'
      {"\xF0\x80\x80\xAF", false, utf8::kReplacement, 1},  // overlong '/'
      {"\xED\xA0\x80", false, utf8::kReplacement, 1},      // a surrogate
      {"\xF4\x90\x80\x80", false, utf8::kReplacement, 1},  // past U+10FFFF
      {"\xE3\x81", false, utf8::kReplacement, 1},          // cut off
      {"\x80", false, utf8::kReplacement, 1},
      {"\xFF", false, utf8::kReplacement, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    const utf8::CodePoint cp = utf8::Decode(c.bytes, 0);
    EXPECT_EQ(cp.valid, c.valid);
    EXPECT_EQ(cp.value, c.value);
    EXPECT_EQ(cp.length, c.length);
    EXPECT_EQ(utf8::IsValid(c.bytes), c.valid);
  }
  EXPECT_EQ(utf8::FirstInvalid("ok \xC3\xA9 \xED\xA0\x80"), 6u);
}

TEST(Utf8, AnIllFormedSequenceReachesAsFarAsAValidOneCouldHave) {
  struct Case {
    const char* bytes;
    size_t length;
  };
  const Case cases[] = {
      {"\xE3\x81", 2},  // a cut-off kana
      {"\xE3\x81"
       "A",
       2},
      {"\xF0\x9F\x99"
       "A",
       3},                  // a cut-off emoji
      {"\xE0\x80\x80", 1},  // E0 never takes 80: nothing after the lead belongs to it
      {"\xED\xA0\x80", 1},  // nor ED a surrogate's A0
      {"\xF4\x90\x80\x80", 1},
      {"\xC0\x80", 1},
      {"\x80\x80", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    EXPECT_EQ(utf8::IllFormedLength(c.bytes, 0), c.length);
  }
}

TEST(Utf8, TrimsUnicodeWhiteSpaceOnly) {
  EXPECT_EQ(utf8::TrimWhiteSpace("\u3000\u00A0 text\u2028\t\u0085"), "text");
  EXPECT_EQ(utf8::TrimWhiteSpace("\u200Btext\uFEFF"), "\u200Btext\uFEFF");  // zero-width is not space
  EXPECT_EQ(utf8::TrimWhiteSpace(" \xA0text\xC2"), "\xA0text\xC2");         // stray bytes stay
  EXPECT_EQ(utf8::TrimWhiteSpace(" \t "), "");
}

TEST(Utf8, UpperCasesWithTheFullMappings) {
  struct Case {
    const char* text;
    const char* upper;
  };
  const Case cases[] = {
      {"minutes", "MINUTES"},
      {"straße", "STRASSE"},
      {"ŉ", "ʼN"},
      {"ﬁn", "FIN"},
      {"à l'œuvre", "À L'ŒUVRE"},
      {"минуты ελλάς", "МИНУТЫ ΕΛΛΆΣ"},
      {"ǆ", "Ǆ"},
      {"ｍｉｎ", "ＭＩＮ"},
      {"分 ok", "分 OK"},
      {"a\xFF"
       "b\xE3\x81",
       "A\xFF"
       "B\xE3\x81"},  // ill-formed bytes copied unchanged
  };
  for (const Case& c : cases) {
    std::string out = "> ";
    utf8::AppendUpperCase(c.text, out);
    EXPECT_EQ(out, std::string("> ") + c.upper) << c.text;
  }
}

}  // namespace
}  // namespace lull
