// An on/off control: a click flips isOn and runs onValueChanged(isOn); its optional graphic (a check
// mark) is shown exactly while it is on. Surface: graphic, onValueChanged, isOn(), SetIsOn (fires
// when the value changes, from code as from a click), SetIsOnWithoutNotify.
#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace lull {

class Toggle : public Selectable {
  LULL_COMPONENT(Toggle)
 public:
  Graphic* graphic = nullptr;  // enabled while on; not owned
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(const PointerEvent& e) override;
  void OnActivate() override;
  void Inspect(Inspector& in) override;

 private:
  void ApplyGraphic();
  bool isOn_ = true;
};

}  // namespace lull
