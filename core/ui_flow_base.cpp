#include "core/ui_flow_base.h"

#include "platform/scene/inspector.h"
#include "platform/ui/scroll_rect.h"

namespace lull {

bool UIFlowBase::showingStats() const {
  if (!showMenu) return true;
  // Without a scroll view the menu page cannot have been dragged: it counts as resting at the top.
  return scrollRect && scrollRect->verticalNormalizedPosition() < 0.99f;
}

void UIFlowBase::OnActivate() { Register(this); }

void UIFlowBase::OnTeardown() { Unregister(this); }

void UIFlowBase::Inspect(Inspector& in) {
  in.Field("enableInstructions", enableInstructions);
  in.Field("duration", duration);
  in.Field("useDuration", useDuration);
  in.Field("scrollRect", scrollRect);
  in.Property("showMenu", showMenu);
  in.Property("menuAlpha", menuAlpha());
  in.Property("showingMenu", showingMenu());
  in.Property("showingStats", showingStats());
}

}  // namespace lull
