// Text measured with the system's real fonts: preferred sizes grow with the content, glyph shapes
// matter, CJK text is measured with the CJK font, wrapping breaks lines at the rect's width and
// the version counters move only when the look changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/font_library.h"
#include "platform/ui/text.h"
#include "tests/platform/ui_test_fixture.h"

namespace lull::testing {
namespace {

class TextTest : public UiTest {
 protected:
  TextTest() : obj(Element("Label", nullptr, {400, 100})), text(obj.AddComponent<Text>()) { text.SetFontSize(40); }
  FontLibrary& fonts() { return engine.System<FontLibrary>(); }
  float WidthOf(const char* s) {
    text.SetText(s);
    return text.preferredWidth();
  }
  SceneObject& obj;
  Text& text;
};

TEST_F(TextTest, TheSystemFontsAreFound) {
  EXPECT_TRUE(fonts().main().available()) << "Noto Sans (fonts-noto-core) is not installed";
  EXPECT_TRUE(fonts().alternate().available()) << "Noto Sans CJK (fonts-noto-cjk) is not installed";
  EXPECT_EQ(fonts().Find("Noto Sans"), &fonts().main());
  EXPECT_TRUE(fonts().main().HasGlyph(U'Ж'));
  EXPECT_FALSE(fonts().main().HasGlyph(U'語'));
  EXPECT_TRUE(fonts().alternate().HasGlyph(U'語'));
}

TEST_F(TextTest, PreferredWidthGrowsWithContentAndFollowsGlyphShapes) {
  float empty = WidthOf("");
  float one = WidthOf("W");
  float three = WidthOf("WWW");
  float thin = WidthOf("iii");
  EXPECT_EQ(empty, 0);
  EXPECT_GT(one, 0);
  EXPECT_NEAR(three, 3 * one, 0.1f * one);
  EXPECT_GT(three, 2 * thin) << "W is several times wider than i in Noto Sans";
  // A longer word is wider; the width is in canvas units, so it does not depend on the screen.
  float word = WidthOf("Minutes");
  EXPECT_GT(WidthOf("Minutes and seconds"), word);
  engine.device().screenHeight = 960;
  engine.device().screenWidth = 540;
  EXPECT_NEAR(WidthOf("Minutes"), word, 0.03f * word);
  // Twice the font size, twice the width.
  text.SetFontSize(80);
  EXPECT_NEAR(WidthOf("Minutes"), 2 * word, 0.03f * word);
}

TEST_F(TextTest, BoldIsWiderThanRegular) {
  float regular = WidthOf("Difficulty");
  text.SetFontStyle(FontStyle::Bold);
  EXPECT_GT(text.preferredWidth(), regular * 1.02f);
}

TEST_F(TextTest, CjkTextIsMeasuredWithTheCjkFont) {
  // Each ideograph of the CJK font is one em wide: three of them at 40 units are 120 units.
  text.SetFont(&fonts().alternate());
  EXPECT_NEAR(WidthOf("日本語"), 120, 2);
  // The main font has no such glyphs of its own: it measures them with the face it falls back to.
  text.SetFont(nullptr);
  EXPECT_FALSE(fonts().main().HasGlyph(U'語'));
  EXPECT_NEAR(WidthOf("日本語"), 120, 2);
}

TEST_F(TextTest, MissingCharactersAreDrawnWithAFallbackFaceRunByRun) {
  struct Case {
    const char* text;
    std::vector<std::string> runs;  // the bytes of each run
    std::vector<bool> ownFace;      // whether each run uses the font's own face
  };
  const Case cases[] = {
      {"Minutes", {"Minutes"}, {true}},
      {"", {}, {}},
      // White space joins the run it is in: a symbol between words does not split them further.
      {"10 \u221E min", {"10 ", "\u221E ", "min"}, {true, false, true}},
      {"\u221E", {"\u221E"}, {false}},
      {"OK \u65E5\u672C\u8A9E\u2026!", {"OK ", "\u65E5\u672C\u8A9E", "\u2026!"}, {true, false, true}},
  };
  const Font& main = fonts().main();
  std::vector<FontRun> runs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = c.text;
    main.Runs(text, FontStyle::Normal, 40, runs);
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(text.substr(static_cast<size_t>(runs[i].begin), static_cast<size_t>(runs[i].end - runs[i].begin)),
                c.runs[i]);
      EXPECT_EQ(runs[i].face == main.Handle(FontStyle::Normal, 40), c.ownFace[i]) << i;
      ASSERT_NE(runs[i].face, nullptr);
    }
  }
  // The symbol the main font lacks is drawn, and measured, by a face that has it.
  EXPECT_FALSE(main.HasGlyph(U'\u221E'));
  EXPECT_TRUE(main.Shows(U'\u221E'));
  EXPECT_GT(main.MeasureWidth("\u221E", 40, 40, FontStyle::Normal), 10);
}

