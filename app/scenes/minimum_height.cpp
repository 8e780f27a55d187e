/*
 * Raises the height to minHeight at activation and again every late frame; a height already above
 * it is left alone.
 */
#include "app/scenes/minimum_height.h"

#include "platform/scene/inspector.h"
#include "platform/ui/rect_transform.h"

namespace lull {

void MinimumHeight::Apply() {
  RectTransform* rt = GetComponent<RectTransform>();
  if (rt && rt->sizeDelta.y < minHeight) rt->sizeDelta.y = minHeight;
}

void MinimumHeight::Inspect(Inspector& in) { in.Field("minHeight", minHeight); }

}  // namespace lull
