/*
 * Lists the override fields for the inspector; LayoutGroup honours them only while the component
 * is enabled, and takes zero as a real size.
 */
#include "platform/ui/layout_element.h"

#include "platform/scene/inspector.h"

namespace lull {

void LayoutElement::Inspect(Inspector& in) {
  in.Field("ignoreLayout", ignoreLayout);
  in.Field("minWidth", minWidth);
  in.Field("minHeight", minHeight);
  in.Field("preferredWidth", preferredWidth);
  in.Field("preferredHeight", preferredHeight);
  in.Field("flexibleWidth", flexibleWidth);
  in.Field("flexibleHeight", flexibleHeight);
}

}  // namespace lull
