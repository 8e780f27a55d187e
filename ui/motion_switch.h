// Binds a switch to the screen flow's calm motion ("reduce motion"): it shows the loaded choice
// before the first frame, and a flip stores the new one (UIFlow::OnReduceMotionChange).
// Surface: field toggle. On any object; the screen flow is found through the scene's singletons.
#pragma once

#include "platform/scene/component.h"

namespace lull {

class Toggle;

class MotionSwitch : public Component {
  LULL_COMPONENT(MotionSwitch)
 public:
  Toggle* toggle = nullptr;  // not owned

  void OnStart() override;
  void Inspect(Inspector& in) override;
};

}  // namespace lull
