// A LayoutGroup that places its children left to right.
#pragma once

#include "platform/ui/layout_group.h"

namespace lull {

class HorizontalLayoutGroup : public LayoutGroup {
  LULL_COMPONENT(HorizontalLayoutGroup)
 public:
  HorizontalLayoutGroup() : LayoutGroup(false) {}
};

}  // namespace lull
