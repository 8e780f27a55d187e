// A LayoutGroup that places its children top to bottom.
#pragma once

#include "platform/ui/layout_group.h"

namespace lull {

class VerticalLayoutGroup : public LayoutGroup {
  LULL_COMPONENT(VerticalLayoutGroup)
 public:
  VerticalLayoutGroup() : LayoutGroup(true) {}
};

}  // namespace lull
