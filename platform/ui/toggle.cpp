/*
 * Keeps the graphic's enabled state in step with the flag. SetIsOn updates the graphic before
 * invoking listeners, so they see the new state.
 */
#include "platform/ui/toggle.h"

#include "platform/scene/inspector.h"
#include "platform/ui/graphic.h"

namespace lull {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  ApplyGraphic();
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  // No equality check here: the graphic is reapplied even when the flag stays the same.
  isOn_ = on;
  ApplyGraphic();
}

void Toggle::ApplyGraphic() {
  if (graphic) graphic->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnActivate() {
  Selectable::OnActivate();
  ApplyGraphic();
}

void Toggle::Inspect(Inspector& in) {
  Selectable::Inspect(in);
  bool on = isOn_;
  in.Field("isOn", on);
  if (in.mode() == Inspector::Mode::Write) SetIsOn(on);
}

}  // namespace lull
