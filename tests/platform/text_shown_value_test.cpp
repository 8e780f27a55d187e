// Values from outside as a message echoes them: readable UTF-8, nothing a terminal would act on,
// and a length that keeps a refusal on one line.
#include "platform/text/shown_value.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/utf8_repair.h"

namespace lull {
namespace {

constexpr const char* kR = "\xEF\xBF\xBD";  // U+FFFD

// The table traces the order the results imply: repair first, then replacement of control
// characters, then the cut, so one U+FFFD takes one place of the limit. With a limit of 2, three
// \xff bytes give two replacements and an ellipsis.
TEST(ShownValueTest, OutsideTextIsRepairedDisarmedAndCut) {
  struct Case {
    const char* name;
    std::string in;
    size_t max;
    std::string out;
  };
  const std::string r = kR;
  // Some literals are split in two because a hex escape takes in each hex digit after it: "\xffb"
  // would be read as one escape, not as \xff and the letter b.
  const Case cases[] = {
      {"plain text stays", "/home/ana/diary.json", 120, "/home/ana/diary.json"},
      {"letters of any script count as one", "Tagebuch-\xc3\xa4\xe6\x97\xa5\xe8\xa8\x98", 120,
       "Tagebuch-\xc3\xa4\xe6\x97\xa5\xe8\xa8\x98"},
      {"an ill-formed byte is replaced",
       "a\xff"
       "b",
       120, "a" + r + "b"},
      {"a truncated sequence is one replacement", "x\xe2\x82", 120, "x" + r},
      {"an escape sequence loses its escape", "\x1b[31mred", 120, r + "[31mred"},
      {"a newline would make two lines", "one\ntwo", 120, "one" + r + "two"},
      {"a C1 control (NEL)",
       "a\xc2\x85"
       "b",
       120, "a" + r + "b"},
      {"DEL", "a\x7f", 120, "a" + r},
      {"exactly the limit is not cut", "abcde", 5, "abcde"},
      {"one past the limit is cut", "abcdef", 5, "abcde\xe2\x80\xa6"},
      {"the cut counts characters, not bytes", "\xc3\xa4\xc3\xa4\xc3\xa4", 2, "\xc3\xa4\xc3\xa4\xe2\x80\xa6"},
      {"a replacement counts as one", "\xff\xff\xff", 2, r + r + "\xe2\x80\xa6"},
      {"empty", "", 120, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShownValue(c.in, c.max), c.out);
  }
  const std::string huge(100000, 'a');
  const std::string shown = ShownValue(huge);
  // The ellipsis comes on top of the limit, so the cut text is one character longer than
  // kShownValueChars.
  EXPECT_EQ(shown, std::string(kShownValueChars, 'a') + "\xe2\x80\xa6");
  // Each \xff grows into three bytes, so a cut at a byte count could split a replacement.
  EXPECT_TRUE(IsValidUtf8(ShownValue(std::string(1000, '\xff'))));
}

}  // namespace
}  // namespace lull
