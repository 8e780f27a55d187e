// The base of layouts that must run again whenever a language file has been loaded, because new
// texts change sizes. LocalizationManager calls DoLayout on every one after each parse, active or not.
//
// Public surface: LocalizationLayout (DoLayout).
#pragma once

#include "platform/scene/component.h"

namespace lull {

class LocalizationLayout : public Component {
  LULL_COMPONENT(LocalizationLayout)
 public:
  // Re-runs the layout; the base has none.
  virtual void DoLayout() {}
};

}  // namespace lull
