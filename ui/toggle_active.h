// Flips whether its own object is active; bound to a button.
// Surface: handler Toggle().
#pragma once

#include "platform/scene/component.h"

namespace lull {

class ToggleActive : public Component {
  LULL_COMPONENT(ToggleActive)
 public:
  void Toggle();
  void Inspect(Inspector& in) override;
};

}  // namespace lull
