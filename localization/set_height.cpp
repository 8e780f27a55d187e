/*
 * Delays a one-off resize: DoLayout arms a countdown, OnLateFrame runs it down, and DoActualLayout
 * measures the last child, then switches the component off until DoLayout is called again.
 */
#include "localization/set_height.h"

#include <cmath>

#include "platform/scene/inspector.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace lull {

void SetHeight::DoLayout() {
  count_ = kDelayFrames;
  SetEnabled(true);
}

void SetHeight::OnLateFrame() {
  if (count_ <= 0) return;
  if (--count_ == 0) DoActualLayout();
}

void SetHeight::DoActualLayout() {
  RectTransform* rect = GetComponent<RectTransform>();
  if (!rect || !lastChild) return;
  rect->SyncChain();
  lastChild->SyncChain();
  const float width = rect->sizeDelta.x;
  // World positions below a canvas are screen pixels; the depth is dropped.
  const Vec3 world = lastChild->transform().position();
  if (world.y == 0) return;
  const Vec3 local = transform().InverseTransformPoint({world.x, world.y, 0});
  // The absolute value turns a child below the pivot, at negative local y, into a positive height:
  // -400 with the default spaceAfter of 100 gives 500.
  rect->sizeDelta = {width, std::fabs(local.y) + spaceAfter};
  SetEnabled(false);
}

void SetHeight::Inspect(Inspector& in) {
  in.Field("lastChild", lastChild);
  in.Field("spaceAfter", spaceAfter);
  in.Property("count", count_);
  in.Handler("DoLayout", [this](const nlohmann::json&) { DoLayout(); });
}

}  // namespace lull
