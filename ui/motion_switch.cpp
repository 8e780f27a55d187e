#include "ui/motion_switch.h"

#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"
#include "platform/ui/toggle.h"
#include "ui/ui_flow.h"

namespace lull {

void MotionSwitch::OnStart() {
  UIFlow* flow = engine().singletons().Get<UIFlow>();
  if (!toggle || !flow) return;
  // The knob follows before the flow listens: the start value is loaded, not chosen, so nothing
  // is stored for it.
  toggle->SetIsOn(flow->reduceMotion);
  toggle->onValueChanged.AddListener([flow](bool on) { flow->OnReduceMotionChange(on); });
}

void MotionSwitch::Inspect(Inspector& in) { in.Property("toggle", static_cast<const Component*>(toggle)); }

}  // namespace lull
