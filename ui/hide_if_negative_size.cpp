/*
 * Looks up two components at start, then compares the rectangle's signs with the graphic's enabled
 * flag every frame.
 */
#include "ui/hide_if_negative_size.h"

#include "platform/scene/inspector.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace lull {

void HideIfNegativeSize::OnStart() {
  r = GetComponent<RectTransform>();
  g = GetComponent<Graphic>();
}

void HideIfNegativeSize::OnFrame() {
  if (!r || !g) return;
  const Rect rect = r->rect();
  // Zero still shows: 0 by 5 is visible, −1 by 5 is not.
  const bool show = rect.width >= 0 && rect.height >= 0;
  if (g->enabled() != show) g->SetEnabled(show);
}

}  // namespace lull

namespace lull {

// Reads false when no graphic was found.
void HideIfNegativeSize::Inspect(Inspector& in) { in.Property("hidden", g && !g->enabled()); }

}  // namespace lull