TEST_F(TextTest, WrappingBreaksAtTheRectWidth) {
  text.SetText("one two three four five six seven eight nine ten");
  float line = text.Layout(0).lineHeight;
  ASSERT_GT(line, 40);  // the line height of Noto Sans is about 1.36 em
  float wide = text.preferredWidth();
  EXPECT_GT(wide, 400);
  const TextLayout& wrapped = text.Layout(400);
  ASSERT_GE(wrapped.lines.size(), 2u);
  for (const TextLine& l : wrapped.lines) EXPECT_LE(l.width, 400.001f);
  EXPECT_FLOAT_EQ(text.preferredHeight(), wrapped.height);
  EXPECT_FLOAT_EQ(wrapped.height, line + static_cast<float>(wrapped.lines.size() - 1) * line);
  // Lines cover the words in order, without the breaking spaces.
  std::string joined;
  for (const TextLine& l : wrapped.lines) {
    if (!joined.empty()) joined.push_back(' ');
    joined.append(text.text(), static_cast<size_t>(l.begin), static_cast<size_t>(l.length));
  }
  EXPECT_EQ(joined, text.text());

  text.SetWrapping(false);
  EXPECT_FLOAT_EQ(text.preferredHeight(), line);
  text.SetLineSpacing(1.5f);
  text.SetText("a\nb\nc");
  EXPECT_FLOAT_EQ(text.preferredHeight(), line + 2 * 1.5f * line);
}

TEST_F(TextTest, CjkTextBreaksBetweenCharactersAndLongWordsBreakToo) {
  text.SetFont(&fonts().alternate());
  text.SetText("日本語の文章は空白なしで折り返されます");  // 19 ideographs and kana, no spaces
  const TextLayout& l = text.Layout(200);
  EXPECT_GE(l.lines.size(), 4u);
  for (const TextLine& line : l.lines) EXPECT_LE(line.width, 200.001f);
  text.SetFont(nullptr);
  text.SetText("Supercalifragilisticexpialidocious");
  const TextLayout& w = text.Layout(150);
  EXPECT_GE(w.lines.size(), 3u);
  for (const TextLine& line : w.lines) EXPECT_LE(line.width, 150.001f);
}

TEST_F(TextTest, VersionsMoveOnlyWhenTheLookChanges) {
  text.SetText("Hello");
  uint32_t v = text.version(), sv = text.shapeVersion();
  text.SetText("Hello");
  text.SetColor(text.color());
  text.SetFontSize(40);
  EXPECT_EQ(text.version(), v);
  EXPECT_EQ(text.shapeVersion(), sv);
  text.SetColor({1, 0, 0, 1});
  EXPECT_GT(text.version(), v);
  EXPECT_EQ(text.shapeVersion(), sv);
  v = text.version();
  text.SetText("Hello!");
  EXPECT_GT(text.version(), v);
  EXPECT_GT(text.shapeVersion(), sv);
  sv = text.shapeVersion();
  text.SetFont(&fonts().alternate());
  EXPECT_GT(text.shapeVersion(), sv);
}

