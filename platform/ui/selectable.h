// The base of the controls the user presses (button, toggle, slider, input field): an interactable
// switch, the graphic it tints by state, pressed state and selection. Surface: interactable,
// targetGraphic, colors, IsInteractable(), isPressed(), Select().
#pragma once

#include "platform/math/math_types.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer_event_handler.h"

namespace lull {

class Graphic;
class Text;

// Tints multiplied onto the target graphic's colour by state.
struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
};

class Selectable : public Component, public PointerEventHandler {
 public:
  bool interactable = true;
  Graphic* targetGraphic = nullptr;  // tinted by state; not owned
  ColorBlock colors;
  // For a screen reader (AccessiblePage), where whoever builds the control knows them; not owned.
  // caption: the text that names it, where its own text does not (a slider's row caption), and
  // valueCaption the one that says a slider's value in words (the difficulty's name).
  // choiceCaption: set, it is one option of a one-of choice (a radio) which that text names, and
  // chosen says whether it is the option in use.
  const Text* caption = nullptr;
  const Text* valueCaption = nullptr;
  const Text* choiceCaption = nullptr;
  bool chosen = false;

  // interactable, and no CanvasGroup above says otherwise.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  // Makes this the event system's current selection.
  void Select();

  bool WantsPress() const override { return true; }
  bool WantsSelection() const override { return IsInteractable(); }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

  void OnActivate() override;
  void OnDeactivate() override;
  void OnLateFrame() override;
  void Inspect(Inspector& in) override;

 protected:
  void UpdateTint();

 private:
  bool pressed_ = false;
};

}  // namespace lull
