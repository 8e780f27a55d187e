// Overrides the sizes a layout group reads for this element (canvas units; a negative value means
// "not set": the element's own content decides, e.g. a text's preferred size), or takes the element
// out of the layout. Surface: minWidth, minHeight, preferredWidth, preferredHeight, flexibleWidth,
// flexibleHeight, ignoreLayout (fields).
#pragma once

#include "platform/scene/component.h"

namespace lull {

class LayoutElement : public Component {
  LULL_COMPONENT(LayoutElement)
 public:
  bool ignoreLayout = false;  // the group neither places nor sizes this element
  float minWidth = -1;
  float minHeight = -1;
  float preferredWidth = -1;
  float preferredHeight = -1;
  float flexibleWidth = -1;  // share of the space left after preferred sizes (relative weight)
  float flexibleHeight = -1;

  void Inspect(Inspector& in) override;
};

}  // namespace lull
