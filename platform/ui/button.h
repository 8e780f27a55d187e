// A control that runs its onClick listeners when pressed and released over it while interactable.
// Surface: onClick, Press() (the same from code or a scenario).
#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace lull {

class Button : public Selectable {
  LULL_COMPONENT(Button)
 public:
  Event<> onClick;

  // A click from code: runs onClick when the button is active and interactable.
  void Press();

  void OnPointerClick(const PointerEvent& e) override;
  void Inspect(Inspector& in) override;
};

}  // namespace lull
