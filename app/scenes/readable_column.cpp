#include "app/scenes/readable_column.h"

#include <algorithm>

#include "platform/scene/inspector.h"
#include "platform/ui/rect_transform.h"

namespace lull {

void ReadableColumn::Apply() {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return;
  // The anchors span the parent, so a negative width delta narrows the element around its pivot;
  // only x is touched, so a scroll view moving the element along y is left alone.
  const float spare = std::max(0.f, rt->parentRect().width - maxWidth);
  if (rt->sizeDelta.x != -spare) rt->sizeDelta.x = -spare;
}

void ReadableColumn::Inspect(Inspector& in) { in.Field("maxWidth", maxWidth); }

}  // namespace lull
