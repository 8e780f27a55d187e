/*
 * Edits one line of UTF-8 text, with the caret and the limit counted in code points and converted
 * to byte offsets only where the string is cut. Changes from code go through Assign, while typing
 * and keys edit the text in OnUpdateSelected, which refreshes the display and notifies once per
 * call. Selection starts and ends the focus, and onEndEdit runs when a focused field is
 * deactivated.
 */
#include "platform/ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/text/utf8.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_anchor.h"
#include "platform/ui/ui_system.h"

namespace lull {
namespace {

using utf8::IsContinuationByte;

// Byte offset of code point `cp` (clamped to the end).
size_t ByteOffset(std::string_view s, int cp) {
  // For "aéb", cp 2 gives 3, since é takes two bytes.
  size_t i = 0;
  for (int n = 0; i < s.size() && n < cp; ++n) {
    ++i;
    while (i < s.size() && IsContinuationByte(s[i])) ++i;
  }
  return i;
}

int CountCodePoints(std::string_view s) {
  int n = 0;
  for (char c : s) n += IsContinuationByte(c) ? 0 : 1;
  return n;
}

}  // namespace

int InputField::codePoints() const { return CountCodePoints(text_); }

bool InputField::Assign(std::string_view s) {
  // The cut comes before the comparison: with a limit of 3 and text "abc", assigning "abcde"
  // changes nothing and fires no event.
  if (characterLimit > 0 && CountCodePoints(s) > characterLimit) s = s.substr(0, ByteOffset(s, characterLimit));
  if (s == text_) return false;
  text_.assign(s);
  // A shorter text pulls the caret back to its end, so it stays within 0 and codePoints().
  caret_ = std::min(caret_, codePoints());
  UpdateDisplay();
  return true;
}

void InputField::SetText(std::string_view s) {
  if (Assign(s)) onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string_view s) { Assign(s); }

void InputField::SetCaretPosition(int p) { caret_ = std::clamp(p, 0, codePoints()); }

void InputField::UpdateDisplay() {
  if (textComponent) textComponent->SetText(text_);
  if (placeholder) placeholder->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  caret_ = codePoints();
  focusTime_ = engine().time().unscaledTime();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the listeners run, so a nested call returns at once and onEndEdit fires once
  // per edit.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

int InputField::Insert(std::string_view typed) {
  int added = 0;
  size_t i = 0;
  while (i < typed.size()) {
    size_t len = 1;
    while (i + len < typed.size() && IsContinuationByte(typed[i + len])) ++len;
    // The first byte is enough to spot a control character: bytes of a multi-byte UTF-8 sequence
    // are 0x80 or higher.
    unsigned char c = static_cast<unsigned char>(typed[i]);
    bool control = c < 0x20 || c == 0x7F;
    if (!control && (characterLimit <= 0 || codePoints() < characterLimit)) {
      text_.insert(ByteOffset(text_, caret_), typed.substr(i, len));
      ++caret_;
      ++added;
    }
    i += len;
  }
  return added;
}

void InputField::Erase(int from, int count) {
  if (from < 0 || count <= 0) return;
  // Both offsets are taken before the erase and clamp to the end, so a count running past the text
  // removes only what is there.
  size_t b = ByteOffset(text_, from), e = ByteOffset(text_, from + count);
  text_.erase(b, e - b);
}

void InputField::OnUpdateSelected() {
  if (!focused_) return;
  const Input& in = engine().input();
  bool changed = false;
  bool submit = false;
  // Typed text may carry the editing characters too (a backend without key events, a script).
  std::string_view typed = in.inputString();
  size_t start = 0;
  // Runs one step past the end to flush the last stretch: with an empty field, "ab\bc" inserts
  // "ab", erases "b", then inserts "c", leaving "ac".
  for (size_t i = 0; i <= typed.size(); ++i) {
    char c = i < typed.size() ? typed[i] : '\0';
    if (i < typed.size() && c != '\b' && c != '\n' && c != '\r') continue;
    changed |= Insert(typed.substr(start, i - start)) > 0;
    start = i + 1;
    if (c == '\b' && caret_ > 0) {
      Erase(caret_ - 1, 1);
      --caret_;
      changed = true;
    } else if (i < typed.size() && (c == '\n' || c == '\r')) {
      submit = true;
    }
  }
  const int n = codePoints();
  if (in.GetKeyDown(Key::Backspace) && caret_ > 0) {
    Erase(caret_ - 1, 1);
    --caret_;
    changed = true;
  }
  if (in.GetKeyDown(Key::Delete) && caret_ < n) {
    Erase(caret_, 1);
    changed = true;
  }
  if (in.GetKeyDown(Key::Left)) caret_ = std::max(0, caret_ - 1);
  if (in.GetKeyDown(Key::Right)) caret_ = std::min(codePoints(), caret_ + 1);
  if (in.GetKeyDown(Key::Home)) caret_ = 0;
  if (in.GetKeyDown(Key::End)) caret_ = codePoints();
  if (in.GetKeyDown(Key::Return)) submit = true;
  // Precedes the submit step, so listeners get onValueChanged with the final text before
  // onEndEdit.
  if (changed) {
    focusTime_ = engine().time().unscaledTime();  // the caret shows while typing
    UpdateDisplay();
    onValueChanged.Invoke(text_);
  }
  if (submit) {
    DeactivateInputField();
    // An onEndEdit listener may have moved the selection already; it is cleared only if still on
    // this field.
    if (UiSystem* ui = engine().FindSystem<UiSystem>(); ui && ui->currentSelectedGameObject() == &object())
      ui->SetSelectedGameObject(nullptr);
  }
}

bool InputField::caretVisible() const {
  if (!focused_ || caretBlinkRate <= 0) return focused_;
  float t = engine().time().unscaledTime() - focusTime_;
  // At a rate of 0.85 a blink lasts about 1.18 s, and the caret shows for the first 0.59 s after
  // focusTime_.
  return std::fmod(t * caretBlinkRate, 1.f) < 0.5f;
}

bool InputField::CaretLocalRect(Rect& out) const {
  if (!textComponent) return false;
  const RectTransform* rt = textComponent->rectTransform();
  if (!rt) return false;
  Rect r = rt->rect();
  const TextLayout& layout = textComponent->Layout(0);
  const Font& font = textComponent->resolvedFont();
  float lineWidth = layout.lines.empty() ? 0 : layout.lines[0].width;
  float before = font.MeasureWidth(std::string_view(text_).substr(0, ByteOffset(text_, caret_)),
                                   textComponent->fontSize(), textComponent->pixelSize(), textComponent->fontStyle());
  Vec2 f = AnchorFraction(textComponent->alignment());
  float h = layout.lineHeight;
  float x = r.xMin() + (r.width - lineWidth) * f.x + before;
  float y = r.yMin() + (r.height - h) * f.y;
  out = {x - caretWidth * 0.5f, y, caretWidth, h};
  return true;
}

void InputField::OnActivate() {
  Selectable::OnActivate();
  UpdateDisplay();
}

void InputField::OnDeactivate() {
  // Switched off (or the scene is going away): the edit is dropped without running listeners,
  // which may belong to components that are going away too.
  focused_ = false;
  Selectable::OnDeactivate();
}

void InputField::Inspect(Inspector& in) {
  Selectable::Inspect(in);
  std::string t = text_;
  in.Field("text", t);
  // Goes through SetText, so the limit applies and listeners hear of a changed value.
  if (in.mode() == Inspector::Mode::Write) SetText(t);
  in.Field("characterLimit", characterLimit);
  in.Property("isFocused", focused_);
  in.Property("caretPosition", caret_);
}

}  // namespace lull