// Laying a text out costs in proportion to what it shows: one enormous word and a long run of words
// break into lines that fit with a bounded amount of measuring, and an over-long text is cut.
TEST_F(TextTest, LayoutWorkIsLinearAndLongTextsAreCut) {
  auto oneWord = [](size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>('a' + i % 26));
    return s;
  };
  auto words = [](size_t n) {
    std::string s;
    for (size_t i = 0; s.size() < n; ++i) s.push_back(i % 7 == 6 ? ' ' : static_cast<char>('a' + i % 26));
    s.resize(n);
    return s;
  };
  struct Case {
    const char* name;
    std::string text;
    float wrapWidth;
  };
  const Case cases[] = {
      {"one 100k word", oneWord(100000), 400},
      {"15 KB of words", words(15000), 400},
      {"15 KB of words unwrapped", words(15000), 0},
      {"a word after a short one", "ab " + oneWord(5000), 150},
      {"a kana run",
       [] {
         std::string s;
         for (int i = 0; i < 3000; ++i) s += "\u3042";
         return s;
       }(),
       300},
  };
  const Font& font = fonts().main();
  TextLayout layout;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const long long before = font.measureWork();
    font.Layout(c.text, 40, 40, FontStyle::Normal, 1, c.wrapWidth, layout);
    const long long work = font.measureWork() - before;
    EXPECT_LE(work, 4 * static_cast<long long>(c.text.size())) << "measuring grows faster than the text";
    ASSERT_FALSE(layout.lines.empty());
    // The lines fit and cover the text in order, each break dropping only spaces.
    int next = 0;
    for (const TextLine& l : layout.lines) {
      if (c.wrapWidth > 0) {
        EXPECT_LE(l.width, c.wrapWidth + 0.001f);
      }
      ASSERT_GT(l.length, 0);
      for (int i = next; i < l.begin; ++i) ASSERT_EQ(c.text[static_cast<size_t>(i)], ' ');
      next = l.begin + l.length;
    }
    EXPECT_EQ(next, static_cast<int>(c.text.size()));
  }

  // Through a Text element, a text over the limit is laid out and drawn cut, with an ellipsis.
  const std::string huge = oneWord(100000);
  text.SetText(huge);
  EXPECT_EQ(text.text(), huge);
  // Compared whole but reported by size: a failure should not print 100k characters.
  EXPECT_EQ(text.shownText().size(), static_cast<size_t>(Text::kMaxShownCharacters) + 3);
  EXPECT_TRUE(text.shownText() == huge.substr(0, Text::kMaxShownCharacters) + "\u2026");
  const long long before = font.measureWork();
  const TextLayout& cut = text.Layout(400);
  EXPECT_LE(font.measureWork() - before, 4 * (Text::kMaxShownCharacters + 3));
  ASSERT_FALSE(cut.lines.empty());
  const TextLine& last = cut.lines.back();
  EXPECT_EQ(last.begin + last.length, static_cast<int>(text.shownText().size()));
  // Laid out once: an unchanged text measures nothing more.
  const long long settled = font.measureWork();
  text.Layout(400);
  text.preferredHeight();
  text.Layout(400);
  EXPECT_EQ(font.measureWork(), settled);
  // Characters, not bytes, are counted; a text at the limit is shown whole.
  struct CutCase {
    std::string text;
    bool cut;
  };
  std::string kana;
  for (int i = 0; i < Text::kMaxShownCharacters; ++i) kana += "\u3042";
  const CutCase cutCases[] = {
      {oneWord(Text::kMaxShownCharacters), false},
      {oneWord(Text::kMaxShownCharacters + 1), true},
      {kana, false},
      {kana + "x", true},
      {std::string(Text::kMaxShownCharacters + 1, '\x80'), true},  // stray continuation bytes
  };
  for (const CutCase& c : cutCases) {
    text.SetText(c.text);
    EXPECT_EQ(text.shownText() != text.text(), c.cut) << c.text.size();
    if (c.cut) {
      EXPECT_EQ(text.shownText().substr(text.shownText().size() - 3), "\u2026");
    }
  }
}

}  // namespace
}  // namespace lull::testing
