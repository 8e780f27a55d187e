// A single-line text entry: pressing it focuses it; while focused it takes the typed text and the
// editing keys (backspace, delete, left, right, home, end); return or a press elsewhere ends the
// edit, and switching the field off drops the edit silently. Surface: textComponent, placeholder,
// characterLimit, caretWidth, caretBlinkRate, onValueChanged, onEndEdit, text()/SetText (fires
// when the text changes, from code as from typing), SetTextWithoutNotify,
// caretPosition()/SetCaretPosition, isFocused, ActivateInputField, DeactivateInputField,
// caretVisible, CaretLocalRect.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace lull {

class Text;

class InputField : public Selectable {
  LULL_COMPONENT(InputField)
 public:
  Text* textComponent = nullptr;   // shows the text; not owned
  Graphic* placeholder = nullptr;  // shown while the text is empty; not owned
  int characterLimit = 0;          // code points; 0: no limit
  float caretWidth = 3;            // canvas units
  float caretBlinkRate = 0.85f;    // blinks per second
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(std::string_view s);
  void SetTextWithoutNotify(std::string_view s);
  // The caret, in code points from the start of the text.
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int p);
  bool isFocused() const { return focused_; }
  // Starts editing (the caret goes to the end); selecting the field does it too.
  void ActivateInputField();
  // Ends editing and runs onEndEdit with the text.
  void DeactivateInputField();

  // The caret shows (focused and in the visible half of its blink).
  bool caretVisible() const;
  // The caret's rect in the text component's local space (canvas units).
  bool CaretLocalRect(Rect& out) const;

  void OnSelect() override;
  void OnDeselect() override;
  void OnUpdateSelected() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void Inspect(Inspector& in) override;

 private:
  bool Assign(std::string_view s);  // true when the text changed
  void UpdateDisplay();
  int Insert(std::string_view typed);  // code points inserted
  void Erase(int fromCodePoint, int count);
  int codePoints() const;

  std::string text_;
  int caret_ = 0;
  bool focused_ = false;
  float focusTime_ = 0;
};

}  // namespace lull
