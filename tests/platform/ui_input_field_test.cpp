// Text entry: a press focuses the field, typed text and the editing keys change it at the caret,
// the character limit counts code points, return or a press elsewhere ends the edit, and the
// caret is drawn while focused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "tests/platform/ui_test_fixture.h"

namespace lull::testing {
namespace {

// Builds one text field with a label and a placeholder as children, then drives it through
// simulated taps, text and keys. The tests call Start, tap the field to focus it, send input, and
// compare the field's text, caret and selection with what its two callbacks recorded. A plain
// image lower on the screen gives the tests somewhere else to press.
class InputFieldTest : public UiTest {
 protected:
  InputFieldTest() {
    SceneObject& o = Element("Email", nullptr, {600, 80}, {0, 200});
    o.AddComponent<Image>();
    field = &o.AddComponent<InputField>();
    SceneObject& textObj = Element("Text", &o);
    Rt(textObj).Stretch({10, 0}, {-10, 0});
    text = &textObj.AddComponent<Text>();
    text->SetFontSize(40);
    text->SetAlignment(TextAnchor::MiddleLeft);
    SceneObject& phObj = Element("Placeholder", &o);
    Rt(phObj).Stretch();
    auto& ph = phObj.AddComponent<Text>();
    ph.SetText("you@example.com");
    placeholder = &ph;
    field->textComponent = text;
    field->placeholder = placeholder;
    field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
    SceneObject& other = Element("Other", nullptr, {200, 200}, {0, -400});
    other.AddComponent<Image>();
  }
  // Hands over the whole string in one frame, so it arrives as one edit: typing "me@" and then
  // "lull.app" records two changes, not eleven.
  void Type(const char* s) {
    engine.input().BeginFrame();
    engine.input().AddText(s);
    Frame();
  }
  // Press and release take a frame each, so the same key can be sent again as a new press. The
  // method shares its name with the key type, but Key::Left still resolves because lookup before
  // :: ignores functions.
  void Key(Key k) {
    engine.input().BeginFrame();
    engine.input().SetKey(k, true);
    Frame();
    engine.input().BeginFrame();
    engine.input().SetKey(k, false);
    Frame();
  }
  void Focus() { Tap(UiSystem::ScreenCenterOf(field->object())); }

  InputField* field = nullptr;
  Text* text = nullptr;
  Text* placeholder = nullptr;
  std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TypedTextGoesIntoTheFocusedFieldOnly) {
  Start();
  Type("ignored");
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(placeholder->enabled());
  Focus();
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(ui().currentSelectedGameObject(), &field->object());
  Type("me@");
  Type("lull.app");
  EXPECT_EQ(field->text(), "me@lull.app");
  EXPECT_EQ(text->text(), "me@lull.app");
  EXPECT_FALSE(placeholder->enabled());
  EXPECT_EQ(changes, (std::vector<std::string>{"me@", "me@lull.app"}));
  // 3 characters from the first string plus 8 from the second.
  EXPECT_EQ(field->caretPosition(), 11);
}

TEST_F(InputFieldTest, EditingKeysWorkAtTheCaret) {
  Start();
  Focus();
  Type("helo");
  Key(Key::Left);
  // Left put the caret between "hel" and "o", so the letter goes in there rather than at the end.
  Type("l");
  EXPECT_EQ(field->text(), "hello");
  Key(Key::Home);
  Key(Key::Delete);
  EXPECT_EQ(field->text(), "ello");
  Key(Key::End);
  Key(Key::Backspace);
  EXPECT_EQ(field->text(), "ell");
  // The string is applied in order: the two backspaces cut "ell" to "e", then x and é are
  // appended.
  Type("\b\bxé");  // editing characters arriving as text, and a two-byte character
  EXPECT_EQ(field->text(), "exé");
  Key(Key::Backspace);
  EXPECT_EQ(field->text(), "ex") << "a backspace removes the whole character";
  Key(Key::Right);  // at the end already
  EXPECT_EQ(field->caretPosition(), 2);
}

TEST_F(InputFieldTest, TheCharacterLimitCountsCharacters) {
  field->characterLimit = 4;
  Start();
  Focus();
  Type("ab");
  // "ab" leaves room for two: ç uses one place despite its two bytes, d the other, and "ef" is
  // dropped.
  Type("çdef");
  EXPECT_EQ(field->text(), "abçd");
  field->SetText("123456");
  EXPECT_EQ(field->text(), "1234");
}

TEST_F(InputFieldTest, ReturnOrAPressElsewhereEndsTheEdit) {
  Start();
  Focus();
  Type("a@b.cd");
  Key(Key::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ui().currentSelectedGameObject(), nullptr);
  EXPECT_EQ(ends, std::vector<std::string>{"a@b.cd"});
  Type("x");
  EXPECT_EQ(field->text(), "a@b.cd");
  Focus();
  Type("e");
  Tap(Px({0, -400}));
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"a@b.cd", "a@b.cde"}));
  // Hiding a focused field drops the edit without calling anyone back.
  Focus();
  Type("f");
  field->object().SetActive(false);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ui().currentSelectedGameObject(), nullptr);
  EXPECT_EQ(ends.size(), 2u);
}

TEST_F(InputFieldTest, TextSetFromCodeNotifiesLikeTyping) {
  Start();
  field->SetText("stored@mail.org");
  // Setting the text it already has is no change, so the callback list stays at one entry.
  field->SetText("stored@mail.org");
  field->SetTextWithoutNotify("quiet@mail.org");
  EXPECT_EQ(changes, std::vector<std::string>{"stored@mail.org"});
  EXPECT_EQ(text->text(), "quiet@mail.org");
}

TEST_F(InputFieldTest, TheCaretIsDrawnAfterTheTextWhileFocused) {
  Start();
  std::vector<UiDrawItem> items;
  // The caret is recognised as the item without a graphic directly after the text's item. The
  // pointer refers into items, which the next call refills, so copy what must outlast it.
  auto caret = [&]() -> const UiDrawItem* {
    ui().BuildDrawList(items);
    for (size_t i = 0; i + 1 < items.size(); ++i)
      if (items[i].graphic == text && items[i + 1].graphic == nullptr) return &items[i + 1];
    return nullptr;
  };
  field->SetText("ab");
  Frame();
  EXPECT_EQ(caret(), nullptr);
  Focus();
  const UiDrawItem* c = caret();
  ASSERT_NE(c, nullptr);
  float x2 = c->corners[0].x;
  Type("WWW");
  c = caret();
  ASSERT_NE(c, nullptr);
  // The caret moves by the width of the added text, scaled from canvas units to screen pixels.
  EXPECT_NEAR(c->corners[0].x - x2,
              text->resolvedFont().MeasureWidth("WWW", 40, 68, FontStyle::Normal) * (1920.f / 1136), 6);
}

}  // namespace
}  // namespace lull::testing
